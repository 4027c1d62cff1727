#pragma once

#include "RespondentPages.h"
#include "RespondentSteps.h"
#include "ResultPictures.h"
#include "ServerSite.h"
#include "SiteReply.h"
#include "Visit.h"

// The respondent's routes below /t/TOKEN, each a pure function of the request and the stored
// respondent whose token the path carries: its answer, and for a step its new state to store.
class RespondentHandler {
public:
    explicit RespondentHandler(const ServerSite& site)
        : m_site(site)
        , m_pages(site)
        , m_steps(site.Content)
    {
    }

    // The page the respondent stands at.
    SiteReply page(const Visit& visit) const;
    // A step of the page's form, answered by a redirect to the page it leads to.
    SiteReply step(const Visit& visit) const;
    SiteReply about(const Visit& visit) const;
    SiteReply picture(const Visit& visit, ResultPicture kind) const;

private:
    const ServerSite& m_site;
    RespondentPages m_pages;
    RespondentSteps m_steps;
};
