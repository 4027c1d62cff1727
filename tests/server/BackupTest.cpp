/*
 * Runs the server program's backup command as a child process on databases in a temporary folder
 * and judges it by its exit status, its error output and the files it leaves. One test keeps a
 * writer thread busy through its own connection during the copy and then compares the copy with
 * what had been acknowledged beforehand. The other goes through commands that must be refused,
 * checking after each that the folder is unchanged, and ends with a replacement that must succeed.
 */
#include "SecretToken.h"
#include "SqliteStorage.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

ProgramRun backup(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In a build with AddressSanitizer a leak found at exit would change the exit status, which
    // the tests compare exactly, so leak detection is turned off for the child.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KORDINEL_BUILD_DIR") + "/kordinel-server", QStringList{"backup"} + arguments);
    process.waitForFinished(120000);
    ProgramRun run;
    // The exit code means something only after a normal exit; a crash becomes -1, which no test
    // expects.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The answers a respondent holds at a revision: each revision writes its own pattern, so a row
// whose answers do not match its revision was torn.
TAnswers answersAt(std::int64_t revision)
{
    TAnswers answers{};
    // Answer k takes bit (k - 1) % 31 of the revision: for revision 5, binary 101, answers 1 and 3
    // are 1 and answer 2 is 0. Answer 1 flips at each step, so answers of one revision never pass
    // for those of the next.
    for (int k = 1; k <= QuestionCount; ++k)
        answers[k] = (revision >> ((k - 1) % 31)) & 1;
    return answers;
}

std::string integrityOf(const fs::path& file)
{
    std::string verdict;
    {
        // The inner block ends the life of the connection and its query before removeDatabase,
        // which Qt requires; otherwise the connection would still count as in use. The name keeps
        // it apart from the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
        db.setDatabaseName(q(file));
        if (db.open()) {
            QSqlQuery check(db);
            // SQLite answers with the single row "ok" for a sound file and with descriptions of
            // the damage otherwise, so the first row is enough.
            verdict = check.exec("PRAGMA integrity_check") && check.next() ? check.value(0).toString().toStdString()
                                                                            : "no answer";
        } else {
            verdict = "does not open";
        }
    }
    QSqlDatabase::removeDatabase("integrity");
    return verdict;
}

} // namespace

// Gives each test a temporary folder of its own, removed with the fixture. A failed assertion in
// SetUp keeps the test body from running without a folder.
class Backup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    fs::path path(const char* name) const { return fs::path(m_dir.path().toStdString()) / name; }
    std::set<std::string> names() const { return filesIn(m_dir.path().toStdString()); }

    QTemporaryDir m_dir;
};

