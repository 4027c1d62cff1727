/*
 * Checks what an operator gets to read when the server cannot listen or cannot write to its
 * database. Two tests start the kordinel-server program through runServer and examine its exit
 * status and standard error. A third runs the server inside the test process, puts FailingStorage
 * between the site and a working SQLite file, and compares the answer to a raw HTTP request with
 * the captured log. The last needs neither server nor database: it hands driver errors to
 * storageFaultOf and checks which StorageFault comes back.
 */
#include "ForwardingStorage.h"
#include "HttpServer.h"
#include "RawClient.h"
#include "ReportToolError.h"
#include "ServerFixture.h"
#include "StorageFaults.h"

#include <QProcess>
#include <QSqlError>

#include <unistd.h>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct ProgramRun {
    int Status = -1;
    std::string Err;
};

// kordinel-server as an operator runs it; `as` is put before it (a user to run as).
ProgramRun runServer(const QStringList& arguments, const QStringList& as = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LeakSanitizer is switched off in the child, since its report would add lines to standard
    // error and could change the exit status, and the tests check both.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    const QString server = qEnvironmentVariable("KORDINEL_BUILD_DIR") + "/kordinel-server";
    // With `as` set, its first word becomes the program to start; its other words, the server's
    // path and the arguments follow in that order.
    if (as.isEmpty())
        process.start(server, arguments);
    else
        process.start(as.front(), as.mid(1) + QStringList{server} + arguments);
    // A server that managed to listen would go on running, so the wait ends after 60 seconds at
    // the latest.
    process.waitForFinished(60000);
    ProgramRun run;
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

// A database whose writes fail as the system made them fail.
class FailingStorage : public ForwardingStorage {
public:
    // The base class is initialised before m_owned, so *inner is read while the pointer still
    // holds the storage. Moving the pointer does not move the object, and the reference handed to
    // the base stays valid.
    FailingStorage(std::unique_ptr<Storage> inner, StorageFault fault)
        : ForwardingStorage(*inner)
        , m_owned(std::move(inner))
        , m_fault(fault)
    {
    }
    // Throws instead of returning false, because false means a lost race, which SiteExchange
    // answers by taking the step again.
    bool update(const Respondent&) override { throw StorageError("база данных: запись: отказ", m_fault); }

private:
    std::unique_ptr<Storage> m_owned;
    StorageFault m_fault;
};

} // namespace

class ServerOperatorTest : public ServerFixture {};

