#include "HttpServer.h"

#include "ConnectionHeaders.h"
#include "ErrorText.h"
#include "FormData.h"
#include "HttpError.h"
#include "ListenSocket.h"
#include "RequestFraming.h"
#include "StreamedBody.h"

#include <microhttpd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <sys/socket.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

const char* logMethod(const std::string& method)
{
    for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        if (method == known)
            return known;
    }
    return "OTHER";
}

// A body read while it is sent; the log tells when it broke off, and why, in the handler's words.
MHD_Response* streamed(const HttpHandler& handler, const char* method, const HttpAnswer& answer)
{
    return StreamedBody::response(
        answer.Response.Body, answer.Response.Rest,
        [&handler, method = logMethod(method), label = answer.Label](std::exception_ptr cause) {
            std::fprintf(stderr, "kordinel-server: %s %s оборван (%s)\n", method, label.c_str(),
                         handler.causeOf(cause).c_str());
        },
        std::strcmp(method, "HEAD") == 0 ? StreamedBody::Asked::HeadersOnly : StreamedBody::Asked::Body);
}

// How long a client is asked to wait before it tries again after a 503.
constexpr const char* RetryAfterSeconds = "5";

// The URL's query, which the library has already split and decoded, encoded again as it came.
std::string queryOf(MHD_Connection* connection)
{
    std::string query;
    MHD_get_connection_values_n(
        connection, MHD_GET_ARGUMENT_KIND,
        +[](void* text, MHD_ValueKind, const char* key, std::size_t keySize, const char* value, std::size_t valueSize) {
            auto& out = *static_cast<std::string*>(text);
            out += (out.empty() ? "" : "&") + percentEncoded(std::string_view(key, keySize));
            if (value)
                out += "=" + percentEncoded(std::string_view(value, valueSize));
            return MHD_YES;
        },
        &query);
    return query;
}

} // namespace

// A request on its way in: the body so far, or the note that it is too large to be kept; then its
// turn among its address's requests; then, while its write is committed, the answer that waits for
// it.
struct HttpServer::Pending {
    enum class Turn { None, Waiting, Working, GaveUp };

    MHD_Connection* Connection = nullptr;
    std::string Body;
    bool TooLarge = false;
    Clock::time_point Start = Clock::now();
    std::string Address;
    std::mutex TurnLock; // over Place and Suspended while the request waits its turn
    Turn Place = Turn::None;
    bool Suspended = false;
    bool Answered = false;
    HttpRequest Request; // kept while its write is committed
    HttpAnswer Answer; // waiting for its write
    std::atomic<bool> Committed = false;
};

struct HttpServer::Watched {
    int Socket = -1;
    Clock::time_point Since = Clock::now();
    bool Waiting = true; // for a request to arrive whole
};

HttpServer::HttpServer(const HttpHandler& handler, HttpCommitter& committer, const Options& options)
    : m_handler(handler)
    , m_committer(committer)
    , m_turns(options.PerAddressLimit)
    , m_turnPatience(std::chrono::seconds(options.TurnSeconds))
    , m_deadline(std::chrono::seconds(options.DeadlineSeconds))
{
    ListenSocket listening(options.Host, options.Port);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (listening.isIpv6())
        flags |= MHD_USE_IPv6;
    // No limit per socket address: behind a proxy, or a school's one address, every client has the
    // same. The connections beyond the limit in all wait in the system's queue to be accepted.
    m_daemon = MHD_start_daemon(
        flags, listening.port(), nullptr, nullptr,
        [](void* self, MHD_Connection* connection, const char* url, const char* method, const char* version,
           const char* upload, std::size_t* uploadSize, void** state) {
            return onRequest(self, connection, url, method, version, upload, uploadSize, state) ? MHD_YES : MHD_NO;
        },
        this, MHD_OPTION_LISTEN_SOCKET, listening.descriptor(), MHD_OPTION_THREAD_POOL_SIZE, options.Threads,
        MHD_OPTION_CONNECTION_LIMIT, options.ConnectionLimit, MHD_OPTION_CONNECTION_TIMEOUT, options.TimeoutSeconds,
        MHD_OPTION_NOTIFY_COMPLETED,
        +[](void* self, MHD_Connection* connection, void** state, MHD_RequestTerminationCode code) {
            onCompleted(self, connection, state, int(code));
        },
        this, MHD_OPTION_NOTIFY_CONNECTION,
        +[](void* self, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode code) {
            onConnection(self, connection, context, int(code));
        },
        this, MHD_OPTION_URI_LOG_CALLBACK, &HttpServer::onFirstLine, this, MHD_OPTION_END);
    if (!m_daemon)
        throw HttpError("не удалось запустить сервер HTTP: " + systemErrorText(errno));
    m_port = listening.port();
    listening.release(); // the library closes it when it stops
    m_sweeper = std::thread([this] { dropLate(); });
}