// The server's writes go on through their own connection while the copy is taken, as the
// service's would; the copy holds every write acknowledged before the command started.
TEST_F(Backup, HoldsEveryAnswerAcknowledgedBeforeItStartedWhileAnswersGoOn)
{
    constexpr int respondents = 40;
    constexpr int padding = 3000; // rows enough that the copy takes a while
    std::vector<std::string> tokens;
    {
        // This block closes the storage before the writer opens its own connection to the same
        // file.
        SqliteStorage storage(path("k.db"));
        std::vector<std::string> hashes;
        for (int i = 0; i < respondents; ++i) {
            tokens.push_back(SecretToken::generate());
            hashes.push_back(SecretToken::hash(tokens.back()));
        }
        storage.addAll(hashes, "Иванов", 1700000000);
        std::vector<std::string> more;
        for (int i = 0; i < padding; ++i)
            more.push_back(SecretToken::hash(SecretToken::generate()));
        storage.addAll(more, "", 1700000000);
    }

    // Guards acknowledged. The count of writes goes up under the same lock, so the two can be read
    // together as one consistent state.
    std::mutex lock;
    std::vector<std::int64_t> acknowledged(respondents, 0); // the revision each write returned with
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::string writerError;
    std::thread writer([&] {
        // An exception that left the thread function would end the whole test program, so it is
        // kept as text and checked after the join.
        try {
            SqliteStorage storage(path("k.db"));
            std::vector<Respondent> current;
            for (const std::string& token : tokens)
                current.push_back(*storage.findByTokenHash(SecretToken::hash(token)));
            for (int n = 0; !stop; ++n) {
                Respondent& r = current[n % respondents];
                // The answers are those of the next revision, since a successful update raises the
                // stored revision by one; the local number follows only after that success.
                r.Answers = answersAt(r.Revision + 1);
                r.Started = true;
                if (!storage.update(r))
                    throw StorageError("a write was refused");
                ++r.Revision;
                std::lock_guard guard(lock);
                // Recorded only once update has returned, so this number never runs ahead of the
                // database and the copy is not asked for a write that was still under way.
                acknowledged[n % respondents] = r.Revision;
                ++writes;
            }
        } catch (const std::exception& error) {
            writerError = error.what();
        }
    });
    // After 200 writes each of the 40 respondents has been written five times, so the copy starts
    // from rows with real revisions. A writer that fails ends the wait too.
    while (writes < 200 && writerError.empty())
        std::this_thread::yield();
    std::vector<std::int64_t> before;
    int writesBefore = 0;
    {
        std::lock_guard guard(lock);
        // Taken before the command starts: these revisions are the least that the copy must hold.
        before = acknowledged;
        writesBefore = writes;
    }
    const ProgramRun run = backup({"--db", q(path("k.db")), "--to", q(path("copy.db"))});
    stop = true;
    // No ASSERT may come between the thread's start and this join: it would return from the test
    // and destroy a running thread, which ends the program. The join also closes the writer's
    // connection, so that SQLite's side files are gone when the folder is listed.
    writer.join();
    ASSERT_EQ(writerError, "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(writes.load(), writesBefore) << "no answer was written while the copy was taken";
    EXPECT_EQ(names(), (std::set<std::string>{"copy.db", "k.db"}));

    EXPECT_EQ(integrityOf(path("copy.db")), "ok");
    SqliteStorage copy(path("copy.db"), DatabaseCreation::Refused);
    for (int i = 0; i < respondents; ++i) {
        SCOPED_TRACE("respondent " + std::to_string(i));
        const std::optional<Respondent> r = copy.findByTokenHash(SecretToken::hash(tokens[i]));
        ASSERT_TRUE(r);
        // Writes that land after the snapshot may be in the copy as well: with 5 acknowledged,
        // revision 7 is fine, provided that the answers are those of 7.
        EXPECT_GE(r->Revision, before[i]);
        EXPECT_EQ(r->Answers, answersAt(r->Revision));
    }
}

// A refused or failed copy leaves the folder as it was: no file replaced, nothing half-written.
TEST_F(Backup, RefusesWhatItMustNotWriteAndLeavesNothingBehind)
{
    {
        SqliteStorage storage(path("k.db"));
        storage.add(SecretToken::hash(SecretToken::generate()), "Петров", 1700000000);
    }
    // Plain text that serves twice: as an existing file that must not be overwritten and as a
    // source that is no database.
    writeFile(path("taken.db"), "keep me");
    const std::string db = readFile(path("k.db"));
    struct Case {
        std::string name;
        QStringList arguments;
        int status;
        std::string message;
    };
    const QString k = q(path("k.db"));
    // Status 1 is for copies refused or failed over the files involved, status 2 for a command
    // line that cannot be carried out. The database itself is refused even with --replace, and so
    // is its journal name, although no such file exists at that point.
    const Case cases[] = {
        {"an existing file", {"--db", k, "--to", q(path("taken.db"))}, 1, "уже есть"},
        {"the database itself", {"--db", k, "--to", q(path("k.db")), "--replace"}, 1, "на саму базу"},
        {"its journal", {"--db", k, "--to", q(path("k.db-wal"))}, 1, "на саму базу"},
        {"a missing database", {"--db", q(path("none.db")), "--to", q(path("c.db"))}, 1, "нет файла базы данных"},
        {"no database at all", {"--db", q(path("taken.db")), "--to", q(path("c.db"))}, 1, "база данных: копия"},
        {"a missing folder", {"--db", k, "--to", q(path("no/c.db"))}, 1, "не удалось создать копию в папке"},
        {"PostgreSQL", {"--db", "postgresql://kordinel@localhost/kordinel", "--to", q(path("c.db"))}, 2, "pg_dump"},
        {"no --to", {"--db", k}, 2, "не указан --to"},
        {"no --db", {"--to", q(path("c.db"))}, 2, "не указан --db"},
        {"an extra argument", {"--db", k, "--to", q(path("c.db")), "more"}, 2, "лишний аргумент «more»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = backup(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The exact listing catches a partial copy or a temporary file under any name. As the
        // folder is checked after each case, the next one starts from the same state.
        EXPECT_EQ(names(), (std::set<std::string>{"k.db", "taken.db"}));
        EXPECT_EQ(readFile(path("taken.db")), "keep me");
        EXPECT_EQ(readFile(path("k.db")), db);
    }

    // The same target as in the first case, now accepted because of --replace.
    const ProgramRun replaced = backup({"--db", k, "--to", q(path("taken.db")), "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(integrityOf(path("taken.db")), "ok");
    // Opening the result as a storage and querying it shows that the text was replaced by a usable
    // database; its one respondent has not finished.
    EXPECT_EQ(SqliteStorage(path("taken.db"), DatabaseCreation::Refused).finishedCount(), 0);
}
