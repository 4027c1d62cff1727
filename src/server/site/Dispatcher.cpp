/*
 * Takes a request through its route to a finished response. The handler may answer before the
 * storage is touched; otherwise the desk or the respondent's path does the work, and a
 * StorageError from either becomes a 503 with its cause kept for the log. Both exits render the
 * failure page last, when the status and message are settled.
 */
#include "Dispatcher.h"

#include "HttpReplies.h"
#include "SameSecret.h"
#include "SecretToken.h"
#include "StorageFaults.h"

namespace {

// A write that lost a race is taken again from the state the winner left; a third loss in a row
// means something keeps writing this respondent, and the step is refused.
constexpr int Attempts = 3;

} // namespace

Dispatcher::Outcome Dispatcher::dispatch(const HttpRequest& request, Storage& storage) const
{
    const Route route = Route::of(request.Path);
    Outcome outcome;
    outcome.Label = route.label();
    if (std::optional<HttpResponse> response = m_handler.withoutRespondent(request, route)) {
        outcome.Response = std::move(*response);
        renderFailure(outcome.Response, route.Root);
        return outcome;
    }
    try {
        outcome.Response = route.Target == Route::Kind::Practitioner ? m_desk.handle(request, route, storage)
                                                                      : respondent(request, route, storage);
    } catch (const StorageError& error) {
        outcome.Cause = storageFaultText(error.fault());
        outcome.Response =
            failureReply(HttpStatus::ServiceUnavailable,
                         "Сервер не смог сохранить или прочитать ответы. Попробуйте еще раз немного позже.");
    }
    renderFailure(outcome.Response, route.Root);
    return outcome;
}

HttpResponse Dispatcher::respondent(const HttpRequest& request, const Route& route, Storage& storage) const
{
    const std::string hash = SecretToken::hash(route.Token);
    // Each attempt reads the respondent anew and runs the handler again, so the handler must leave
    // no effects of its own beyond the returned write.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::optional<Respondent> stored = storage.findByTokenHash(hash);
        if (stored && !sameSecret(stored->TokenHash, hash))
            stored.reset();
        HandlerResult result = m_handler.withRespondent(request, route, stored);
        // A false result from update means the race was lost: the response describes a change that
        // was not stored, and is dropped.
        if (!result.Write || storage.update(*result.Write))
            return result.Response;
    }
    // dispatch catches this and answers 503.
    throw StorageError("запись респондента не удалась: другие запросы опережали ее", StorageFault::Conflict);
}
