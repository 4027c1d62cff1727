/*
 * Sends raw HTTP requests for the practitioner's summary.csv over loopback and compares what
 * arrives with the file built whole in memory from the same database. The server's storages are
 * wrapped so that one shared Walks object can repeat rows, throw after a chosen count and tell how
 * many walks are still alive. A test sets those fields, starts the server, and unpacks the chunked
 * answer by hand. The fields are atomic because server threads use them while the test's thread
 * reads and changes them.
 */
#include "ForwardingStorage.h"
#include "HttpServer.h"
#include "PractitionerReports.h"
#include "RawClient.h"
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// How the server's storages give the finished respondents: each stored one `Repeat` times in a
// row, so that a few make a long file, and a fault after `FailAfter` of them; with the walks
// alive and the respondents given counted.
struct Walks {
    std::atomic<int> Repeat = 1;
    // A walk counts from 0 upwards, so -1 is never reached and no fault is thrown; 0 throws on the
    // very first call.
    std::atomic<int> FailAfter = -1;
    std::atomic<int> Alive = 0;
    std::atomic<int> Given = 0;
};

class WalkedStorage : public ForwardingStorage {
public:
    // The base is initialized before the members, so `*inner` is taken while `inner` still owns
    // the storage. The move then changes only the owner, not the storage's address.
    WalkedStorage(std::unique_ptr<Storage> inner, Walks& walks)
        : ForwardingStorage(*inner)
        , m_owned(std::move(inner))
        , m_walks(walks)
    {
    }

    // Wraps the inner storage's walk: with Repeat 2 and respondents A and B it gives A, A, B, B
    // and then nullopt.
    std::function<std::optional<Respondent>()> finished() override
    {
        struct Walk {
            Walk(Walks& of, std::function<std::optional<Respondent>()> next)
                : Of(of)
                , Next(std::move(next))
            {
                ++Of.Alive;
            }
            ~Walk() { --Of.Alive; }
            // A copy would lower Alive on its end without having raised it.
            Walk(const Walk&) = delete;
            Walk& operator=(const Walk&) = delete;

            Walks& Of;
            std::function<std::optional<Respondent>()> Next;
            std::optional<Respondent> Current;
            int Left = 0;
            int Given = 0;
        };
        // std::function needs a copyable callable, so the state is shared: copies go on from one
        // position, and Alive falls when the last of them is destroyed.
        return [walk = std::make_shared<Walk>(m_walks, inner().finished())]() -> std::optional<Respondent> {
            // Compares this walk's own count, not the shared total, so every request fails at the
            // same row: 300 gives 300 rows and throws on the next call.
            if (walk->Given == walk->Of.FailAfter)
                throw StorageError("нет связи с базой данных", StorageFault::Unreachable);
            // Repeat is read again for each respondent. At the end Left stays above zero, since
            // the return below comes before the decrement, so further calls give nullopt without
            // asking the inner walk again.
            if (walk->Left == 0) {
                walk->Current = walk->Next();
                walk->Left = walk->Of.Repeat;
            }
            if (!walk->Current)
                return std::nullopt;
            --walk->Left;
            ++walk->Given;
            ++walk->Of.Given;
            return walk->Current;
        };
    }

private:
    std::unique_ptr<Storage> m_owned;
    Walks& m_walks;
};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// One answer read from the front of `bytes`: its head, and its body taken out of its chunks.
struct Answer {
    std::string Head;
    std::string Body;
    bool Whole = false; // the body ended with its last chunk
};

// Moves `bytes` past what it has read, so a second call reads the next answer on the same
// connection. If the bytes run out it returns the body gathered so far, with Whole false.
Answer answerOf(std::string_view& bytes, bool withBody = true)
{
    Answer answer;
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return answer;
    // Keeps the last header's line end, so a search for a header with "\r\n" on both sides finds
    // the last one too.
    answer.Head = std::string(bytes.substr(0, end + 2));
    bytes.remove_prefix(end + 4);
    if (!withBody) {
        answer.Whole = true;
        return answer;
    }
    EXPECT_TRUE(contains(answer.Head, "\r\nTransfer-Encoding: chunked\r\n")) << answer.Head;
    for (;;) {
        const std::size_t line = bytes.find("\r\n");
        if (line == std::string_view::npos)
            return answer;
        // The size is hexadecimal: "1f4" is 500 bytes. strtoul needs a terminated string, hence
        // the copy of the line.
        const std::size_t size = std::strtoul(std::string(bytes.substr(0, line)).c_str(), nullptr, 16);
        // A chunk is its size line, the data and a line end after each. One that is not all there
        // adds nothing to Body.
        if (bytes.size() < line + 2 + size + 2)
            return answer;
        answer.Body += bytes.substr(line + 2, size);
        bytes.remove_prefix(line + 2 + size + 2);
        if (size == 0) {
            answer.Whole = true;
            return answer;
        }
    }
}

} // namespace

