#include "SqliteStorage.h"

#include "ErrorText.h"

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

} // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& file, Creation creation)
    : SqlStorage(sqliteDialect(), QStringLiteral("QSQLITE"), "нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)")
{
    std::error_code error;
    if (creation == Creation::Refused && !std::filesystem::is_regular_file(file, error))
        throw StorageError("нет файла базы данных «" + file.string() + "»");
    checkWritable(file);
    try {
        openFile(file);
    } catch (const StorageError&) {
        if (diskFull(file))
            throw StorageError("база данных «" + file.string() + "»: на диске нет места");
        throw;
    }
}

void SqliteStorage::openFile(const std::filesystem::path& file)
{
    m_db.setDatabaseName(QString::fromStdString(file.string()));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    SqlStorage::open("не удалось открыть «" + file.string() + "»");
    exec(QStringLiteral("PRAGMA journal_mode=WAL"), "журнал WAL");
    exec(QStringLiteral("PRAGMA synchronous=FULL"), "synchronous=FULL");
    // Every thread of the server has a connection: a small page cache for each keeps their sum
    // small however many respondents the file holds.
    exec(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKiB), "размер кэша");
    migrate();
}

void SqliteStorage::migrate()
{
    // BEGIN IMMEDIATE: two processes opening a new file together migrate it once.
    exec(QStringLiteral("BEGIN IMMEDIATE"), "начало обновления схемы");
    bool migrated = false;
    try {
        const int version = value(QStringLiteral("PRAGMA user_version"), "версия схемы").toInt();
        migrated = version < SchemaVersion;
        migrateFrom(
            version, [](const char* step) { return QString::fromUtf8(step); },
            [this](int done) { exec(QStringLiteral("PRAGMA user_version=%1").arg(done), "версия схемы"); });
        exec(QStringLiteral("COMMIT"), "обновление схемы");
    } catch (...) {
        rollback();
        throw;
    }
    // The schema's pages go into the file at once rather than wait in the journal for the first
    // checkpoint: the journal then holds the answers alone. A reader elsewhere only makes it wait.
    if (migrated)
        value(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), "перенос схемы в файл");
}
