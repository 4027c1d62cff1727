#include "HeldWrites.h"
#include "HttpServer.h"
#include "RawClient.h"
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string stepRequest(const std::string& token, const std::string& body, const std::string& realAddress = "")
{
    return "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
           (realAddress.empty() ? "" : "X-Real-IP: " + realAddress + "\r\n") +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

} // namespace

class HttpTurnsTest : public ServerFixture {
protected:
    std::unique_ptr<HttpServer> start(HttpServer::Options options, SiteExchange::GroupSubmit committer = {})
    {
        options.Port = 0;
        m_exchange = siteExchange(std::move(committer));
        return std::make_unique<HttpServer>(*m_exchange, *m_exchange, options);
    }

    std::unique_ptr<SiteExchange> m_exchange;
};

// A class behind one address, each browser opening connections of its own: every respondent is
// answered, and every answer stored, however many share the address.
TEST_F(HttpTurnsTest, ManyRespondentsFromOneAddressAreAllServed)
{
    constexpr int Respondents = 150;
    std::vector<std::string> tokens;
    for (int i = 0; i < Respondents; ++i)
        tokens.push_back(invite());
    HttpServer::Options options;
    options.Threads = 2;
    const auto server = start(options);
    std::atomic<int> answered = 0;
    std::vector<std::thread> browsers;
    std::atomic<bool> go = false;
    for (const std::string& token : tokens) {
        browsers.emplace_back([&, token] {
            // Each holds a connection open as a browser does, then sends its answer on another.
            RawClient idle(server->port());
            RawClient answering(server->port());
            while (!go)
                std::this_thread::yield();
            answering.send(stepRequest(token, "action=start&at=about"));
            if (answering.receive().substr(0, 12) == "HTTP/1.1 303")
                ++answered;
        });
    }
    go = true;
    for (std::thread& browser : browsers)
        browser.join();
    EXPECT_EQ(answered, Respondents);
    for (const std::string& token : tokens)
        EXPECT_TRUE(stored(token).Started);
}

// Beyond its limit, an address's requests wait for their turn (without a thread, and not refused),
// while other addresses, also those a proxy names, are served meanwhile.
TEST_F(HttpTurnsTest, AnAddressBeyondItsLimitWaitsItsTurnWhileOthersAreServed)
{
    const std::string first = invite(), second = invite(), other = invite();
    HeldWrites held;
    HttpServer::Options options;
    options.Threads = 1;
    options.PerAddressLimit = 1;
    const auto server = start(options, held.committer());

    RawClient a(server->port());
    a.send(stepRequest(first, "action=start&at=about", "203.0.113.5"));
    held.waitFor(1);
    RawClient b(server->port());
    b.send(stepRequest(second, "action=start&at=about", "203.0.113.5"));
    // Another client behind the same proxy is served while the second waits.
    RawClient c(server->port());
    c.send(stepRequest(other, "action=start&at=about", "198.51.100.9"));
    held.waitFor(2);
    held.release(1, *m_storage);
    EXPECT_EQ(c.receive().substr(0, 12), "HTTP/1.1 303");
    EXPECT_EQ(b.receive(1500), "");
    EXPECT_FALSE(b.closed());
    EXPECT_EQ(held.count(), 2u);

    held.release(0, *m_storage);
    EXPECT_EQ(a.receive().substr(0, 12), "HTTP/1.1 303");
    held.waitFor(3);
    held.release(2, *m_storage);
    EXPECT_EQ(b.receive().substr(0, 12), "HTTP/1.1 303");
    for (const std::string& token : {first, second, other})
        EXPECT_TRUE(stored(token).Started);
}

// A request that has waited its turn too long is told to come back, with when; its answer is not
// taken, so nothing is acknowledged that was not stored.
TEST_F(HttpTurnsTest, ARequestThatWaitedTooLongIsToldWhenToComeBack)
{
    const std::string first = invite(), second = invite();
    HeldWrites held;
    HttpServer::Options options;
    options.Threads = 1;
    options.PerAddressLimit = 1;
    options.TurnSeconds = 1;
    const auto server = start(options, held.committer());
    RawClient a(server->port());
    a.send(stepRequest(first, "action=start&at=about"));
    held.waitFor(1);
    testing::internal::CaptureStderr();
    RawClient b(server->port());
    b.send(stepRequest(second, "action=start&at=about"));
    const std::string busy = b.receive();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(busy.substr(0, 12), "HTTP/1.1 503") << busy.substr(0, 200);
    EXPECT_TRUE(contains(busy, "\r\nRetry-After: 5\r\n"));
    EXPECT_TRUE(contains(log, "POST /t/* 503 ")) << log;
    EXPECT_TRUE(contains(log, "очереди")) << log;
    EXPECT_FALSE(stored(second).Started);
    held.release(0, *m_storage);
    EXPECT_EQ(a.receive().substr(0, 12), "HTTP/1.1 303");
}

// Connections beyond the limit in all wait to be accepted until one closes: none is reset.
TEST_F(HttpTurnsTest, ConnectionsBeyondTheLimitWaitToBeAccepted)
{
    HttpServer::Options options;
    options.Threads = 1;
    options.ConnectionLimit = 2;
    options.TimeoutSeconds = 1;
    const auto server = start(options);
    RawClient idle1(server->port()), idle2(server->port());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawClient late(server->port());
    late.send("GET /static/kordinel.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answer = late.receive();
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_FALSE(late.reset());
}
