#pragma once

#include "Html.h"
#include "ProgressRecorder.h"
#include "Respondent.h"
#include "ServerSite.h"

#include <string>

// The respondent's pages as HTML. `token` is only ever put into relative links to the
// respondent's own pictures and pages; every text goes through htmlText into the page's Html.
class RespondentPages {
public:
    explicit RespondentPages(const ServerSite& site)
        : m_site(site)
    {
    }

    // The first page of a new respondent: the welcome text, the "Начать тест" form, and the
    // "О программе" page a link away. Its form's step is still "about", as the window's first page.
    std::string welcome(const std::string& token) const;
    // The "О программе" page, opened from any page of the test, with a link back.
    std::string about(const std::string& token) const;
    std::string intro(const Respondent& respondent, const std::string& token) const;
    std::string question(const Respondent& respondent, const ProgressRecorder& view, const std::string& token) const;
    std::string result(const Respondent& respondent, const std::string& token) const;
    // `root` leads from the page's path to the server's root.
    static std::string notFound(const std::string& root);
    static std::string failure(int status, const std::string& message, const std::string& root);

private:
    static Html blockTitle(int block);

    const ServerSite& m_site;
};
