#pragma once

#include "AddressTurns.h"
#include "HttpCommitter.h"
#include "HttpHandler.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP transport: libmicrohttpd on an epoll loop in a pool of threads, with a timeout on each
// connection's silence and a deadline for each request to arrive whole, so a client that sends
// slowly (however steadily) is dropped without a thread waiting for it. Connections beyond the
// limit in all wait to be accepted; the requests of one client address (the one a proxy on this
// machine names) beyond its limit at once wait their turn, so one address cannot hold the
// server's work while a class behind one address is still served in full; none is refused for
// either. A request whose framing could be read two ways is refused before its body. The handler
// answers each whole request; an answer with a write is put aside while the committer commits it,
// and its thread serves other connections meanwhile; the handler then gives the answer that goes
// out. Writes one line per request on stderr: the method, the route without its token, the
// status, the milliseconds, and for a 503 what failed.
class HttpServer {
public:
    struct Options {
        std::string Host = "127.0.0.1";
        std::uint16_t Port = 8080; // 0: any free port
        unsigned Threads = 4;
        unsigned ConnectionLimit = 4000; // shared out among the threads
        unsigned PerAddressLimit = 64; // requests of one address worked on at once
        unsigned TurnSeconds = 10; // the longest a request waits its turn before a 503
        unsigned TimeoutSeconds = 10; // of silence
        // From a connection's opening or its previous answer to the request's first line, and from
        // that line to the request's last byte.
        unsigned DeadlineSeconds = 15;
    };
    // Starts listening; throws HttpError naming the cause. The handler and the committer outlive
    // the server.
    HttpServer(const HttpHandler& handler, HttpCommitter& committer, const Options& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    struct Pending; // a request on its way in, waiting its turn, or waiting for its write
    struct Watched; // a connection's clock

    static bool onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                         const char* version, const char* upload, std::size_t* uploadSize, void** state);
    static void onConnection(void* self, MHD_Connection* connection, void** context, int code);
    static void* onFirstLine(void* self, const char* uri, MHD_Connection* connection);
    static void onCompleted(void* self, MHD_Connection* connection, void** state, int code);
    // Refuses a request before its body: a framing fault or a body announced as too large.
    bool refuse(MHD_Connection* connection, Pending& pending, const char* url, const char* method, int status,
                const std::string& message);
    // Sends the answer, or puts the request aside while the committer commits its write.
    bool reply(MHD_Connection* connection, const char* method, Pending& pending, HttpAnswer answer);
    bool send(MHD_Connection* connection, const char* method, Pending& pending, const HttpAnswer& answer);
    void watch(MHD_Connection* connection, bool waiting);
    void dropLate();
    // Whether a request may be put aside while its write is committed; if so, it counts as put
    // aside until committed() is called, so that the server does not stop meanwhile.
    bool mayPutAside();
    void commitAside(MHD_Connection* connection, Pending& pending);
    void committed();
    // Whether the request may be worked on now; if not it is put aside until its turn comes.
    bool takeTurn(MHD_Connection* connection, Pending& pending);
    void endTurn(Pending& pending);
    // Brings back a request that waited its turn: it is worked on now, or it waited too long.
    static void resumeWaiter(void* waiter, bool itsTurn);

    const HttpHandler& m_handler;
    HttpCommitter& m_committer;
    AddressTurns m_turns;
    std::chrono::steady_clock::duration m_turnPatience;
    std::mutex m_commitLock;
    std::condition_variable m_commitsDone;
    int m_committing = 0; // requests put aside for their writes
    bool m_closing = false;
    std::mutex m_watchLock;
    std::set<Watched*> m_watched;
    std::chrono::steady_clock::duration m_deadline;
    std::condition_variable m_stopping;
    bool m_stop = false;
    std::thread m_sweeper;
    MHD_Daemon* m_daemon = nullptr;
    std::uint16_t m_port = 0;
};