HttpServer::~HttpServer()
{
    {
        const std::lock_guard lock(m_watchLock);
        m_stop = true;
    }
    m_stopping.notify_all();
    m_sweeper.join();
    // Requests waiting their turn come back first (and are told the server is busy).
    for (void* waiter : m_turns.closing())
        resumeWaiter(waiter, false);
    {
        // The library refuses to stop with a connection put aside: no more are, and those that
        // are come back first.
        std::unique_lock lock(m_commitLock);
        m_closing = true;
        m_commitsDone.wait(lock, [this] { return m_committing == 0; });
    }
    MHD_stop_daemon(m_daemon);
}

void HttpServer::onConnection(void* self, MHD_Connection* connection, void** context, int code)
{
    auto& server = *static_cast<HttpServer*>(self);
    const std::lock_guard lock(server.m_watchLock);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* watched = new Watched;
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        watched->Socket = info ? info->connect_fd : -1;
        server.m_watched.insert(watched);
        *context = watched;
    } else if (auto* watched = static_cast<Watched*>(*context)) {
        // Called before the library closes the socket: once out of the set it is never touched.
        server.m_watched.erase(watched);
        delete watched;
        *context = nullptr;
    }
}

void HttpServer::watch(MHD_Connection* connection, bool waiting)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (!info || !info->socket_context)
        return;
    auto* watched = static_cast<Watched*>(info->socket_context);
    const std::lock_guard lock(m_watchLock);
    watched->Since = Clock::now();
    watched->Waiting = waiting;
}

void* HttpServer::onFirstLine(void* self, const char*, MHD_Connection* connection)
{
    static_cast<HttpServer*>(self)->watch(connection, true);
    return nullptr;
}

void HttpServer::onCompleted(void* self, MHD_Connection* connection, void** state, int)
{
    if (auto* pending = static_cast<Pending*>(*state)) {
        static_cast<HttpServer*>(self)->endTurn(*pending);
        delete pending;
    }
    *state = nullptr;
    // The clock for the next request on a kept-alive connection.
    static_cast<HttpServer*>(self)->watch(connection, true);
}

void HttpServer::dropLate()
{
    constexpr auto sweep = std::chrono::milliseconds(500);
    std::unique_lock lock(m_watchLock);
    while (!m_stopping.wait_for(lock, sweep, [this] { return m_stop; })) {
        const Clock::time_point now = Clock::now();
        for (Watched* watched : m_watched) {
            if (watched->Waiting && now - watched->Since > m_deadline && watched->Socket >= 0) {
                // The library sees the connection end and closes it in its own thread.
                shutdown(watched->Socket, SHUT_RDWR);
                watched->Waiting = false;
            }
        }
        lock.unlock();
        for (void* waiter : m_turns.expired(m_turnPatience, now))
            resumeWaiter(waiter, false);
        lock.lock();
    }
}

