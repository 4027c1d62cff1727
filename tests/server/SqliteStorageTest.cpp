/*
 * Exercises SqliteStorage on a real file in a temporary directory: racing and grouped writes, what
 * the file holds on disk, upgrades from earlier schemas, sessions and failed logins, and the order
 * of lists. Writes are optimistic: a Respondent carries the Revision it was read with, and an
 * update lands while the stored revision is still the same. Tests that look at or alter the file
 * itself first close the fixture's storage, and the upgrade tests then open a new one, because the
 * schema version is dealt with on opening.
 */
#include "GroupCommit.h"
#include "ListedCases.h"
#include "ServerFixture.h"
#include "SqlSchema.h"

#include <atomic>
#include <latch>
#include <thread>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <fstream>
#include <sstream>

#include "InviteCommand.h"

using SqliteStorageTest = ServerFixture;

TEST_F(SqliteStorageTest, ARacingWriteDoesNotLand)
{
    const std::string token = invite();
    Respondent first = stored(token);
    // Both copies carry the same revision. The first update raises the stored one, so the second
    // no longer matches and is dropped whole: its answer is not merged into the row.
    Respondent second = first;
    first.Started = true;
    second.Answers[1] = 1;
    EXPECT_TRUE(m_storage->update(first));
    EXPECT_FALSE(m_storage->update(second));
    const Respondent now = stored(token);
    EXPECT_TRUE(now.Started);
    EXPECT_EQ(now.Answers[1], 0);
    EXPECT_EQ(now.Revision, first.Revision + 1);
}

TEST_F(SqliteStorageTest, TheFileIsInWalModeAndCarriesItsSchemaVersion)
{
    m_storage.reset();
    {
        // The inner block destroys the query and the database handle before removeDatabase is
        // called; Qt requires that no handle or open query still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(QString::fromStdString(dbPath().string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
        EXPECT_EQ(q.value(0).toString(), "wal");
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), SqlSchema::Version);
        // A file from a newer program is refused, not changed.
        ASSERT_TRUE(q.exec("PRAGMA user_version = 99"));
    }
    QSqlDatabase::removeDatabase("check");
    EXPECT_THROW(SqliteStorage{dbPath()}, StorageError);
}

