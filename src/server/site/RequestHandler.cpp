/*
 * Answers requests in two stages without touching the storage itself. The first stage settles what
 * needs no stored state: refused bodies and methods, static files, the root's redirect and unknown
 * paths. When it returns nothing for a respondent's route, the second stage takes the respondent
 * looked up by the caller and gives back a page, a picture, or a redirect with the state to
 * commit. The headers shared by all answers are added separately, from the finished response.
 */
#include "RequestHandler.h"

#include "FormData.h"
#include "HttpReplies.h"
#include "ResultPictures.h"
#include "StaticFiles.h"

#include <QDateTime>

namespace {

HttpResponse notFound(const Route& route)
{
    HttpResponse response;
    response.Status = HttpStatus::NotFound;
    response.Body = RespondentPages::notFound(route.Root);
    return response;
}

// The day is taken in the server's local time zone, so a test finished shortly after midnight
// there gets the new date whatever the day is in UTC.
std::string dayOf(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).date().toString(Qt::ISODate).toStdString();
}

} // namespace

std::optional<HttpResponse> RequestHandler::withoutRespondent(const HttpRequest& request, const Route& route) const
{
    // The size and method checks come before the route is looked at, so they also hold for the
    // respondent's and practitioner's routes that pass on with nothing below. A body of exactly
    // MaxBody bytes is still accepted.
    if (request.BodyTooLarge || request.Body.size() > MaxBody)
        return failureReply(HttpStatus::PayloadTooLarge, "Запрос слишком велик.");
    if (!isReading(request) && request.Method != "POST")
        return methodNotAllowed("GET, HEAD, POST");
    if (route.Target == Route::Kind::Respondent || route.Target == Route::Kind::Practitioner)
        return std::nullopt;
    if (route.Target == Route::Kind::NotFound)
        return notFound(route);
    if (route.Target == Route::Kind::Home) {
        if (!isReading(request))
            return methodNotAllowed("GET, HEAD");
        // Without a configured base URL the redirect is relative, built from the path's own way to
        // the root, so it needs no knowledge of the host.
        return seeOther(m_site.BaseUrl.empty() ? route.Root + "admin/" : m_site.BaseUrl + "/admin/");
    }
    HttpResponse response;
    if (route.File == Route::IconFile) {
        response.ContentType = "image/vnd.microsoft.icon";
        response.Body = m_site.Icon;
    } else if (route.File == "kordinel.css") {
        response.ContentType = "text/css; charset=utf-8";
        response.Body = m_site.StyleSheet;
    } else if (route.File == "keys.js") {
        response.ContentType = "text/javascript; charset=utf-8";
        response.Body = std::string(keysScript());
    } else {
        const HelpHtml* text = &m_site.Help;
        // pictureOf() counts from 1 and gives 0 for a name that is not a picture, hence the `found
        // - 1` below. The help is searched first, and the welcome text only when the help has no
        // such picture.
        std::size_t found = m_site.Help.pictureOf(route.File);
        if (found == 0) {
            text = &m_site.Welcome;
            found = m_site.Welcome.pictureOf(route.File, ServerSite::WelcomePictures);
        }
        if (found == 0)
            return notFound(route);
        response.ContentType = "image/png";
        response.Body = text->Pictures[found - 1];
    }
    // Checked after the file is found, so a POST to an unknown name is answered 404 and a POST to
    // an existing file 405.
    if (!isReading(request))
        return methodNotAllowed("GET, HEAD");
    return response;
}

HandlerResult RequestHandler::withRespondent(const HttpRequest& request, const Route& route,
                                             const std::optional<Respondent>& stored) const
{
    if (!stored)
        return {notFound(route), std::nullopt};
    // Only the page itself takes a form; the about text and the pictures are read only.
    if (route.Piece != Route::Part::Page && !isReading(request))
        return {methodNotAllowed("GET, HEAD"), std::nullopt};
    switch (route.Piece) {
    case Route::Part::About: {
        HttpResponse response;
        response.Body = m_pages.about(route.Token);
        response.NoStore = true;
        return {response, std::nullopt};
    }
    case Route::Part::Graph:
    case Route::Part::Table: return {picture(*stored, route), std::nullopt};
    case Route::Part::Page: break;
    }
    if (isReading(request))
        return {page(*stored, route), std::nullopt};
    if (mediaType(request.ContentType) != "application/x-www-form-urlencoded")
        return {failureReply(HttpStatus::BadRequest, "Ожидалась форма страницы."), std::nullopt};
    const auto form = parseFormData(request.Body);
    if (!form)
        return {failureReply(HttpStatus::BadRequest, "Форма страницы испорчена."), std::nullopt};
    // A missing field reads as an empty string. No page has an empty name, so a form without "at"
    // changes nothing in take().
    const auto field = [&](const char* name) {
        const auto at = form->find(name);
        return at == form->end() ? std::string() : at->second;
    };
    // The redirect is the same whether or not the step was taken: a stale or disabled step yields
    // no state to write, and the browser is simply led to the page where the respondent stands.
    // Redirecting after the POST also keeps a reload from sending the form again.
    return {redirect(route), m_steps.take(*stored, field("action"), field("at"), request.Now, dayOf(request.Now))};
}

HttpResponse RequestHandler::page(const Respondent& respondent, const Route& route) const
{
    HttpResponse response;
    response.NoStore = true;
    switch (RespondentSteps::pageOf(respondent)) {
    case PageKind::About: response.Body = m_pages.welcome(route.Token); break;
    case PageKind::Intro: response.Body = m_pages.intro(respondent, route.Token); break;
    case PageKind::Question:
        response.Body = m_pages.question(respondent, m_steps.view(respondent), route.Token);
        break;
    case PageKind::Result: response.Body = m_pages.result(respondent, route.Token); break;
    }
    return response;
}

HttpResponse RequestHandler::picture(const Respondent& respondent, const Route& route) const
{
    // An unfinished test and results that are not to be shown get the same 404 as a wrong path, so
    // the answer does not tell which of them it was.
    if (!respondent.finished() || m_site.Results == ResultsShown::No)
        return notFound(route);
    HttpResponse response;
    response.ContentType = "image/png";
    response.NoStore = true;
    response.Body = resultPicturePng(m_site.Content, respondent.Answers,
                                     route.Piece == Route::Part::Graph ? ResultPicture::Graph : ResultPicture::Table);
    return response;
}

HttpResponse RequestHandler::redirect(const Route& route) const
{
    return seeOther(m_site.BaseUrl + "/t/" + route.Token);
}

std::vector<std::pair<std::string, std::string>> RequestHandler::headersOf(const HttpResponse& response)
{
    std::vector<std::pair<std::string, std::string>> headers = response.Headers;
    headers.emplace_back("Content-Type", response.ContentType);
    headers.emplace_back("Content-Security-Policy", std::string(SecurityPolicy));
    headers.emplace_back("X-Frame-Options", "DENY");
    headers.emplace_back("X-Content-Type-Options", "nosniff");
    headers.emplace_back("Referrer-Policy", "no-referrer");
    // Redirects and errors are never to be cached, even when NoStore was not set, because the same
    // path may answer differently after the next step. A static file answered with Ok gets no
    // Cache-Control here.
    if (response.NoStore || response.Status != HttpStatus::Ok)
        headers.emplace_back("Cache-Control", "no-store");
    return headers;
}
