#include "GroupCommit.h"
#include "ServerFixture.h"

#include <atomic>
#include <latch>
#include <thread>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <fstream>
#include <sstream>

#include "ServerCommands.h"

using SqliteStorageTest = ServerFixture;

TEST_F(SqliteStorageTest, ARacingWriteDoesNotLand)
{
    const std::string token = invite();
    Respondent first = stored(token);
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
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(QString::fromStdString(dbPath().string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
        EXPECT_EQ(q.value(0).toString(), "wal");
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), SqliteStorage::SchemaVersion);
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
        std::ifstream file(dbPath().string() + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(bytes.find("Иванов"), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_NE(bytes.find(Token::hash(token)), std::string::npos);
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
    std::latch allRead(2 * Respondents);
    std::vector<std::thread> threads;
    // Two threads for each respondent write the same revision: one of each pair may land.
    for (int i = 0; i < 2 * Respondents; ++i) {
        threads.emplace_back([&, i] {
            GroupCommitStorage storage(std::make_unique<SqliteStorage>(db), writer);
            Respondent r = *storage.findByTokenHash(Token::hash(tokens[std::size_t(i / 2)]));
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
    constexpr std::uintmax_t frameBytes = 24 + 4096;
    constexpr std::uintmax_t fewFrames = 16;
    testing::internal::CaptureStdout();
    InviteOptions options;
    options.Db = dbPath();
    options.Name = "Группа";
    options.Count = links;
    options.BaseUrl = "http://x/";
    EXPECT_EQ(RunInvite(options), 0);
    std::istringstream printed(testing::internal::GetCapturedStdout());
    EXPECT_LE(std::filesystem::file_size(dbPath().string() + "-wal"), fewFrames * frameBytes);
    int count = 0;
    for (std::string line; std::getline(printed, line); ++count) {
        ASSERT_EQ(line.rfind("http://x/t/", 0), 0u) << line;
        const std::optional<Respondent> respondent = m_storage->findByTokenHash(Token::hash(line.substr(11)));
        ASSERT_TRUE(respondent);
        EXPECT_EQ(respondent->Name, "Группа");
    }
    EXPECT_EQ(count, links);
}
