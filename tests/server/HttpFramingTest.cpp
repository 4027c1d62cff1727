#include "HttpServer.h"
#include "RawClient.h"
#include "ServerFixture.h"

#include <chrono>

namespace {

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

class HttpFramingTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = 1;
        options.TimeoutSeconds = 5;
        m_exchange = siteExchange();
        m_server = std::make_unique<HttpServer>(*m_exchange, *m_exchange, options);
    }
    void TearDown() override { m_server.reset(); }

    std::unique_ptr<SiteExchange> m_exchange;
    std::unique_ptr<HttpServer> m_server;
};

// A request whose length could be read two ways is refused, and nothing after its headers is read
// as another request (what an attacker hides there for a proxy in front to pass on); a transfer
// coding the server cannot read is refused at once instead of waiting for a body it cannot find
// the end of; so are an HTTP/1.1 request without its one Host and a header line that is no header.
TEST_F(HttpFramingTest, AmbiguousOrMalformedRequestsAreRefusedAndTheConnectionClosed)
{
    const std::string token = invite();
    const std::string hidden = "GET /static/keys.js HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post = "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* Name;
        std::string Request;
        const char* Status; // of the one answer
    };
    const Case cases[] = {
        {"Content-Length with Transfer-Encoding",
         post + "Content-Length: " + std::to_string(5 + hidden.size()) + "\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden,
         "400"},
        {"Transfer-Encoding with Content-Length",
         post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n" + hidden, "400"},
        {"two different lengths", post + "Content-Length: 0\r\nContent-Length: " + std::to_string(hidden.size()) +
                                      "\r\n\r\n" + hidden,
         "400"},
        {"an unknown transfer coding", post + "Transfer-Encoding: xchunked\r\n\r\n0\r\n\r\n" + hidden, "501"},
        {"a coding before chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "501"},
        {"chunked twice", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "501"},
        {"a coding in HTTP/1.0", "POST /t/" + token + " HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "400"},
        {"HTTP/1.1 without Host", "GET /t/" + token + " HTTP/1.1\r\n\r\n" + hidden, "400"},
        {"two Hosts", "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n" + hidden, "400"},
        {"a space in a header's name", "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nBad Name: v\r\n\r\n" + hidden, "400"},
        {"a space before the colon", "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nAccept : */*\r\n\r\n" + hidden, "400"},
        {"a control character in a name", "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nA\x01: v\r\n\r\n" + hidden, "400"},
        {"a folded line that hides a length",
         post + "X-Note: y\r\n Content-Length: 3\r\n\r\nabc" + hidden, "400"},
        {"a header line without a colon", "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nNoColon\r\n\r\n" + hidden, "400"},
        {"a length that is no number", post + "Content-Length: 3x\r\n\r\nabc" + hidden, "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RawClient client(m_server->port());
        const auto began = std::chrono::steady_clock::now();
        client.send(c.Request);
        const std::string answer = client.receive(3000);
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.Status) << answer.substr(0, 200);
        EXPECT_EQ(count(answer, "HTTP/1.1 200"), 0u) << "what followed the headers was answered too";
        EXPECT_TRUE(client.closed()) << "the connection was left open";
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    }
    EXPECT_FALSE(stored(token).Started);
}

// What is refused above is told from what is sound: requests in turn on one connection, a length
// said twice alike, chunks, HTTP/1.0 without Host, header names with every character a name may
// have.
TEST_F(HttpFramingTest, SoundRequestsAreAnsweredOnOneConnection)
{
    const std::string token = invite();
    const std::string body = "action=start&at=about";
    const std::string requests =
        "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nX-Custom_Name.1~!#$%&'*+-^`|: v\r\n\r\n"
        "POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body +
        "POST /static/kordinel.css HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
        "GET /static/kordinel.css HTTP/1.0\r\n\r\n";
    RawClient client(m_server->port());
    client.send(requests);
    const std::string answers = client.receive(5000);
    EXPECT_EQ(count(answers, "HTTP/1.1 200 OK"), 2u) << answers.substr(0, 300);
    EXPECT_EQ(count(answers, "HTTP/1.1 303 "), 1u);
    EXPECT_EQ(count(answers, "HTTP/1.1 405 "), 1u);
    EXPECT_TRUE(stored(token).Started);
}
