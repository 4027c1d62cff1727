#include "SiteExchange.h"

#include "ErrorText.h"
#include "SiteReplies.h"
#include "StorageFaults.h"

#include <cerrno>
#include <new>

namespace {

// A respondent's new state on its way through the group commit, and what came of it.
struct GroupedWrite : HttpWrite {
    explicit GroupedWrite(Respondent next)
        : Next(std::move(next))
    {
    }

    Respondent Next;
    bool Stored = false;
    std::exception_ptr Error;
};

// A fault of the program itself, for the log.
constexpr const char* ProgramFault = "внутренняя ошибка программы";

// What failed, for the log line of a 503: never the request's own data.
std::string failureCause(const std::exception& error)
{
    if (const auto* storage = dynamic_cast<const StorageError*>(&error))
        return storageFaultText(storage->fault());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return systemErrorText(ENOMEM);
    return ProgramFault;
}

HttpAnswer finished(HttpResponse response, const Route& route)
{
    // Neither side's answers are kept by a browser's cache or a proxy's: they are one person's.
    response.NoStore = response.NoStore || route.Side == RouteSide::Respondent || route.Side == RouteSide::Practitioner;
    finishResponse(response, route.Root);
    HttpAnswer answer;
    answer.Response = std::move(response);
    answer.Label = route.label();
    return answer;
}

HttpAnswer unavailable(const Route& route, std::string cause)
{
    HttpAnswer answer = finished(failureReply(HttpStatus::ServiceUnavailable, UnavailableText), route);
    answer.Cause = std::move(cause);
    return answer;
}

// The request taken `attempts` times at most, each from what is stored then, its write made
// through `storage`.
HttpAnswer answeredHere(const SiteRoutes& routes, const HttpRequest& request, const Route& route, Storage& storage,
                        int attempts)
{
    try {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            SiteReply reply = routes.reply(request, route, storage);
            if (!reply.Write || commitWrite(*reply.Write, storage))
                return finished(std::move(reply.Response), route);
        }
        // Something keeps writing this respondent: the step is refused.
        return unavailable(route, storageFaultText(StorageFault::Conflict));
    } catch (const std::exception& error) {
        return unavailable(route, failureCause(error));
    }
}

} // namespace

SiteExchange::SiteExchange(const SiteRoutes& routes, StorageOpener open, GroupSubmit submit)
    : m_routes(routes)
    , m_open(std::move(open))
    , m_submit(std::move(submit))
{
}

SiteExchange::~SiteExchange() = default;

HttpAnswer SiteExchange::respond(const SiteRoutes& routes, const HttpRequest& request, Storage& storage)
{
    return answeredHere(routes, request, Route::of(request.Path), storage, Attempts);
}

HttpAnswer SiteExchange::answer(const HttpRequest& request) const
{
    const Route route = Route::of(request.Path);
    try {
        Storage& storage = storageHere();
        SiteReply reply = m_routes.reply(request, route, storage);
        if (auto* next = reply.Write ? std::get_if<Respondent>(&*reply.Write) : nullptr; next && m_submit) {
            HttpAnswer answer = finished(std::move(reply.Response), route);
            answer.Write = std::make_unique<GroupedWrite>(std::move(*next));
            return answer;
        }
        if (!reply.Write || commitWrite(*reply.Write, storage))
            return finished(std::move(reply.Response), route);
        return answeredHere(m_routes, request, route, storage, Attempts - 1);
    } catch (const std::exception& error) {
        return unavailable(route, failureCause(error));
    }
}

void SiteExchange::commit(HttpWrite& write, std::function<void()> done)
{
    auto& grouped = static_cast<GroupedWrite&>(write);
    try {
        m_submit(grouped.Next, [&grouped, done](bool stored, std::exception_ptr error) {
            grouped.Stored = stored;
            grouped.Error = std::move(error);
            done();
        });
    } catch (...) {
        grouped.Error = std::current_exception();
        done();
    }
}

HttpAnswer SiteExchange::afterCommit(const HttpRequest& request, HttpAnswer pending) const
{
    const auto& grouped = static_cast<const GroupedWrite&>(*pending.Write);
    if (grouped.Stored && !grouped.Error) {
        pending.Write.reset();
        return pending;
    }
    // Lost to another write of the same respondent, or not committed: taken again from what is
    // stored now, this thread waiting for its own write.
    try {
        return answeredHere(m_routes, request, Route::of(request.Path), storageHere(), Attempts - 1);
    } catch (const std::exception& error) {
        return unavailable(Route::of(request.Path), failureCause(error));
    }
}

HttpAnswer SiteExchange::refusal(std::string_view path, int status, const std::string& message) const
{
    const Route route = Route::of(path);
    if (status == HttpStatus::ServiceUnavailable)
        return unavailable(route, "");
    return finished(failureReply(status, message), route);
}

std::string SiteExchange::causeOf(std::exception_ptr error) const
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& thrown) {
        return failureCause(thrown);
    } catch (...) {
    }
    return ProgramFault;
}

Storage& SiteExchange::storageHere() const
{
    const std::lock_guard lock(m_storageLock);
    std::unique_ptr<Storage>& storage = m_storages[std::this_thread::get_id()];
    if (!storage)
        storage = m_open();
    return *storage;
}