TEST_F(SqliteStorageTest, ACopyOfTheDatabaseHoldsNoLink)
{
    const std::string token = invite("Иванов");
    m_storage.reset();
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        // SQLite may remove the -wal file when the last connection closes. A stream that failed to
        // open yields no bytes, so a missing file adds nothing.
        std::ifstream file(dbPath().string() + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Finding the name proves that the row is among the bytes read; without this the absence of
    // the token would show nothing.
    EXPECT_NE(bytes.find("Иванов"), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_NE(bytes.find(SecretToken::hash(token)), std::string::npos);
}

TEST_F(SqliteStorageTest, AGroupCommitStoresEveryWriteOfManyThreadsAndOneOfARace)
{
    constexpr int Respondents = 12;
    std::vector<std::string> tokens;
    for (int i = 0; i < Respondents; ++i)
        tokens.push_back(invite());
    const std::filesystem::path db = dbPath();
    GroupCommit writer([db] { return std::make_unique<SqliteStorage>(db); });
    std::atomic<int> landed{0};
    // Holds back every update until all 24 threads have read. Otherwise a late thread could read
    // the revision its partner had already written, and both writes of the pair would land.
    std::latch allRead(2 * Respondents);
    std::vector<std::thread> threads;
    // Two threads for each respondent write the same revision: one of each pair may land.
    for (int i = 0; i < 2 * Respondents; ++i) {
        threads.emplace_back([&, i] {
            GroupCommitStorage storage(std::make_unique<SqliteStorage>(db), writer);
            // i / 2 pairs the threads and i % 2 picks the answer: threads 6 and 7 both take
            // respondent 3, one setting Answers[1] and the other Answers[2].
            Respondent r = *storage.findByTokenHash(SecretToken::hash(tokens[std::size_t(i / 2)]));
            r.Answers[1 + i % 2] = 1;
            r.Started = true;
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
        EXPECT_TRUE(r.Started);
        // A sum of 1 means that one write of the pair is stored; a merge of both would give 2.
        EXPECT_EQ(r.Answers[1] + r.Answers[2], 1);
        EXPECT_EQ(r.Revision, 1);
    }
}

TEST_F(SqliteStorageTest, InviteStoresAllItsLinksInOneTransaction)
{
    // The fixture's connection stays open, so the write-ahead log is not removed when the command's
    // connection closes: its size tells how many page writes the links took. One transaction per
    // link writes the same pages again for each; one for all writes them once.
    constexpr int links = 40;
    // A frame of the log is a 24-byte header and one page, here 4096 bytes. The limit is therefore
    // 16 * 4120 = 65920 bytes, while 40 separate transactions of at least one frame each would
    // need 164800.
    constexpr std::uintmax_t frameBytes = 24 + 4096;
    constexpr std::uintmax_t fewFrames = 16;
    testing::internal::CaptureStdout();
    InviteOptions options;
    options.Db = dbPath();
    options.Name = "Группа";
    options.Count = links;
    options.BaseUrl = "http://x/";
    EXPECT_EQ(runInvite(options), 0);
    std::istringstream printed(testing::internal::GetCapturedStdout());
    EXPECT_LE(std::filesystem::file_size(dbPath().string() + "-wal"), fewFrames * frameBytes);
    int count = 0;
    for (std::string line; std::getline(printed, line); ++count) {
        ASSERT_EQ(line.rfind("http://x/t/", 0), 0u) << line;
        const std::optional<Respondent> respondent = m_storage->findByTokenHash(SecretToken::hash(line.substr(11)));
        ASSERT_TRUE(respondent);
        EXPECT_EQ(respondent->Name, "Группа");
    }
    EXPECT_EQ(count, links);
}

TEST_F(SqliteStorageTest, KeepsThePractitionersPasswordSessionsAndFailedLogins)
{
    EXPECT_EQ(m_storage->passwordHash(), "");
    const PractitionerSession session{std::string(32, 's'), "form", 2000};
    m_storage->addSession(session);
    m_storage->addSession({std::string(32, 'o'), "old", 1000});
    EXPECT_EQ(m_storage->findSession(session.TokenHash, 1999), session);
    EXPECT_FALSE(m_storage->findSession(session.TokenHash, 2000)) << "ended at its time";
    EXPECT_FALSE(m_storage->findSession(std::string(32, 'x'), 0));

    // Ending one session takes the ended ones with it.
    m_storage->removeSession(std::string(32, 'x'), 1500);
    // Asking as of time 0 rules out expiry as the reason: the session that ended at 1000 is gone
    // from the table, while the one ending at 2000 outlived the removal at 1500.
    EXPECT_FALSE(m_storage->findSession(std::string(32, 'o'), 0));
    EXPECT_TRUE(m_storage->findSession(session.TokenHash, 0));

    // A new password ends every session.
    m_storage->setPasswordHash("$argon2id$v=19$first");
    m_storage->setPasswordHash("$argon2id$v=19$second");
    EXPECT_EQ(m_storage->passwordHash(), "$argon2id$v=19$second");
    EXPECT_FALSE(m_storage->findSession(session.TokenHash, 0));

    for (std::int64_t at : {100, 110, 170})
        m_storage->addFailedLogin("10.0.0.1", at, 0);
    m_storage->addFailedLogin("10.0.0.2", 171, 0);
    // The starting time is inclusive: of 100, 110 and 170, the last two count from 110.
    EXPECT_EQ(m_storage->failedLogins("10.0.0.1", 110), 2);
    EXPECT_EQ(m_storage->failedLogins("10.0.0.2", 0), 1);
    // The third argument is the time before which failures are dropped, whatever address they
    // belong to: 150 removes 100 and 110 of the other address and leaves its 170.
    m_storage->addFailedLogin("10.0.0.2", 200, 150);
    EXPECT_EQ(m_storage->failedLogins("10.0.0.1", 0), 1) << "the old ones are forgotten";
}

TEST_F(SqliteStorageTest, ListsFindsAndRemovesRespondents)
{
    const std::string first = invite("Первый");
    const std::string second = invite("Второй");
    const std::vector<Respondent> all = m_storage->all();
    ASSERT_EQ(all.size(), 2u);
    // The newest comes first. Both were invited with the same timestamp, so the time alone could
    // not settle this order.
    EXPECT_EQ(all[0].Name, "Второй");
    EXPECT_EQ(all[1], stored(first));
    EXPECT_EQ(m_storage->findById(all[1].Id), stored(first));
    EXPECT_TRUE(m_storage->remove(all[1].Id));
    EXPECT_FALSE(m_storage->remove(all[1].Id));
    EXPECT_FALSE(m_storage->findById(all[1].Id));
    EXPECT_FALSE(m_storage->findByTokenHash(SecretToken::hash(first)));
    EXPECT_TRUE(m_storage->findByTokenHash(SecretToken::hash(second)));
}

TEST_F(SqliteStorageTest, AFileOfTheFirstSchemaKeepsItsRespondents)
{
    const std::string token = invite("Старая запись");
    m_storage.reset();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "first");
        db.setDatabaseName(QString::fromStdString(dbPath().string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The invited row stays in place while three tables go and the version is set back to 1,
        // so reopening must upgrade the file without losing the respondent.
        for (const char* undo : {"DROP TABLE settings", "DROP TABLE sessions", "DROP TABLE failed_logins",
                                 "PRAGMA user_version = 1"})
            ASSERT_TRUE(q.exec(undo)) << undo;
    }
    QSqlDatabase::removeDatabase("first");
    m_storage = std::make_unique<SqliteStorage>(dbPath());
    EXPECT_EQ(stored(token).Name, "Старая запись");
    m_storage->setPasswordHash("$argon2id$v=19$x");
    EXPECT_EQ(m_storage->passwordHash(), "$argon2id$v=19$x");
}

TEST_F(SqliteStorageTest, ListsAPageByStateAndNameFromAnId) { expectListedPages(*m_storage); }

TEST_F(SqliteStorageTest, AFileOfTheSecondSchemaGetsItsNamesSearchKeys)
{
    const std::string token = invite("Ёлкина Анна");
    m_storage.reset();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "second");
        db.setDatabaseName(QString::fromStdString(dbPath().string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The indexes go before the column, since SQLite refuses to drop a column that an index
        // uses.
        for (const char* undo :
             {"DROP INDEX respondents_new", "DROP INDEX respondents_started", "DROP INDEX respondents_done",
              "ALTER TABLE respondents DROP COLUMN name_key", "PRAGMA user_version = 2"})
            ASSERT_TRUE(q.exec(undo)) << undo;
    }
    QSqlDatabase::removeDatabase("second");
    m_storage = std::make_unique<SqliteStorage>(dbPath());
    ListQuery query;
    // The name was stored with a capital Ё and is sought in lower case with е. It is found if the
    // upgrade computed the folded key for a row that already existed.
    query.NameHas = "елкина";
    const std::vector<Respondent> found = m_storage->listed(query);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], stored(token));
}

TEST_F(SqliteStorageTest, FinishedRespondentsComeInTheOrderTheyFinishedAcrossChunks)
{
    // More than one chunk of them, two finishing in the same second.
    std::vector<std::string> hashes;
    for (int i = 0; i < 600; ++i)
        hashes.push_back(SecretToken::hash(SecretToken::generate()));
    const std::vector<std::int64_t> ids = m_storage->addAll(hashes, "", 1700000000);
    std::vector<Respondent> finished;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Respondent r = *m_storage->findById(ids[i]);
        r.Started = true;
        r.MaxQuestion = QuestionCount + 1;
        r.CurQuestion = QuestionCount;
        r.CurBlock = BlockCount;
        // Finishing times run against the ids, two to a second: with 600 ids, i = 0 gets 300, i =
        // 1 and 2 both get 299, and i = 599 gets 0. Returning rows in id order would therefore
        // fail.
        r.FinishedAt = 1700000000 + std::int64_t((ids.size() - i) / 2);
        r.FinishedDate = "2023-11-14";
        finished.push_back(r);
    }
    // Pointers are taken once `finished` has its final size, because a push_back that reallocates
    // would leave earlier ones dangling.
    std::vector<const Respondent*> writes;
    for (const Respondent& r : finished)
        writes.push_back(&r);
    m_storage->updateAll(writes);
    std::vector<std::int64_t> found;
    auto next = m_storage->finished();
    while (const std::optional<Respondent> r = next())
        found.push_back(r->Id);
    EXPECT_EQ(found.size(), ids.size());
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [&](std::int64_t a, std::int64_t b) {
        const Respondent ra = *m_storage->findById(a), rb = *m_storage->findById(b);
        return std::pair(ra.FinishedAt, ra.Id) < std::pair(rb.FinishedAt, rb.Id);
    }));
}
