#include "SqliteStorage.h"

#include "ErrorText.h"
#include "SqlSchema.h"

#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int busyTimeoutMs = 10000;
constexpr int cacheKiB = 128;

SqlDialect sqliteDialect()
{
    SqlDialect dialect;
    dialect.Begin = "BEGIN IMMEDIATE";
    return dialect;
}

// SQLite would open a file it may not write, and every write would fail later; and the folder
// takes the journal beside the file. Both are told at once instead, with the reason.
void checkWritable(const std::filesystem::path& file)
{
    // Opened for writing as SQLite would open it, so that the answer is the system's own.
    if (const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC); fd >= 0) {
        ::close(fd);
    } else if (errno != ENOENT) {
        throw StorageError("файл базы данных «" + file.string() + "» недоступен для записи: " + systemErrorText(errno));
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw StorageError("папка «" + folder.string() +
                           "», где лежит база данных и ее журнал, недоступна для записи: " + systemErrorText(errno));
}

// SQLite tells a full disk as "disk I/O error" when the journal cannot grow.
bool diskFull(const std::filesystem::path& file)
{
    struct statvfs space {};
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return ::statvfs(folder.c_str(), &space) == 0 && (space.f_bavail == 0 || space.f_favail == 0);
}

template <typename Work> auto tellingDiskFull(const std::filesystem::path& file, Work work)
{
    try {
        return work();
    } catch (const StorageError&) {
        if (diskFull(file))
            throw StorageError("база данных «" + file.string() + "»: на диске нет места");
        throw;
    }
}

} // namespace

std::unique_ptr<SqlConnection> SqliteStorage::connect(const std::filesystem::path& file)
{
    auto sql = std::make_unique<SqlConnection>(sqliteDialect(), QStringLiteral("QSQLITE"),
                                               "нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
    sql->database().setDatabaseName(QString::fromStdString(file.string()));
    sql->database().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    sql->open("не удалось открыть «" + file.string() + "»");
    return sql;
}

std::unique_ptr<SqlConnection> SqliteStorage::opened(const std::filesystem::path& file, DatabaseCreation creation)
{
    std::error_code error;
    if (creation == DatabaseCreation::Refused && !std::filesystem::is_regular_file(file, error))
        throw StorageError("нет файла базы данных «" + file.string() + "»");
    checkWritable(file);
    return tellingDiskFull(file, [&] {
        std::unique_ptr<SqlConnection> sql = connect(file);
        sql->exec(QStringLiteral("PRAGMA journal_mode=WAL"), "журнал WAL");
        sql->exec(QStringLiteral("PRAGMA synchronous=FULL"), "synchronous=FULL");
        // Every thread of the server has a connection: a small page cache for each keeps their sum
        // small however many respondents the file holds.
        sql->exec(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKiB), "размер кэша");
        return sql;
    });
}

SqliteStorage::SqliteStorage(const std::filesystem::path& file, DatabaseCreation creation)
    : SqlStorage(opened(file, creation))
{
    tellingDiskFull(file, [this] {
        migrate();
        return 0;
    });
}

void SqliteStorage::migrate()
{
    // BEGIN IMMEDIATE: two processes opening a new file together migrate it once.
    sql().exec(QStringLiteral("BEGIN IMMEDIATE"), "начало обновления схемы");
    bool migrated = false;
    try {
        const int version = sql().value(QStringLiteral("PRAGMA user_version"), "версия схемы").toInt();
        migrated = version < SqlSchema::Version;
        migrateFrom(
            version, [](const char* step) { return QString::fromUtf8(step); },
            [this](int done) { sql().exec(QStringLiteral("PRAGMA user_version=%1").arg(done), "версия схемы"); });
        sql().exec(QStringLiteral("COMMIT"), "обновление схемы");
    } catch (...) {
        sql().rollback();
        throw;
    }
    // The schema's pages go into the file at once rather than wait in the journal for the first
    // checkpoint: the journal then holds the answers alone. A reader elsewhere only makes it wait.
    if (migrated)
        sql().value(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), "перенос схемы в файл");
}
