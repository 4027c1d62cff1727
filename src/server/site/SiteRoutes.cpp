/*
 * Takes a request through a fixed chain of checks and, if it passes them all, calls the handler of
 * its route's row. Each check either ends the request with a reply that holds no write, or adds
 * what it found to the Visit that the handler receives. The size, the path and the method are
 * settled before the storage is read.
 */
#include "SiteRoutes.h"

#include "SiteReplies.h"
#include "Token.h"

namespace {

SiteReply refused(HttpResponse response)
{
    return {std::move(response), {}};
}

// The respondent whose token the path carries, if any.
std::optional<Respondent> respondentOf(const Route& route, Storage& storage)
{
    const std::string hash = Token::hash(route.Token);
    std::optional<Respondent> stored = storage.findByTokenHash(hash);
    // The record found is compared with the hash once more, and one that does not match counts as
    // no respondent.
    if (stored && !Token::sameHash(stored->TokenHash, hash))
        stored.reset();
    return stored;
}

} // namespace

SiteReply SiteRoutes::reply(const HttpRequest& request, const Route& route, Storage& storage) const
{
    if (request.BodyTooLarge || request.Body.size() > HttpRequest::MaxBody)
        return refused(failureReply(HttpStatus::PayloadTooLarge, "Запрос слишком велик."));
    if (route.Side == RouteSide::NotFound)
        return refused(notFound(route.Root));
    const RouteRow* row = route.row(request.Method);
    if (!row)
        return refused(methodNotAllowed(route.allowed()));

    Visit visit{request, route, storage};
    // The Visit only points into these three locals, so they must live until the handler returns.
    std::optional<Respondent> found;
    std::optional<PractitionerSession> session;
    std::optional<FormFields> form;
    if (row->Guard == RouteGuard::Respondent) {
        found = respondentOf(route, storage);
        // A token that belongs to nobody gets the same 404 as an unknown path.
        if (!found)
            return refused(notFound(route.Root));
        visit.Found = &*found;
    }
    if (row->Guard == RouteGuard::Session) {
        std::variant<PractitionerSession, HttpResponse> guarded = m_desk.signedIn(request, storage);
        if (auto* refusal = std::get_if<HttpResponse>(&guarded))
            return refused(std::move(*refusal));
        session = std::move(std::get<PractitionerSession>(guarded));
        visit.Session = &*session;
    }
    // The form is read after the guard, so a POST without a session gets the guard's refusal
    // whatever its body holds.
    if (row->Method == "POST") {
        std::variant<FormFields, HttpResponse> read = pageForm(request);
        if (auto* refusal = std::get_if<HttpResponse>(&read))
            return refused(std::move(*refusal));
        form = std::move(std::get<FormFields>(read));
        visit.Form = &*form;
        // Only routes guarded by a session have their form checked against it; a respondent's form
        // goes straight to the handler.
        if (session) {
            if (std::optional<HttpResponse> refusal = PractitionerDesk::foreignForm(*session, *form))
                return refused(std::move(*refusal));
        }
    }
    return row->Handler(*this, visit);
}
