#include "HttpServer.h"

#include "ErrorText.h"
#include "FormData.h"
#include "ForwardingStorage.h"
#include "NumericAddress.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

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

std::string header(MHD_Connection* connection, const char* name)
{
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? value : "";
}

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

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    return address->sa_family == AF_INET6 &&
           IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
}

// The client's numeric address, which the practitioner's login counts its failures by. Behind a
// web server on this machine every peer is a loopback address, and the web server names the
// client in X-Real-IP; believing that header from a loopback peer gives nothing away, since a
// process here can take any of the 127.0.0.0/8 addresses anyway.
std::string clientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return "";
    const sockaddr* address = info->client_addr;
    if (isLoopback(address)) {
        if (std::string forwarded = numericAddress(header(connection, "X-Real-IP")); !forwarded.empty())
            return forwarded;
    }
    const socklen_t size = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    char host[NI_MAXHOST] = {};
    if (getnameinfo(address, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "";
    return host;
}

// The thread's storage for reading; the one write a request makes is kept to be committed after
// the request has its answer, as if it had been stored.
class WriteAside : public ForwardingStorage {
public:
    using ForwardingStorage::ForwardingStorage;

    bool update(const Respondent& respondent) override
    {
        if (m_write)
            return inner().update(respondent);
        m_write = respondent;
        return true;
    }

    const std::optional<Respondent>& write() const { return m_write; }

private:
    std::optional<Respondent> m_write;
};

} // namespace

// A request on its way in: the body so far, or the note that it is too large to be kept; then,
// while its write is committed, the answer that waits for it.
struct HttpServer::Pending {
    std::string Body;
    bool TooLarge = false;
    Clock::time_point Start = Clock::now();
    std::optional<HttpRequest> Request; // set while its write is committed
    Dispatcher::Outcome Answer;
    std::atomic<bool> Committed = false;
    bool Stored = false;
    std::exception_ptr Error;
};

struct HttpServer::Watched {
    int Socket = -1;
    Clock::time_point Since = Clock::now();
    bool Waiting = true; // for a request to arrive whole
};

HttpServer::HttpServer(const Dispatcher& dispatcher, StorageFactory storage, const Options& options,
                       Committer committer)
    : m_dispatcher(dispatcher)
    , m_makeStorage(std::move(storage))
    , m_commit(std::move(committer))
    , m_deadline(std::chrono::seconds(options.DeadlineSeconds))
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options.Port);
    if (const int error = getaddrinfo(options.Host.c_str(), port.c_str(), &hints, &found); error != 0)
        throw std::runtime_error("адрес «" + options.Host + "»: " + gai_strerror(error));
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (found->ai_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    m_daemon = MHD_start_daemon(
        flags, options.Port, nullptr, nullptr,
        [](void* self, MHD_Connection* connection, const char* url, const char* method, const char* version,
           const char* upload, std::size_t* uploadSize, void** state) {
            return onRequest(self, connection, url, method, version, upload, uploadSize, state) ? MHD_YES : MHD_NO;
        },
        this, MHD_OPTION_SOCK_ADDR, found->ai_addr, MHD_OPTION_THREAD_POOL_SIZE, options.Threads,
        MHD_OPTION_CONNECTION_LIMIT, options.ConnectionLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        options.PerAddressLimit, MHD_OPTION_CONNECTION_TIMEOUT, options.TimeoutSeconds,
        MHD_OPTION_NOTIFY_COMPLETED,
        +[](void* self, MHD_Connection* connection, void** state, MHD_RequestTerminationCode code) {
            onCompleted(self, connection, state, int(code));
        },
        this, MHD_OPTION_NOTIFY_CONNECTION,
        +[](void* self, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode code) {
            onConnection(self, connection, context, int(code));
        },
        this, MHD_OPTION_URI_LOG_CALLBACK, &HttpServer::onFirstLine, this, MHD_OPTION_END);
    freeaddrinfo(found);
    if (!m_daemon)
        throw std::runtime_error("не удалось слушать " + options.Host + ":" + port + ": " + systemErrorText(errno));
    m_sweeper = std::thread([this] { dropLate(); });
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : options.Port;
}

HttpServer::~HttpServer()
{
    {
        const std::lock_guard lock(m_watchLock);
        m_stop = true;
    }
    m_stopping.notify_all();
    m_sweeper.join();
    {
        // The library refuses to stop with a connection put aside: no more are, and those that
        // are come back first.
        std::unique_lock lock(m_commitLock);
        m_closing = true;
        m_commitsDone.wait(lock, [this] { return m_committing == 0; });
    }
    MHD_stop_daemon(m_daemon);
    m_storages.clear();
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
    delete static_cast<Pending*>(*state);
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
    }
}

