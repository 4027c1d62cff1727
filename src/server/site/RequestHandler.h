#pragma once

#include "HttpMessage.h"
#include "Respondent.h"
#include "RespondentPages.h"
#include "RespondentSteps.h"
#include "Route.h"
#include "ServerSite.h"

#include <optional>
#include <string_view>

// What a request asks of the storage besides its answer: at most one respondent's new state,
// to be committed before the answer is sent.
struct HandlerResult {
    HttpResponse Response;
    std::optional<Respondent> Write;
};

// The server's pages as pure functions of the request and the stored respondent; the transport
// and the storage lie outside.
class RequestHandler {
public:
    static constexpr std::size_t MaxBody = 64 * 1024;
    // Every answer's: the pages load only the server's own files, post only to it, are shown in
    // no other site's frame, and a <base> cannot move their links elsewhere.
    static constexpr std::string_view SecurityPolicy =
        "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'";

    explicit RequestHandler(const ServerSite& site)
        : m_site(site)
        , m_pages(site)
        , m_steps(site.Content)
    {
    }

    // A request that needs no respondent: a static file, a refused method or body, a path that
    // leads nowhere. Nothing for a respondent's route that may go on.
    std::optional<HttpResponse> withoutRespondent(const HttpRequest& request, const Route& route) const;
    // A respondent's route; `stored` is the respondent whose token hash matched, if any.
    HandlerResult withRespondent(const HttpRequest& request, const Route& route,
                                 const std::optional<Respondent>& stored) const;

    // The headers every answer carries, after the response's own.
    static std::vector<std::pair<std::string, std::string>> headersOf(const HttpResponse& response);

private:
    HttpResponse page(const Respondent& respondent, const Route& route) const;
    HttpResponse picture(const Respondent& respondent, const Route& route) const;
    HttpResponse redirect(const Route& route) const;

    const ServerSite& m_site;
    RespondentPages m_pages;
    RespondentSteps m_steps;
};
