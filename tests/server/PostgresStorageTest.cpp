/*
 * Checks how PostgreSQL addresses are parsed, then runs the storage against a live cluster. Each
 * database test gets a database of its own, made and dropped over a separate administrative
 * connection and opened through openStorage. The later tests set threads and connections against
 * each other: servers migrating together, two writers on one answer, and connections cut during a
 * write. They rest on one rule, that an update lands only if the record carries the revision now
 * stored.
 */
#include "PostgresStorage.h"
#include "GroupCommit.h"
#include "ListedCases.h"
#include "OpenStorage.h"
#include "SecretToken.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cstdlib>
#include <latch>
#include <thread>
#include <unistd.h>

TEST(PostgresAddress, ReadsTheUsualFormsAndRefusesAPassword)
{
    using Address = PostgresStorage::Address;
    // The expected fields stand in the order user, host, port, database and sslmode; the port is
    // -1 when the address gives none.
    struct Case {
        std::string url;
        std::optional<Address> expected; // nullopt: refused
    };
    // Parts are percent-decoded as UTF-8, so "%D0%B1" names the database "б", while a cut-off "%4"
    // or an encoded line break is refused. A host or port may come from the query instead. Ports 0
    // and 70000 lie outside 1 to 65535.
    const Case cases[] = {
        {"postgresql://kordinel@db.example.org/answers", Address{"kordinel", "db.example.org", -1, "answers", ""}},
        {"postgresql://u@10.0.0.5:5433/k?sslmode=require", Address{"u", "10.0.0.5", 5433, "k", "require"}},
        {"postgres://u@[::1]:6543/k", Address{"u", "::1", 6543, "k", ""}},
        {"postgresql:///k", Address{"", "", -1, "k", ""}},
        {"postgresql://u@/k?host=/run/postgresql&port=5434", Address{"u", "/run/postgresql", 5434, "k", ""}},
        {"postgresql://%D0%B8%D0%B2%D0%B0%D0%BD@h/%D0%B1", Address{"иван", "h", -1, "б", ""}},
        {"postgresql://u:secret@h/k", std::nullopt},
        {"postgresql://u@h/k?password=secret", std::nullopt},
        {"postgresql://u@h/", std::nullopt},
        {"postgresql://u@h", std::nullopt},
        {"postgresql://u@h:0/k", std::nullopt},
        {"postgresql://u@h:70000/k", std::nullopt},
        {"postgresql://u@h:/k", std::nullopt},
        {"postgresql://u@h/k?sslmode=sometimes", std::nullopt},
        {"postgresql://u@h/k?options=-c%20x", std::nullopt},
        {"postgresql://u@h/k%0A", std::nullopt},
        {"postgresql://u@h/k%4", std::nullopt},
        {"postgresql://u@h/a/b", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // True for the refused rows too: isAddress tells only that the text has an address's form,
        // and parse decides whether it is acceptable.
        EXPECT_TRUE(PostgresStorage::isAddress(c.url));
        if (c.expected)
            EXPECT_EQ(PostgresStorage::parse(c.url), *c.expected);
        else
            EXPECT_THROW(PostgresStorage::parse(c.url), StorageError);
    }
    // The scheme counts only at the very beginning, so a path that contains it further on is still
    // a path.
    EXPECT_FALSE(PostgresStorage::isAddress("/var/lib/kordinel/postgresql://x"));
    EXPECT_FALSE(PostgresStorage::isAddress("kordinel.db"));
}

// A fresh database on the tests' own cluster, whose socket folder KORDINEL_TEST_POSTGRES names;
// without it the tests are skipped (ctest's server_postgres_storage entry starts a cluster).
class PostgresStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("KORDINEL_TEST_POSTGRES");
        // Skipping here leaves m_name empty, which is how TearDown knows that there is no database
        // to drop.
        if (folder == nullptr || *folder == '\0')
            GTEST_SKIP() << "KORDINEL_TEST_POSTGRES is not set";
        static std::atomic<int> made{0};
        m_folder = folder;
        // The process id keeps apart test programs running at once on one cluster, and the counter
        // keeps apart the tests within one.
        m_name = "kordinel_test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
        admin("CREATE DATABASE " + m_name);
        m_url = "postgresql:///" + m_name + "?host=" + m_folder;
        m_storage = openStorage(m_url);
    }

    void TearDown() override
    {
        // Our own connection closes first; FORCE then ends those that others may still hold, which
        // would otherwise block the drop.
        m_storage.reset();
        if (!m_name.empty())
            admin("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }

    // Runs a statement on the cluster's postgres database, as its administrator would.
    void admin(const std::string& statement, const std::string& database = "postgres")
    {
        {
            // The inner scope ends the query and the handle before removeDatabase, because Qt
            // wants no object still using a connection when its name is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "admin");
            db.setHostName(QString::fromStdString(m_folder));
            db.setDatabaseName(QString::fromStdString(database));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromStdString(statement))) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("admin");
    }

    // Returns the token, which the test must keep: the storage is given only its hash.
    std::string invite(const std::string& name = "")
    {
        const std::string token = SecretToken::generate();
        m_storage->add(SecretToken::hash(token), name, 1700000000);
        return token;
    }
    // The token must be one that is stored, since the result is dereferenced without a check.
    Respondent stored(const std::string& token) { return *m_storage->findByTokenHash(SecretToken::hash(token)); }

    std::string m_folder;
    std::string m_name;
    std::string m_url;
    std::unique_ptr<SqlStorage> m_storage;
};

