#include "HttpServer.h"

#include "ErrorText.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <netdb.h>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// A request on its way in: the body so far, or the note that it is too large to be kept.
struct Pending {
    std::string Body;
    bool TooLarge = false;
    Clock::time_point Start = Clock::now();
};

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

void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
{
    delete static_cast<Pending*>(*state);
    *state = nullptr;
}

} // namespace

HttpServer::HttpServer(const Dispatcher& dispatcher, StorageFactory storage, const Options& options)
    : m_dispatcher(dispatcher)
    , m_makeStorage(std::move(storage))
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options.Port);
    if (const int error = getaddrinfo(options.Host.c_str(), port.c_str(), &hints, &found); error != 0)
        throw std::runtime_error("адрес «" + options.Host + "»: " + gai_strerror(error));
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD;
    if (found->ai_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    m_daemon = MHD_start_daemon(
        flags, options.Port, nullptr, nullptr,
        [](void* self, MHD_Connection* connection, const char* url, const char* method, const char* version,
           const char* upload, std::size_t* uploadSize, void** state) {
            return onRequest(self, connection, url, method, version, upload, uploadSize, state) ? MHD_YES : MHD_NO;
        },
        this, MHD_OPTION_SOCK_ADDR,
        found->ai_addr, MHD_OPTION_THREAD_POOL_SIZE, options.Threads, MHD_OPTION_CONNECTION_LIMIT,
        options.ConnectionLimit, MHD_OPTION_CONNECTION_TIMEOUT, options.TimeoutSeconds, MHD_OPTION_NOTIFY_COMPLETED,
        &completed, nullptr, MHD_OPTION_END);
    freeaddrinfo(found);
    if (!m_daemon)
        throw std::runtime_error("не удалось слушать " + options.Host + ":" + port + ": " + SystemErrorText(errno));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : options.Port;
}

HttpServer::~HttpServer()
{
    MHD_stop_daemon(m_daemon);
    m_storages.clear();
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

    HttpRequest request;
    request.Method = method;
    request.Path = url;
    request.ContentType = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    request.Body = std::move(pending->Body);
    request.BodyTooLarge = pending->TooLarge;
    request.Now = std::time(nullptr);
    Dispatcher::Outcome outcome;
    try {
        outcome = server.m_dispatcher.dispatch(request, server.storageHere());
    } catch (const std::exception&) {
        outcome.Response.Status = MHD_HTTP_SERVICE_UNAVAILABLE;
        outcome.Response.Body = RespondentPages::failure(MHD_HTTP_SERVICE_UNAVAILABLE, "Сервер сейчас не может ответить.");
        outcome.Label = "?";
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
    std::fprintf(stderr, "kordinel-server: %s %s %d %.1f\n", logMethod(request.Method), outcome.Label.c_str(),
                 reply.Status, milliseconds);
    return queued == MHD_YES;
}
