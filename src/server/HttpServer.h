#pragma once

#include "Dispatcher.h"
#include "Storage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP transport: libmicrohttpd on an epoll loop in a small pool of threads, with a limit on
// connections and a timeout on each, so a client that sends slowly is dropped without a thread
// waiting for it. Each thread of the pool has a storage connection of its own. Writes one line
// per request on stderr: the method, the route without its token, the status, the milliseconds.
class HttpServer {
public:
    struct Options {
        std::string Host = "127.0.0.1";
        std::uint16_t Port = 8080; // 0: any free port
        unsigned Threads = 4;
        unsigned ConnectionLimit = 4000; // shared out among the threads
        unsigned TimeoutSeconds = 10;
    };
    using StorageFactory = std::function<std::unique_ptr<Storage>()>;

    // Starts listening; throws std::runtime_error with the reason.
    HttpServer(const Dispatcher& dispatcher, StorageFactory storage, const Options& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    static bool onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                         const char* version, const char* upload, std::size_t* uploadSize, void** state);
    Storage& storageHere();

    const Dispatcher& m_dispatcher;
    StorageFactory m_makeStorage;
    std::mutex m_storageLock;
    std::map<std::thread::id, std::unique_ptr<Storage>> m_storages;
    MHD_Daemon* m_daemon = nullptr;
    std::uint16_t m_port = 0;
};
