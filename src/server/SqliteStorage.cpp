#include "SqliteStorage.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int busyTimeoutMs = 10000;
constexpr int cacheKiB = 128;

SqlDialect sqliteDialect()
{
    SqlDialect dialect;
    dialect.Begin = "BEGIN IMMEDIATE";
    return dialect;
}

} // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& file, Creation creation)
    : SqlStorage(sqliteDialect(), QStringLiteral("QSQLITE"), "нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)")
{
    std::error_code error;
    if (creation == Creation::Refused && !std::filesystem::is_regular_file(file, error))
        throw StorageError("нет файла базы данных «" + file.string() + "»");
    m_db.setDatabaseName(QString::fromStdString(file.string()));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    open("не удалось открыть «" + file.string() + "»");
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
    try {
        const int version = value(QStringLiteral("PRAGMA user_version"), "версия схемы").toInt();
        migrateFrom(
            version, [](const char* step) { return QString::fromUtf8(step); },
            [this](int done) { exec(QStringLiteral("PRAGMA user_version=%1").arg(done), "версия схемы"); });
        exec(QStringLiteral("COMMIT"), "обновление схемы");
    } catch (...) {
        rollback();
        throw;
    }
}
