#pragma once

#include "Respondent.h"
#include "ServerSite.h"

#include <string>
#include <vector>

// The practitioner's pages as HTML, all below /admin/. Every form carries `formToken` in its
// field "csrf"; every text, names first, goes through htmlText.
class PractitionerPages {
public:
    explicit PractitionerPages(const ServerSite& site)
        : m_site(site)
    {
    }

    // The login form; `problem` is said above it when not empty.
    static std::string login(const std::string& formToken, const std::string& problem);
    // The login page of a server whose password has not been set.
    static std::string noPassword();
    static std::string list(const std::vector<Respondent>& respondents, const std::string& formToken);
    static std::string invited(const std::vector<std::string>& links, const std::string& name,
                               const std::string& formToken);
    std::string respondent(const Respondent& respondent, const std::string& formToken) const;
    static std::string confirmDelete(const Respondent& respondent, const std::string& formToken);

    // "не начат", "Вопрос N из 99", "завершен DATE".
    static std::string stateOf(const Respondent& respondent);

private:
    const ServerSite& m_site;
};
