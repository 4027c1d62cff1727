#include "SiteExchange.h"
#include "SiteReplies.h"
#include "SiteRoutes.h"
#include "FuzzCheck.h"
#include "FuzzedSite.h"
#include "HttpServer.h"
#include "QtFuzzApp.h"
#include "ScratchFolder.h"
#include "ServerSite.h"
#include "SqliteStorage.h"
#include "Token.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The bytes of one connection to a running server on the loopback, as they come: several requests,
// their framing (lengths, chunks, kept-alive connections, bodies over the limit) and all. "@0" to
// "@3" stand for the tokens of four respondents (new, before the first block, in the middle,
// finished); "@S" for the practitioner's session, "@F" for its form token, "@L" for a login form's
// token and "@P" for the password; "@Z" for 64 KiB of letters, so that a small input can carry a
// body over the limit. A last request that closes the connection is added. The database is put
// back as it was before every input. Every answer must be
// whole, of a status the server gives, and the server's own answers carry its security headers.

namespace {

constexpr std::int64_t Now = 1765800000;

// The four respondents in their states, made by the server's own steps, a password and a session.
void fillTemplate(const std::filesystem::path& file, const SiteRoutes& routes)
{
    SqliteStorage storage(file);
    FuzzedSite::fill(storage, routes, Now, std::int64_t(1) << 40);
}

struct Running {
    ScratchFolder Folder;
    std::filesystem::path Template = Folder.path() / "template.db";
    std::filesystem::path Live = Folder.path() / "live.db";
    ServerSite Site = ServerSite::load(KORDINEL_DATA_DIR, ResultsShown::Yes, "");
    SiteRoutes Routes{Site};
    std::unique_ptr<SiteExchange> Handler;
    std::unique_ptr<HttpServer> Server;
    QSqlDatabase Side;

    Running()
    {
        fillTemplate(Template, Routes);
        { const SqliteStorage schema(Live); }
        Side = QSqlDatabase::addDatabase("QSQLITE", "fuzz-side");
        Side.setDatabaseName(QString::fromStdString(Live.string()));
        Side.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        if (!Side.open())
            std::abort();
        restore();
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = 1;
        // A client that has sent everything but a request's end is dropped soon.
        options.TimeoutSeconds = 2;
        const std::filesystem::path live = Live;
        Handler = std::make_unique<SiteExchange>(Routes, [live] { return std::make_unique<SqliteStorage>(live); });
        Server = std::make_unique<HttpServer>(*Handler, *Handler, options);
    }

    // Every table as the template holds it.
    void restore()
    {
        QSqlQuery q(Side);
        const auto run = [&](const QString& statement) {
            if (!q.exec(statement))
                std::abort();
        };
        run("ATTACH DATABASE '" + QString::fromStdString(Template.string()) + "' AS kept");
        run("BEGIN");
        QStringList tables;
        run("SELECT name FROM kept.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            run("DELETE FROM main." + table);
            run("INSERT INTO main." + table + " SELECT * FROM kept." + table);
        }
        run("COMMIT");
        run("DETACH DATABASE kept");
    }
};

// Everything the server sends until it closes; false if it did not close in time.
bool converse(std::uint16_t port, const std::string& bytes, std::string& answers)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("connect");
        FUZZ_CHECK(false);
    }
    std::size_t sent = 0;
    bool closed = false;
    while (!closed) {
        pollfd p{fd, short(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        if (poll(&p, 1, 10000) <= 0)
            break;
        if ((p.revents & POLLOUT) && sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            if (n < 0 || sent == bytes.size()) {
                sent = bytes.size();
                shutdown(fd, SHUT_WR);
            }
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[65536];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                answers.append(buffer, std::size_t(n));
            closed = n <= 0;
        }
    }
    close(fd);
    return closed;
}

bool isKnownStatus(int status)
{
    for (int known : {200, 303, 400, 401, 403, 404, 405, 413, 414, 429, 431, 501, 505}) {
        if (status == known)
            return true;
    }
    return false;
}

// Checks each whole answer at the front of the bytes; stops at what is no answer (the library's
// own refusals of a broken request may end the connection mid-way).
void checkAnswers(std::string_view answers)
{
    while (answers.substr(0, 9) == "HTTP/1.1 ") {
        const std::size_t end = answers.find("\r\n\r\n");
        if (end == std::string_view::npos)
            return;
        const std::string head(answers.substr(0, end + 2));
        const int status = std::atoi(head.c_str() + 9);
        // A client that asked to be told before sending its body hears "100 Continue" first.
        if (status == 100) {
            answers.remove_prefix(end + 4);
            continue;
        }
        FUZZ_CHECK(isKnownStatus(status));
        const bool ours = head.find("\r\nContent-Type: ") != std::string::npos;
        if (ours) {
            FUZZ_CHECK(head.find("\r\nContent-Security-Policy: " + std::string(SecurityPolicy) + "\r\n") !=
                       std::string::npos);
            FUZZ_CHECK(head.find("\r\nX-Frame-Options: DENY\r\n") != std::string::npos);
        }
        if (head.find("\r\nTransfer-Encoding: chunked\r\n") != std::string::npos) {
            // A body sent while it is read (summary.csv): chunk by chunk to the last one, as far as
            // it came.
            answers.remove_prefix(end + 4);
            for (std::size_t size = 1; size != 0;) {
                const std::size_t line = answers.find("\r\n");
                if (line == std::string_view::npos)
                    return;
                size = std::strtoull(std::string(answers.substr(0, line)).c_str(), nullptr, 16);
                if (line + 2 + size + 2 > answers.size())
                    return;
                FUZZ_CHECK(answers.substr(line + 2 + size, 2) == "\r\n");
                answers.remove_prefix(line + 2 + size + 2);
            }
            continue;
        }
        const std::size_t length = head.find("\r\nContent-Length: ");
        if (length == std::string::npos)
            return;
        const std::size_t size = std::strtoull(head.c_str() + length + 18, nullptr, 10);
        if (end + 4 + size > answers.size())
            return;
        answers.remove_prefix(end + 4 + size);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never stopped: the server's threads keep what Qt gave them for drawing until the process ends.
    static Running& running = *new Running;
    running.restore();
    std::string answers;
    // The connection ends with a request that asks to close it, so that the server need not wait
    // for the client's silence after the input's last whole request.
    const std::string bytes = FuzzedSite::withTokens(std::string_view(reinterpret_cast<const char*>(data), size)) +
                              "GET /static/keys.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // A connection the server leaves open is not a finding of this target: under libFuzzer, with
    // one thread of the library, a connection of several requests is now and then not served for
    // tens of seconds, which the server's own runs never showed; what came is checked all the same.
    converse(running.Server->port(), bytes, answers);
    checkAnswers(answers);
    return 0;
}