TEST_F(PostgresStorageTest, KeepsRespondentsAsTheSqliteFileDoes)
{
    // The quote and the SQL in the name must come back as plain text.
    const std::string first = invite("О'Брайен; DROP TABLE respondents;--");
    const std::vector<std::int64_t> ids = m_storage->addAll({SecretToken::hash("a"), SecretToken::hash("b")}, "Группа", 1700000001);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_LT(stored(first).Id, ids[0]);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_EQ(stored(first).Name, "О'Брайен; DROP TABLE respondents;--");
    EXPECT_EQ(stored(first).TokenHash, SecretToken::hash(first)) << "the hash's bytes come back as they went";

    Respondent r = stored(first);
    r.Started = true;
    r.Answers[1] = 1;
    r.Answers[99] = 1;
    r.CurQuestion = 99;
    r.MaxQuestion = 100;
    r.CurBlock = BlockCount;
    r.FinishedAt = 1700000500;
    r.FinishedDate = "2023-11-14";
    // Read at the same revision as `r`. The update of `r` raises the stored revision, so this copy
    // is out of date when its own turn comes.
    Respondent racing = stored(first);
    EXPECT_TRUE(m_storage->update(r));
    EXPECT_FALSE(m_storage->update(racing)) << "a write over an old revision does not land";
    // The stored revision has risen by one, and the local copy must follow before the two can be
    // equal.
    ++r.Revision;
    EXPECT_EQ(stored(first), r);

    EXPECT_EQ(m_storage->finishedCount(), 1);
    // The walk gives one respondent per call and then an empty result.
    auto next = m_storage->finished();
    EXPECT_EQ(next(), r);
    EXPECT_FALSE(next());

    const std::vector<Respondent> all = m_storage->all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(openStorage(m_url)->all(), all) << "another server lists the same";
    EXPECT_EQ(all[0].Id, ids[1]);
    EXPECT_EQ(m_storage->findById(r.Id), r);
    EXPECT_TRUE(m_storage->remove(r.Id));
    EXPECT_FALSE(m_storage->remove(r.Id));
    EXPECT_FALSE(m_storage->findByTokenHash(SecretToken::hash(first)));
}

