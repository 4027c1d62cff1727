/*
 * Drives HttpServer over real loopback connections with requests written out by hand, then checks
 * the raw answer and what the storage holds. The fixture builds the exchange, then a server on a
 * free port, and takes the server down first. The timeout is one second, and two tests leave the
 * server a single thread, so a stalled client or a held commit that blocked it would leave a
 * second request unanswered.
 */
#include "HeldWrites.h"
#include "HttpServer.h"
#include "RawClient.h"
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::string exchange(std::uint16_t port, const std::string& request)
{
    RawClient client(port);
    client.send(request);
    return client.receive();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class HttpServerTest : public ServerFixture {
protected:
    // Called by each test rather than by SetUp, so the test can prepare the storage and choose the
    // number of threads first. Port 0 lets the system pick a free port, which port() then tells.
    void start(unsigned threads = 2)
    {
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = threads;
        options.TimeoutSeconds = 1;
        m_exchange = siteExchange();
        m_server = std::make_unique<HttpServer>(*m_exchange, *m_exchange, options);
    }
    // The server goes while the exchange and the fixture's storage still exist, since its threads
    // may use them until they stop. Where start was not called, reset on the null pointer does
    // nothing.
    void TearDown() override { m_server.reset(); }

    std::unique_ptr<SiteExchange> m_exchange;
    std::unique_ptr<HttpServer> m_server;
};

TEST_F(HttpServerTest, AnswersThroughARealSocket)
{
    const std::string token = invite();
    start();
    const std::string page =
        exchange(m_server->port(), "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(page.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_TRUE(contains(page, "Content-Security-Policy: default-src 'self'; frame-ancestors 'none'; form-action 'self'; "
                                "base-uri 'none'\r\n"));
    EXPECT_TRUE(contains(page, "X-Frame-Options: DENY\r\n"));
    EXPECT_TRUE(contains(page, "Cache-Control: no-store\r\n"));
    EXPECT_TRUE(contains(page, "data-page=\"about\""));
    const std::string body = "action=start&at=about";
    const std::string posted =
        exchange(m_server->port(), "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(posted.substr(0, 12), "HTTP/1.1 303");
    EXPECT_TRUE(contains(posted, "Location: /t/" + token + "\r\n"));
    EXPECT_TRUE(stored(token).Started);
}

TEST_F(HttpServerTest, ABodyOver64KiBIsRefusedAnnouncedOrNot)
{
    const std::string token = invite();
    start();
    // Announced: refused before the body is sent.
    EXPECT_EQ(exchange(m_server->port(), "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n"
                                         "Content-Type: application/x-www-form-urlencoded\r\n\r\n")
                  .substr(0, 12),
              "HTTP/1.1 413");
    // Sent in chunks without a length.
    const std::string chunk(32 * 1024, 'a');
    std::string request = "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
    // Each chunk is 0x8000 = 32768 bytes, so two make exactly 64 KiB and the third goes over the
    // limit. With no length announced, the size shows only as the chunks arrive.
    for (int i = 0; i < 3; ++i)
        request += "8000\r\n" + chunk + "\r\n";
    request += "0\r\n\r\n";
    EXPECT_EQ(exchange(m_server->port(), request).substr(0, 12), "HTTP/1.1 413");
    EXPECT_FALSE(stored(token).Started);
}

TEST_F(HttpServerTest, ASlowClientIsDroppedWithoutHoldingTheOnlyThread)
{
    const std::string token = invite();
    start(1);
    RawClient slow(m_server->port());
    // 7 of the 30 announced bytes are sent, so the server is left waiting for the other 23.
    slow.send("POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nContent-Length: 30\r\n\r\naction=");
    // Another respondent is served meanwhile by the one thread there is.
    const std::string other =
        exchange(m_server->port(), "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(other.substr(0, 15), "HTTP/1.1 200 OK");
    // The slow one is closed after the timeout of a second, without an answer.
    EXPECT_EQ(slow.receive(30000), "");
    EXPECT_TRUE(slow.closed());
    EXPECT_FALSE(stored(token).Started);
}

TEST_F(HttpServerTest, TheCookieTheHostAndTheClientsAddressReachTheHandlers)
{
    // The cheapest hash, since only the failure is counted here.
    m_storage->setPasswordHash("$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                               "dGhpcyBpcyBub3QgdGhlIGhhc2ggb2YgYW55dGhpbmc");
    start();
    const std::string form = exchange(m_server->port(), "GET /admin/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string marker = "Set-Cookie: kordinel-login=";
    ASSERT_TRUE(contains(form, marker)) << form;
    // The form's answer hands out its token in a cookie; the post sends the same token back in the
    // cookie and in the csrf field, so what is left to refuse is the password.
    const std::string token = form.substr(form.find(marker) + marker.size(), Token::Length);
    const std::string body = "csrf=" + token + "&password=x";
    const std::string refused =
        exchange(m_server->port(), "POST /admin/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nCookie: other=1; "
                                   "kordinel-login=" + token + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 401") << refused;
    EXPECT_EQ(m_storage->failedLogins("127.0.0.1", 0), 1);

    // Behind a web server on this machine the client is the one it names; a name that is no
    // address counts against the peer.
    for (const char* named : {"203.0.113.7", "2001:db8::0:1", "203.0.113.7, 10.0.0.1"}) {
        // Three failures, one for each form of the header. The first counts for the address named.
        // The second counts under the address's shortest spelling, so two spellings do not get
        // separate counts. The third is a list, not an address, and raises the peer's count from 1
        // to 2.
        exchange(m_server->port(), std::string("POST /admin/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\n") +
                                       "X-Real-IP: " + named + "\r\nCookie: kordinel-login=" + token +
                                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    EXPECT_EQ(m_storage->failedLogins("203.0.113.7", 0), 1);
    EXPECT_EQ(m_storage->failedLogins("2001:db8::1", 0), 1);
    EXPECT_EQ(m_storage->failedLogins("127.0.0.1", 0), 2);
}

TEST_F(HttpServerTest, AnAnswerWaitsForItsCommitWithoutHoldingTheOnlyThread)
{
    struct Case {
        const char* Name;
        bool Stored; // as the committer tells it
        bool Failed;
    };
    const Case cases[] = {
        {"committed", true, false},
        // Another write came first, or the commit failed: the step is taken again from what is
        // stored, and stored this time through the thread's own storage.
        {"lost a race", false, false},
        {"failed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string token = invite();
        // Declared before the site and the server, because the committer points back to it and it
        // has to outlive both.
        HeldWrites held;
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = 1;
        options.TimeoutSeconds = 1;
        const auto site = siteExchange(held.committer());
        auto server = std::make_unique<HttpServer>(*site, *site, options);
        const std::string body = "action=start&at=about";
        RawClient answering(server->port());
        answering.send("POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
        // The checks below need the write to have reached the committer, or an unanswered request
        // would prove nothing.
        while (held.count() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The one thread serves another request meanwhile; the answer is not sent before its commit.
        const std::string other =
            exchange(server->port(), "GET /static/kordinel.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(other.substr(0, 15), "HTTP/1.1 200 OK");
        // Longer than the connection's timeout of silence: a slow flush does not drop the answer.
        EXPECT_EQ(answering.receive(2500), "");
        EXPECT_FALSE(stored(token).Started);

        // The test calls done itself instead of using release, which has no way to report a failed
        // commit.
        auto [write, done] = std::move(held.Writes.front());
        EXPECT_TRUE(write.Started);
        // A write reported as stored has to be in the storage first. In the other two cases
        // nothing is stored here, so the server has to do it when it takes the step again.
        if (c.Stored)
            ASSERT_TRUE(m_storage->update(write));
        done(c.Stored, c.Failed ? std::make_exception_ptr(StorageError("диск")) : nullptr);
        const std::string posted = answering.receive();
        EXPECT_EQ(posted.substr(0, 12), "HTTP/1.1 303");
        EXPECT_TRUE(stored(token).Started);
        // The revision is exactly one above the one the write was made from, so the step was
        // stored once, even where it was taken twice.
        EXPECT_EQ(stored(token).Revision, write.Revision + 1);
        server.reset();
    }
}
