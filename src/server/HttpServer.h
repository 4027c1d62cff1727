#pragma once

#include "Dispatcher.h"
#include "Storage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP transport: libmicrohttpd on an epoll loop in a pool of threads, with a limit on
// connections in all and per address, a timeout on each connection's silence, and a deadline for
// each request to arrive whole, so a client that sends slowly (however steadily) is dropped without
// a thread waiting for it, and one address cannot take every connection. Each thread of the pool has a storage connection of its own. Writes one line
// per request on stderr: the method, the route without its token, the status, the milliseconds.
class HttpServer {
public:
    struct Options {
        std::string Host = "127.0.0.1";
        std::uint16_t Port = 8080; // 0: any free port
        unsigned Threads = 4;
        unsigned ConnectionLimit = 4000; // shared out among the threads
        unsigned PerAddressLimit = 64;
        unsigned TimeoutSeconds = 10; // of silence
        // From a connection's opening or its previous answer to the request's first line, and from
        // that line to the request's last byte.
        unsigned DeadlineSeconds = 15;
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
    static void onConnection(void* self, MHD_Connection* connection, void** context, int code);
    static void* onFirstLine(void* self, const char* uri, MHD_Connection* connection);
    static void onCompleted(void* self, MHD_Connection* connection, void** state, int code);
    void watch(MHD_Connection* connection, bool waiting);
    void dropLate();

    struct Watched; // a connection's clock

    const Dispatcher& m_dispatcher;
    StorageFactory m_makeStorage;
    std::mutex m_storageLock;
    std::map<std::thread::id, std::unique_ptr<Storage>> m_storages;
    std::mutex m_watchLock;
    std::set<Watched*> m_watched;
    std::chrono::steady_clock::duration m_deadline;
    std::condition_variable m_stopping;
    bool m_stop = false;
    std::thread m_sweeper;
    MHD_Daemon* m_daemon = nullptr;
    std::uint16_t m_port = 0;
};