// The practitioner's summary.csv through a real socket, read from the storage while it is sent.
class StreamedSummary : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        const std::string session = Token::generate();
        // The storage gets only the token's hash; the cookie carries the token itself. The session
        // lasts an hour.
        m_storage->addSession({Token::hash(session), Token::generate(), std::time(nullptr) + 3600});
        m_cookie = "Cookie: kordinel-session=" + session + "\r\n";
        // A semicolon, quotes, a leading equals sign and a repeated name: text that could upset a
        // CSV row or make two respondents look like one.
        for (const char* name : {"Иванов", "Петров; \"Пётр\"", "=1+2", "Иванов"})
            finish(name);
    }
    // Stops the server while the exchange and the walks it uses still exist.
    void TearDown() override { m_server.reset(); }

    void finish(const std::string& name)
    {
        Respondent r;
        r.Id = m_storage->add(Token::hash(Token::generate()), name, m_now);
        r.TokenHash = m_storage->findById(r.Id)->TokenHash;
        r.Name = name;
        r.CreatedAt = m_now;
        r.Started = true;
        // Answers differ from one respondent to another, so swapped rows would show: for id 1, k =
        // 1 gives 8 % 3 = 2, so 0, and k = 2 gives 15 % 3 = 0, so 1.
        for (int k = 1; k <= QuestionCount; ++k)
            r.Answers[k] = (k * 7 + int(r.Id)) % 3 == 0 ? 1 : 0;
        r.CurQuestion = QuestionCount;
        r.MaxQuestion = QuestionCount + 1;
        r.CurBlock = BlockCount;
        r.FinishedAt = m_now + r.Id;
        r.FinishedDate = "2025-12-15";
        ASSERT_TRUE(m_storage->update(r));
    }

    void start()
    {
        HttpServer::Options options;
        // Port 0 lets the system choose a free port; the tests ask the server for it with port().
        options.Port = 0;
        options.Threads = 2;
        options.TimeoutSeconds = 2;
        const std::filesystem::path db = dbPath();
        // The old server holds references to the old exchange, so it must go before the exchange
        // is replaced.
        m_server.reset();
        m_exchange = std::make_unique<SiteExchange>(routes(), [db, this] {
            return std::make_unique<WalkedStorage>(std::make_unique<SqliteStorage>(db), m_walks);
        });
        m_server = std::make_unique<HttpServer>(*m_exchange, *m_exchange, options);
    }

    // The file as it is made whole, from the same respondents.
    std::string wholeFile(int repeat)
    {
        // A Walks of its own keeps this reading out of the server's counts and free of its
        // FailAfter.
        Walks walks;
        walks.Repeat = repeat;
        WalkedStorage storage(std::make_unique<SqliteStorage>(dbPath()), walks);
        return reportBatchSummaryText(shippedSite().Content, finishedReportRows(storage));
    }

    std::string request(const std::string& method, const char* connection = "close") const
    {
        return method + " /admin/summary.csv HTTP/1.1\r\nHost: x\r\n" + m_cookie + "Connection: " + connection +
               "\r\n\r\n";
    }

    // Waits until every walk of the storage has been let go.
    bool walksFreed()
    {
        // The client may see the end before the server's thread drops its walk, so this polls for
        // up to 1000 times 10 ms, about ten seconds.
        for (int i = 0; i < 1000 && m_walks.Alive > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_walks.Alive == 0;
    }

    std::string m_cookie;
    Walks m_walks;
    std::unique_ptr<SiteExchange> m_exchange;
    std::unique_ptr<HttpServer> m_server;
};

