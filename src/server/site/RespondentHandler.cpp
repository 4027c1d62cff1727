/*
 * Serves the respondent's pages, steps and result pictures from the visit's stored respondent.
 * Reading only renders the state; a step computes a new state, puts it into the reply's Write and
 * redirects to the page, which is then rendered from what was stored. The methods that dereference
 * visit.Found rely on the route's guard having found the respondent first.
 */
#include "RespondentHandler.h"

#include "SiteReplies.h"

#include <QDateTime>

namespace {

std::string dayOf(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).date().toString(Qt::ISODate).toStdString();
}

HttpResponse page(std::string body)
{
    HttpResponse response;
    response.Body = std::move(body);
    return response;
}

} // namespace

// The Result case leaves the switch for the last return, so every path returns a reply. `::page`
// is spelled out because the member function hides the helper of the same name.
SiteReply RespondentHandler::page(const Visit& visit) const
{
    const Respondent& respondent = *visit.Found;
    const std::string& token = visit.Where.Token;
    switch (RespondentSteps::pageOf(respondent)) {
    case PageKind::About: return {::page(m_pages.welcome(token)), {}};
    case PageKind::Intro: return {::page(m_pages.intro(respondent, token)), {}};
    case PageKind::Question: return {::page(m_pages.question(respondent, m_steps.view(respondent), token)), {}};
    case PageKind::Result: break;
    }
    return {::page(m_pages.result(respondent, token)), {}};
}

SiteReply RespondentHandler::step(const Visit& visit) const
{
    std::optional<Respondent> next = m_steps.take(*visit.Found, visit.field("action"), visit.field("at"),
                                                  visit.Request.Now, dayOf(visit.Request.Now));
    SiteReply reply{seeOther(m_site.BaseUrl + "/t/" + visit.Where.Token), {}};
    // A step that changes nothing leaves Write as it was made, and the redirect then shows the
    // respondent's current page again.
    if (next)
        reply.Write = std::move(*next);
    return reply;
}

SiteReply RespondentHandler::about(const Visit& visit) const
{
    return {::page(m_pages.about(visit.Where.Token)), {}};
}

SiteReply RespondentHandler::picture(const Visit& visit, ResultPicture kind) const
{
    if (!visit.Found->finished() || m_site.Results == ResultsShown::No)
        return {notFound(visit.Where.Root), {}};
    return {pngReply(resultPicturePng(m_site.Content, visit.Found->Answers, kind)), {}};
}