Storage& HttpServer::storageHere()
{
    const std::lock_guard lock(m_storageLock);
    std::unique_ptr<Storage>& storage = m_storages[std::this_thread::get_id()];
    if (!storage)
        storage = m_makeStorage();
    return *storage;
}

bool HttpServer::onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                          const char*, const char* upload, std::size_t* uploadSize, void** state)
{
    auto& server = *static_cast<HttpServer*>(self);
    auto* pending = static_cast<Pending*>(*state);
    if (!pending) {
        pending = new Pending;
        *state = pending;
        const std::string length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        // A body announced as too large is refused before it is read.
        pending->TooLarge = !length.empty() && std::strtoull(length.c_str(), nullptr, 10) > RequestHandler::MaxBody;
        if (!pending->TooLarge)
            return true;
    } else if (*uploadSize != 0) {
        if (!pending->TooLarge && pending->Body.size() + *uploadSize <= RequestHandler::MaxBody) {
            pending->Body.append(upload, *uploadSize);
        } else {
            pending->TooLarge = true;
            pending->Body.clear();
        }
        *uploadSize = 0;
        return true;
    }

    Dispatcher::Outcome outcome;
    if (pending->Committed.exchange(false, std::memory_order_acquire)) {
        // Back from the committer: the answer goes out as it was, or the request is taken again
        // from what is stored now, its thread waiting this time.
        if (pending->Stored && !pending->Error)
            outcome = std::move(pending->Answer);
        else
            outcome = server.dispatch(*pending->Request, nullptr);
        pending->Request.reset();
    } else {
        server.watch(connection, false);
        HttpRequest request;
        request.Method = method;
        request.Path = url;
        request.Query = queryOf(connection);
        request.ContentType = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
        request.Body = std::move(pending->Body);
        request.BodyTooLarge = pending->TooLarge;
        request.Now = std::time(nullptr);
        request.Cookie = header(connection, MHD_HTTP_HEADER_COOKIE);
        request.Host = header(connection, MHD_HTTP_HEADER_HOST);
        request.Address = clientAddress(connection);
        const bool aside = server.mayPutAside();
        std::optional<Respondent> write;
        outcome = server.dispatch(request, aside ? &write : nullptr);
        if (write) {
            pending->Request = std::move(request);
            pending->Answer = std::move(outcome);
            return server.commitAside(connection, *pending, *write);
        }
        if (aside)
            server.committed();
    }
    const HttpResponse& reply = outcome.Response;
    MHD_Response* response =
        MHD_create_response_from_buffer(reply.Body.size(), const_cast<char*>(reply.Body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    for (const auto& [name, value] : RequestHandler::headersOf(reply))
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, unsigned(reply.Status), response);
    MHD_destroy_response(response);
    const auto milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - pending->Start).count();
    std::fprintf(stderr, "kordinel-server: %s %s %d %.1f\n", logMethod(method), outcome.Label.c_str(),
                 reply.Status, milliseconds);
    return queued == MHD_YES;
}

Dispatcher::Outcome HttpServer::dispatch(const HttpRequest& request, std::optional<Respondent>* write)
{
    Dispatcher::Outcome outcome;
    try {
        if (write) {
            WriteAside aside(storageHere());
            outcome = m_dispatcher.dispatch(request, aside);
            *write = aside.write();
        } else {
            outcome = m_dispatcher.dispatch(request, storageHere());
        }
    } catch (const std::exception&) {
        outcome.Response.Status = MHD_HTTP_SERVICE_UNAVAILABLE;
        outcome.Response.Body = RespondentPages::failure(MHD_HTTP_SERVICE_UNAVAILABLE, "Сервер сейчас не может ответить.");
        outcome.Label = "?";
        if (write)
            write->reset();
    }
    return outcome;
}

bool HttpServer::commitAside(MHD_Connection* connection, Pending& pending, const Respondent& write)
{
    // Put aside before the committer can call back; the library calls onRequest again once the
    // connection is resumed.
    MHD_suspend_connection(connection);
    const auto done = [this, connection, &pending](bool stored, std::exception_ptr error) {
        pending.Stored = stored;
        pending.Error = error;
        pending.Committed.store(true, std::memory_order_release);
        MHD_resume_connection(connection);
        committed();
    };
    try {
        m_commit(write, done);
    } catch (...) {
        done(false, std::current_exception());
    }
    return true;
}

bool HttpServer::mayPutAside()
{
    const std::lock_guard lock(m_commitLock);
    if (!m_commit || m_closing)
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
