#pragma once

#include "Dispatcher.h"
#include "Storage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP transport: libmicrohttpd on an epoll loop in a pool of threads, with a limit on
// connections in all and per address, a timeout on each connection's silence, and a deadline for
// each request to arrive whole, so a client that sends slowly (however steadily) is dropped without
// a thread waiting for it, and one address cannot take every connection. Each thread of the pool
// has a storage connection of its own. Given a committer, a request that writes is put aside while
// its write is committed, and its thread serves other connections meanwhile; its answer goes out
// once the write is durable. Writes one line per request on stderr: the method, the route without
// its token, the status, the milliseconds.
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
    // Called on the committer's thread when the write is committed (`stored` as Storage::update
    // answers) or failed (`error`); must not throw.
    using CommitDone = std::function<void(bool stored, std::exception_ptr error)>;
    // Takes a write to commit without holding the caller; may throw StorageError at once. Must call
    // `done` once for every write it took, before the server is destroyed.
    using Committer = std::function<void(const Respondent& write, CommitDone done)>;

    // Starts listening; throws std::runtime_error with the reason. Without a committer every
    // write is made through the thread's storage while its thread waits.
    HttpServer(const Dispatcher& dispatcher, StorageFactory storage, const Options& options, Committer committer = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    static bool onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                         const char* version, const char* upload, std::size_t* uploadSize, void** state);
    Storage& storageHere();
    // The request's outcome through the thread's storage; with `write`, the write it makes is
    // kept there instead of being made.
    Dispatcher::Outcome dispatch(const HttpRequest& request, std::optional<Respondent>* write);
    static void onConnection(void* self, MHD_Connection* connection, void** context, int code);
    static void* onFirstLine(void* self, const char* uri, MHD_Connection* connection);
    static void onCompleted(void* self, MHD_Connection* connection, void** state, int code);
    void watch(MHD_Connection* connection, bool waiting);
    void dropLate();
    struct Pending; // a request on its way in, or waiting for its write
    // Whether a request may be put aside while its write is committed; if so, it counts as put
    // aside until committed() is called, so that the server does not stop meanwhile.
    bool mayPutAside();
    bool commitAside(MHD_Connection* connection, Pending& pending, const Respondent& write);
    void committed();

    struct Watched; // a connection's clock

    const Dispatcher& m_dispatcher;
    StorageFactory m_makeStorage;
    Committer m_commit;
    std::mutex m_commitLock;
    std::condition_variable m_commitsDone;
    int m_committing = 0; // requests put aside for their writes
    bool m_closing = false;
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