TEST_F(PostgresStorageTest, KeepsThePractitionersPasswordSessionsAndFailedLogins)
{
    EXPECT_EQ(m_storage->passwordHash(), "");
    // A hash is 32 raw bytes, and one ending in a zero byte shows that it is not cut short as text
    // would be. The session expires at 2000: it is found at 1999 and no longer at 2000.
    const PractitionerSession session{std::string(31, 's') + '\0', "form", 2000};
    m_storage->addSession(session);
    m_storage->addSession({std::string(32, 'o'), "old", 1000});
    EXPECT_EQ(m_storage->findSession(session.TokenHash, 1999), session);
    EXPECT_FALSE(m_storage->findSession(session.TokenHash, 2000));
    // No session has this hash, but the call also clears those expired by 1500. So the one that
    // ended at 1000 is gone even when asked for at time 0, while the one until 2000 stays.
    m_storage->removeSession(std::string(32, 'x'), 1500);
    EXPECT_FALSE(m_storage->findSession(std::string(32, 'o'), 0));
    m_storage->setPasswordHash("$argon2id$v=19$first");
    m_storage->setPasswordHash("$argon2id$v=19$second");
    EXPECT_EQ(m_storage->passwordHash(), "$argon2id$v=19$second");
    EXPECT_FALSE(m_storage->findSession(session.TokenHash, 0)) << "a new password ends every session";
    for (std::int64_t at : {100, 110, 170})
        m_storage->addFailedLogin("10.0.0.1", at, 0);
    // The bound is inclusive: of 100, 110 and 170, the last two count.
    EXPECT_EQ(m_storage->failedLogins("10.0.0.1", 110), 2);
    m_storage->addFailedLogin("10.0.0.2", 200, 150);
    EXPECT_EQ(m_storage->failedLogins("10.0.0.1", 0), 1);
}

