#pragma once

#include "ListQuery.h"
#include "Respondent.h"
#include "ServerSite.h"

#include <string>
#include <vector>

// A page of the practitioner's list: what was asked, the invitations found, and the ids that
// begin the pages next to it (0 where there is none).
struct ListPage {
    ListQuery Query;
    std::vector<Respondent> Shown;
    std::int64_t NewerAfter = 0; // the newer page: ids above this one
    std::int64_t OlderBefore = 0; // the older page: ids below this one
};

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
    static std::string list(const ListPage& page, const std::string& formToken);
    static std::string invited(const std::vector<std::string>& links, const std::string& name,
                               const std::string& formToken);
    std::string respondent(const Respondent& respondent, const std::string& formToken) const;
    static std::string confirmDelete(const Respondent& respondent, const std::string& formToken);

    // "не начат", "Вопрос N из 99", "завершен DATE" (the day in Russian).
    static std::string stateOf(const Respondent& respondent);

private:
    const ServerSite& m_site;
};
