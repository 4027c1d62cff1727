#include "HttpServer.h"
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client socket on the loopback, closed at the end.
class Client {
public:
    explicit Client(std::uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Client() { close(m_fd); }

    void send(const std::string& bytes) { ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    // Everything until the server closes, or what came within the time.
    std::string receive(int timeoutMs = 10000)
    {
        std::string bytes;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return bytes;
            char buffer[65536];
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            m_closed = n == 0;
            if (n <= 0)
                return bytes;
            bytes.append(buffer, std::size_t(n));
        }
    }

    bool closed() const { return m_closed; }

private:
    int m_fd = -1;
    bool m_closed = false;
};

std::string exchange(std::uint16_t port, const std::string& request)
{
    Client client(port);
    client.send(request);
    return client.receive();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class HttpServerTest : public ServerFixture {
protected:
    void start(unsigned threads = 2)
    {
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = threads;
        options.TimeoutSeconds = 1;
        const std::filesystem::path db = dbPath();
        m_server = std::make_unique<HttpServer>(dispatcher(), [db] { return std::make_unique<SqliteStorage>(db); },
                                                options);
    }
    void TearDown() override { m_server.reset(); }

    std::unique_ptr<HttpServer> m_server;
};

TEST_F(HttpServerTest, AnswersThroughARealSocket)
{
    const std::string token = invite();
    start();
    const std::string page =
        exchange(m_server->port(), "GET /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(page.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_TRUE(contains(page, "Content-Security-Policy: default-src 'self'\r\n"));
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
    Client slow(m_server->port());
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
    const std::string token = form.substr(form.find(marker) + marker.size(), Token::Length);
    const std::string body = "csrf=" + token + "&password=x";
    const std::string refused =
        exchange(m_server->port(), "POST /admin/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nCookie: other=1; "
                                   "kordinel-login=" + token + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 401") << refused;
    EXPECT_EQ(m_storage->failedLogins("127.0.0.1", 0), 1);
}