bool HttpServer::onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                          const char* version, const char* upload, std::size_t* uploadSize, void** state)
{
    auto& server = *static_cast<HttpServer*>(self);
    auto* pending = static_cast<Pending*>(*state);
    if (!pending) {
        pending = new Pending;
        pending->Connection = connection;
        *state = pending;
        if (const std::optional<FramingFault> fault = framingFault(version, headersOf(connection)))
            return server.refuse(connection, *pending, url, method, fault->Status, fault->Message);
        const std::string length = headerOf(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        // A body announced as too large is refused before it is read.
        pending->TooLarge = !length.empty() && std::strtoull(length.c_str(), nullptr, 10) > HttpRequest::MaxBody;
        if (!pending->TooLarge)
            return true;
    } else if (pending->Answered) {
        // Refused before its body: whatever of it the library still reads is dropped, and the
        // request is never handled.
        *uploadSize = 0;
        return true;
    } else if (*uploadSize != 0) {
        if (!pending->TooLarge && pending->Body.size() + *uploadSize <= HttpRequest::MaxBody) {
            pending->Body.append(upload, *uploadSize);
        } else {
            pending->TooLarge = true;
            pending->Body.clear();
        }
        *uploadSize = 0;
        return true;
    }

    if (pending->Committed.exchange(false, std::memory_order_acquire)) {
        // Back from the committer: the handler says what goes out now.
        HttpAnswer answer = server.m_handler.afterCommit(pending->Request, std::move(pending->Answer));
        return server.reply(connection, method, *pending, std::move(answer));
    }
    if (!pending->TooLarge && !server.takeTurn(connection, *pending))
        return true;
    Pending::Turn place = Pending::Turn::None;
    {
        const std::lock_guard lock(pending->TurnLock);
        place = pending->Place;
    }
    if (place == Pending::Turn::GaveUp) {
        HttpAnswer busy = server.m_handler.refusal(url, HttpStatus::ServiceUnavailable, "");
        busy.Cause = "запросы с одного адреса ждали своей очереди слишком долго";
        return server.send(connection, method, *pending, busy);
    }
    server.watch(connection, false);
    HttpRequest& request = pending->Request;
    request.Method = method;
    request.Path = url;
    request.Query = queryOf(connection);
    request.ContentType = headerOf(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    request.Body = std::move(pending->Body);
    request.BodyTooLarge = pending->TooLarge;
    request.Now = std::time(nullptr);
    request.Cookie = headerOf(connection, MHD_HTTP_HEADER_COOKIE);
    request.Host = headerOf(connection, MHD_HTTP_HEADER_HOST);
    request.Address = pending->Address.empty() ? clientAddress(connection) : pending->Address;
    return server.reply(connection, method, *pending, server.m_handler.answer(request));
}

bool HttpServer::reply(MHD_Connection* connection, const char* method, Pending& pending, HttpAnswer answer)
{
    if (!answer.Write)
        return send(connection, method, pending, answer);
    if (!mayPutAside()) {
        // The server is stopping, and the library cannot stop with a connection put aside: this
        // thread waits for the commit itself.
        std::promise<void> finished;
        m_committer.commit(*answer.Write, [&finished] { finished.set_value(); });
        finished.get_future().wait();
        return reply(connection, method, pending, m_handler.afterCommit(pending.Request, std::move(answer)));
    }
    pending.Answer = std::move(answer);
    commitAside(connection, pending);
    return true;
}

bool HttpServer::send(MHD_Connection* connection, const char* method, Pending& pending, const HttpAnswer& answer)
{
    pending.Answered = true;
    const HttpResponse& reply = answer.Response;
    MHD_Response* response =
        reply.Rest ? streamed(m_handler, method, answer)
                   : MHD_create_response_from_buffer(reply.Body.size(), const_cast<char*>(reply.Body.data()),
                                                     MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    bool retryAfter = false;
    for (const auto& [name, value] : reply.Headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
        retryAfter = retryAfter || name == MHD_HTTP_HEADER_RETRY_AFTER;
    }
    if (reply.Status == HttpStatus::ServiceUnavailable && !retryAfter)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, RetryAfterSeconds);
    const MHD_Result queued = MHD_queue_response(connection, unsigned(reply.Status), response);
    MHD_destroy_response(response);
    const auto milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - pending.Start).count();
    if (answer.Cause.empty())
        std::fprintf(stderr, "kordinel-server: %s %s %d %.1f\n", logMethod(method), answer.Label.c_str(),
                     reply.Status, milliseconds);
    else
        std::fprintf(stderr, "kordinel-server: %s %s %d %.1f (%s)\n", logMethod(method), answer.Label.c_str(),
                     reply.Status, milliseconds, answer.Cause.c_str());
    return queued == MHD_YES;
}

bool HttpServer::refuse(MHD_Connection* connection, Pending& pending, const char* url, const char* method,
                        int status, const std::string& message)
{
    HttpAnswer refused = m_handler.refusal(url, status, message);
    // What follows the headers could be read as another request: nothing more is read.
    refused.Response.Headers.emplace_back(MHD_HTTP_HEADER_CONNECTION, "close");
    return send(connection, method, pending, refused);
}

bool HttpServer::takeTurn(MHD_Connection* connection, Pending& pending)
{
    if (pending.Place != Pending::Turn::None)
        return true;
    pending.Address = clientAddress(connection);
    // Waiting for its turn is not the client's slowness: the deadline does not count it.
    watch(connection, false);
    // Held until the request is put aside, so that its turn cannot come before.
    const std::lock_guard lock(pending.TurnLock);
    if (m_turns.enter(pending.Address, &pending)) {
        pending.Place = Pending::Turn::Working;
        return true;
    }
    pending.Place = Pending::Turn::Waiting;
    MHD_suspend_connection(connection);
    pending.Suspended = true;
    return false;
}

void HttpServer::endTurn(Pending& pending)
{
    if (pending.Place != Pending::Turn::Working)
        return;
    pending.Place = Pending::Turn::None;
    if (void* next = m_turns.leave(pending.Address))
        resumeWaiter(next, true);
}

void HttpServer::resumeWaiter(void* waiter, bool itsTurn)
{
    auto& pending = *static_cast<Pending*>(waiter);
    bool suspended = false;
    {
        const std::lock_guard lock(pending.TurnLock);
        pending.Place = itsTurn ? Pending::Turn::Working : Pending::Turn::GaveUp;
        suspended = std::exchange(pending.Suspended, false);
    }
    // The library calls onRequest again, which finds the request's place.
    if (suspended)
        MHD_resume_connection(pending.Connection);
}

void HttpServer::commitAside(MHD_Connection* connection, Pending& pending)
{
    // Put aside before the committer can call back; the library calls onRequest again once the
    // connection is resumed.
    MHD_suspend_connection(connection);
    m_committer.commit(*pending.Answer.Write, [this, connection, &pending] {
        pending.Committed.store(true, std::memory_order_release);
        MHD_resume_connection(connection);
        committed();
    });
}

bool HttpServer::mayPutAside()
{
    const std::lock_guard lock(m_commitLock);
    if (m_closing)
        return false;
    ++m_committing;
    return true;
}

void HttpServer::committed()
{
    {
        const std::lock_guard lock(m_commitLock);
        --m_committing;
    }
    m_commitsDone.notify_all();
}