// Each mistake of where to listen is told in one line that names its cause, with status 1.
TEST_F(ServerOperatorTest, AFailureToListenNamesItsCause)
{
    HttpServer::Options options;
    // Port 0 lets the system choose a free port. `taken` holds it until the test ends, so the
    // first case finds it in use.
    options.Port = 0;
    const std::filesystem::path db = dbPath();
    const auto site = siteExchange();
    const HttpServer taken(*site, *site, options);
    const std::string port = std::to_string(taken.port());

    struct Case {
        const char* Name;
        std::string Listen;
        std::string Cause;
    };
    // The second case uses an address from a block reserved for documentation and the third a name
    // under a domain reserved not to resolve, so neither should depend on the machine's network.
    const Case cases[] = {
        {"the port taken", "127.0.0.1:" + port, "адрес 127.0.0.1:" + port + " уже занят"},
        {"an address this machine does not have", "192.0.2.1:8080", "адреса 192.0.2.1 нет на этой машине"},
        {"no such name", "no-such-host.invalid:8080", "адрес «no-such-host.invalid» не найден"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = runServer({"serve", "--db", QString::fromStdString(db.string()), "--listen",
                                          QString::fromStdString(c.Listen)});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err.rfind("kordinel-server: " + c.Cause, 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_FALSE(contains(run.Err, "внутренняя ошибка")) << run.Err;
    }
}

TEST_F(ServerOperatorTest, AnOrdinaryUserIsToldThatPort80NeedsTheRight)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server is run as another user, which needs root";
    // QTemporaryDir opens its directory to the owner alone, so access is widened for the user
    // nobody, who must create a database there. That database is a separate file because the
    // fixture's k.db belongs to root.
    std::filesystem::permissions(m_dir.path().toStdString(), std::filesystem::perms::all);
    const std::filesystem::path db = dbPath().parent_path() / "nobody.db";
    const ProgramRun run =
        runServer({"serve", "--db", QString::fromStdString(db.string()), "--listen", "127.0.0.1:80"},
                  {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--inh-caps=-all"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(contains(run.Err, "kordinel-server: нет прав слушать порт 80")) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

// A 503's log line says what failed, so that a full disk, a read-only file and a database down are
// told apart; it names no token.
TEST_F(ServerOperatorTest, A503TellsItsCauseInTheLog)
{
    struct Case {
        const char* Name;
        StorageFault Fault;
        const char* Cause;
    };
    const Case cases[] = {
        {"disk full", StorageFault::DiskFull, "(на диске базы данных нет свободного места)"},
        {"read-only", StorageFault::ReadOnly, "(база данных недоступна для записи)"},
        {"database down", StorageFault::Unreachable, "(нет связи с базой данных)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string token = invite("Иванов");
        HttpServer::Options options;
        options.Port = 0;
        options.Threads = 1;
        const std::filesystem::path db = dbPath();
        // Each storage made here opens the same file as the fixture, so the invited respondent can
        // be found and the request fails at the write.
        SiteExchange site(routes(), [db, &c] {
            return std::make_unique<FailingStorage>(std::make_unique<SqliteStorage>(db), c.Fault);
        });
        auto server = std::make_unique<HttpServer>(site, site, options);
        testing::internal::CaptureStderr();
        const std::string body = "action=start&at=about";
        RawClient client(server->port());
        client.send("POST /t/" + token + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::string answer = client.receive();
        // The server is destroyed before the capture is read, so that whatever it logs up to its
        // end is included.
        server.reset();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 503");
        EXPECT_TRUE(contains(answer, "\r\nRetry-After: "));
        EXPECT_TRUE(contains(answer, "<link rel=\"stylesheet\" href=\"../static/kordinel.css\">"));
        EXPECT_TRUE(contains(log, "kordinel-server: POST /t/* 503 ")) << log;
        EXPECT_TRUE(contains(log, c.Cause)) << log;
        EXPECT_FALSE(contains(log, token.substr(0, 10)));
        EXPECT_FALSE(contains(log, "Иванов"));
    }
}

TEST(StorageFaultsTest, TheDriversErrorTellsWhatFailed)
{
    struct Case {
        const char* Name;
        const char* Driver;
        const char* Code;
        QSqlError::ErrorType Type;
        StorageFault Fault;
    };
    // SQLite's extended codes keep the primary code in the low byte: 1032 is 4 * 256 + 8, so it
    // counts as 8, read-only, and 778 is 3 * 256 + 10, an I/O error. PostgreSQL's codes are
    // five-character strings that may hold letters. With no server there is no code at all, and
    // the error type has to decide.
    const Case cases[] = {
        {"SQLite: full", "QSQLITE", "13", QSqlError::StatementError, StorageFault::DiskFull},
        {"SQLite: read-only", "QSQLITE", "8", QSqlError::StatementError, StorageFault::ReadOnly},
        {"SQLite: extended read-only", "QSQLITE", "1032", QSqlError::StatementError, StorageFault::ReadOnly},
        {"SQLite: write error", "QSQLITE", "778", QSqlError::StatementError, StorageFault::DiskError},
        {"SQLite: busy", "QSQLITE", "5", QSqlError::StatementError, StorageFault::Busy},
        {"SQLite: constraint", "QSQLITE", "19", QSqlError::StatementError, StorageFault::Other},
        {"PostgreSQL: disk full", "QPSQL", "53100", QSqlError::StatementError, StorageFault::DiskFull},
        {"PostgreSQL: read-only", "QPSQL", "25006", QSqlError::StatementError, StorageFault::ReadOnly},
        {"PostgreSQL: shut down", "QPSQL", "57P01", QSqlError::StatementError, StorageFault::Unreachable},
        {"PostgreSQL: connection", "QPSQL", "08006", QSqlError::ConnectionError, StorageFault::Unreachable},
        {"PostgreSQL: no server", "QPSQL", "", QSqlError::ConnectionError, StorageFault::Unreachable},
        {"PostgreSQL: unique", "QPSQL", "23505", QSqlError::StatementError, StorageFault::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(storageFaultOf(c.Driver, QSqlError("", "", c.Type, c.Code)), c.Fault);
    }
}