TEST_F(PostgresStorageTest, ServersStartingTogetherMigrateOnceAndANewerSchemaIsRefused)
{
    m_storage.reset();
    // SetUp has already migrated the database, so it is made anew and empty to leave the work to
    // the racing threads.
    admin("DROP DATABASE " + m_name + " WITH (FORCE)");
    admin("CREATE DATABASE " + m_name);
    constexpr int Servers = 6;
    std::latch start(Servers);
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Servers; ++i) {
        threads.emplace_back([&] {
            // Holds each thread until all six are ready, so that they open the database as nearly
            // together as possible.
            start.arrive_and_wait();
            try {
                openStorage(m_url);
                ++opened;
            } catch (const StorageError& error) {
                ADD_FAILURE() << error.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(opened, Servers);

    // A version far above the program's own stands for a database that a later program has
    // migrated.
    admin("UPDATE schema_version SET version = 99", m_name);
    try {
        openStorage(m_url);
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("более новой версией программы"), std::string::npos) << error.what();
    }
}

TEST_F(PostgresStorageTest, TwoServersRacingOneAnswerStoreItOnce)
{
    constexpr int Respondents = 12;
    std::vector<std::string> tokens;
    for (int i = 0; i < Respondents; ++i)
        tokens.push_back(invite());
    // Two group commits are two servers' writers, each with a connection of its own.
    const std::string url = m_url;
    GroupCommit one([url] { return openStorage(url); });
    GroupCommit other([url] { return openStorage(url); });
    std::atomic<int> landed{0};
    // All 24 threads read before any of them writes, so both rivals for a respondent hold the same
    // revision.
    std::latch allRead(2 * Respondents);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2 * Respondents; ++i) {
        threads.emplace_back([&, i] {
            // Threads 2n and 2n + 1 share a token but go through different writers: 6 and 7 both
            // take tokens[3], and set answers 1 and 2 of it.
            GroupCommitStorage storage(openStorage(url), i % 2 ? one : other);
            Respondent r = *storage.findByTokenHash(SecretToken::hash(tokens[std::size_t(i / 2)]));
            r.Answers[1 + i % 2] = 1;
            allRead.arrive_and_wait();
            if (storage.update(r))
                ++landed;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(landed, Respondents);
    for (const std::string& token : tokens) {
        const Respondent r = stored(token);
        // Exactly one of the two answers is there, and the revision rose once: the loser was
        // neither merged in nor written over the winner.
        EXPECT_EQ(r.Answers[1] + r.Answers[2], 1);
        EXPECT_EQ(r.Revision, 1);
    }
}

TEST_F(PostgresStorageTest, ARestartCutsOffOnlyTheWritesUnderWayAndConnectionsAreOpenedAgain)
{
    const std::string token = invite();
    const std::string url = m_url;
    // Declared before the storage that refers to it, so it is destroyed after it.
    GroupCommit writer([url] { return openStorage(url); });
    GroupCommitStorage storage(openStorage(url), writer);
    Respondent r = *storage.findByTokenHash(SecretToken::hash(token));
    r.Started = true;
    ASSERT_TRUE(storage.update(r));
    ++r.Revision;

    // What a restarted server does to every connection: between two calls it costs nothing.
    const QString others = QString::fromStdString("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                  "WHERE pid <> pg_backend_pid() AND datname = '" +
                                                  m_name + "'");
    // Runs from the postgres database, so it cuts the connections to the test's database without
    // touching its own.
    admin(others.toStdString());
    EXPECT_EQ(storage.findByTokenHash(SecretToken::hash(token)), r);
    r.Answers[1] = 1;
    ASSERT_TRUE(storage.update(r));
    ++r.Revision;

    // A write under way when its connection is dropped is not acknowledged.
    QSqlDatabase holder = QSqlDatabase::addDatabase("QPSQL", "holder");
    holder.setHostName(QString::fromStdString(m_folder));
    holder.setDatabaseName(QString::fromStdString(m_name));
    ASSERT_TRUE(holder.open());
    {
        QSqlQuery q(holder);
        ASSERT_TRUE(q.exec("BEGIN"));
        // Locking the row inside an open transaction makes the update below wait, which keeps it
        // under way for as long as the test needs.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM respondents WHERE id = %1 FOR UPDATE").arg(r.Id)));
        r.Answers[2] = 1;
        // Stays empty if update throws, which tells a cut-off write from one answered with true or
        // false.
        std::optional<bool> stored;
        std::thread writing([&] {
            try {
                stored = storage.update(r);
            } catch (const StorageError&) {
            }
        });
        // Waits up to five seconds for a connection to this database to be blocked on a lock.
        // Cutting earlier could hit the writer before its write had begun, and it would then
        // simply connect again.
        for (int i = 0; i < 500; ++i) {
            ASSERT_TRUE(q.exec(QString::fromStdString("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                      "'Lock' AND datname = '" +
                                                      m_name + "'")) &&
                        q.next());
            if (q.value(0).toInt() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The statement spares the connection that runs it, so the holder keeps its lock while the
        // waiting writer is cut off.
        ASSERT_TRUE(q.exec(others));
        // Joined before the rollback: with the lock released first, the write might still go
        // through.
        writing.join();
        EXPECT_FALSE(stored) << "a write cut off by the restart was told stored";
        ASSERT_TRUE(q.exec("ROLLBACK"));
    }
    holder.close();
    // The handle is emptied before its name is removed, for the same reason as in admin().
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    // Nothing of the cut-off write was stored, so the revision in `r` is still current and the
    // same record can be sent again.
    EXPECT_EQ(storage.findByTokenHash(SecretToken::hash(token))->Answers[2], 0);
    EXPECT_TRUE(storage.update(r));
    EXPECT_EQ(storage.findByTokenHash(SecretToken::hash(token))->Answers[2], 1);
}

// The new database of this test meets the shared check's need for an empty storage.
TEST_F(PostgresStorageTest, ListsAPageByStateAndNameFromAnId) { expectListedPages(*m_storage); }