TEST_F(StreamedSummary, IsTheWholeFileByteForByteAndTheConnectionGoesOn)
{
    struct Case {
        const char* Name;
        int Repeat;
    };
    // A few rows fit in one chunk; many take a few hundred.
    for (const Case c : {Case{"a few", 1}, Case{"many", 500}}) {
        SCOPED_TRACE(c.Name);
        m_walks.Repeat = c.Repeat;
        const std::string whole = wholeFile(c.Repeat);
        start();
        RawClient client(m_server->port());
        // Both requests go out at once. The first keeps the connection open for the second, and
        // the second closes it.
        client.send(request("GET", "keep-alive") + request("HEAD"));
        const std::string received = client.receive();
        std::string_view bytes = received;
        const Answer got = answerOf(bytes);
        EXPECT_EQ(got.Head.substr(0, 15), "HTTP/1.1 200 OK");
        EXPECT_TRUE(got.Whole);
        EXPECT_EQ(got.Body.size(), whole.size());
        EXPECT_TRUE(got.Body == whole);
        for (const char* header : {"Content-Type: text/csv; charset=utf-8",
                                   "Content-Disposition: attachment; filename=\"summary.csv\"; "
                                   "filename*=UTF-8''summary.csv",
                                   "Cache-Control: no-store", "X-Frame-Options: DENY",
                                   "Content-Security-Policy: default-src 'self'; frame-ancestors 'none'"}) {
            EXPECT_TRUE(contains(got.Head, std::string("\r\n") + header)) << header << "\n" << got.Head;
        }
        // HEAD on the same connection: the same headers, without a body or its framing.
        const Answer head = answerOf(bytes, false);
        EXPECT_EQ(head.Head.substr(0, 15), "HTTP/1.1 200 OK");
        EXPECT_TRUE(contains(head.Head, "\r\nContent-Disposition: attachment;"));
        EXPECT_TRUE(contains(head.Head, "\r\nX-Frame-Options: DENY\r\n"));
        EXPECT_FALSE(contains(head.Head, "Transfer-Encoding"));
        EXPECT_FALSE(contains(head.Head, "Content-Length"));
        // Anything sent as a body after the HEAD answer would be left over here.
        EXPECT_EQ(bytes, "");
        EXPECT_TRUE(client.closed());
        EXPECT_TRUE(walksFreed());
        m_server.reset();
    }
}

TEST_F(StreamedSummary, AClientThatGoesAwayMidStreamFreesItAndOthersAreServed)
{
    // Four respondents 5000 times each make 20,000 rows.
    m_walks.Repeat = 5000;
    start();
    {
        // A client with a small window, that reads the head and about a chunk, then goes.
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const int window = 4096;
        // Set before connecting, because the window is agreed from it then. A small one keeps the
        // server from handing the whole file to the socket's buffers at once.
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_server->port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const std::string asked = request("GET");
        ASSERT_EQ(::send(fd, asked.data(), asked.size(), MSG_NOSIGNAL), ssize_t(asked.size()));
        std::string first;
        char buffer[4096];
        // The first test guards the second: without a blank line find gives npos, and adding 8000
        // would wrap round.
        while (!contains(first, "\r\n\r\n") || first.size() < first.find("\r\n\r\n") + 8000) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            ASSERT_GT(n, 0);
            first.append(buffer, std::size_t(n));
        }
        close(fd);
        EXPECT_EQ(first.substr(0, 15), "HTTP/1.1 200 OK");
    }
    EXPECT_TRUE(walksFreed());
    // Stopped well before its end: the rest of 20,000 rows was never read.
    EXPECT_LT(m_walks.Given, 20000);

    // The abandoned walk is gone by now, so this changes only the next request.
    m_walks.Repeat = 1;
    RawClient next(m_server->port());
    next.send(request("GET"));
    const std::string received = next.receive();
    std::string_view bytes = received;
    const Answer got = answerOf(bytes);
    EXPECT_TRUE(got.Whole);
    EXPECT_TRUE(got.Body == wholeFile(1));
}

TEST_F(StreamedSummary, AStorageFaultEndsTheConnectionWithoutTheLastChunk)
{
    m_walks.Repeat = 200;
    start();
    struct Case {
        const char* Name;
        int FailAfter;
        const char* Status;
    };
    // At once, the fault is told with the error page; later, the file is cut off unmistakably.
    for (const Case c : {Case{"at once", 0, "HTTP/1.1 503"}, Case{"mid-stream", 300, "HTTP/1.1 200"}}) {
        SCOPED_TRACE(c.Name);
        // The server keeps running between the cases; each walk reads the new value at its next
        // call. Of 800 rows, 300 end halfway through the second respondent's 200.
        m_walks.FailAfter = c.FailAfter;
        RawClient client(m_server->port());
        client.send(request("GET"));
        const std::string received = client.receive();
        EXPECT_EQ(received.substr(0, 12), c.Status);
        if (c.FailAfter == 0)
            continue;
        EXPECT_TRUE(client.closed() || client.reset());
        std::string_view bytes = received;
        const Answer got = answerOf(bytes);
        EXPECT_FALSE(got.Whole);
        // What did arrive must be the true beginning of the file, without an error text mixed in.
        EXPECT_EQ(wholeFile(200).substr(0, got.Body.size()), got.Body);
        EXPECT_LT(got.Body.size(), wholeFile(200).size());
    }
    EXPECT_TRUE(walksFreed());
    // The same server, with the fault lifted, must send a whole file again.
    m_walks.FailAfter = -1;
    RawClient after(m_server->port());
    after.send(request("GET"));
    std::string received = after.receive();
    std::string_view bytes = received;
    EXPECT_TRUE(answerOf(bytes).Whole);
}
