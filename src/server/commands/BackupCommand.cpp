#include "BackupCommand.h"

#include "ErrorText.h"
#include "FileMessage.h"
#include "ReportToolError.h"
#include "Storage.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int busyTimeoutMs = 10000;

// The files SQLite keeps beside a database: a copy laid over one of them would break the
// database itself.
const char* const companionSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::string sqlError(const std::string& what, const QSqlError& error)
{
    return "база данных: " + what + ": " + error.text().toStdString();
}

[[noreturn]] void fileFailure(const char* what, const fs::path& path, int error)
{
    throw PlatformError(fileMessage(what, path, systemErrorText(error)));
}

[[noreturn]] void targetTaken(const fs::path& target)
{
    throw PlatformError(fileMessage("файл копии", target, "уже есть; копия не записана (--replace заменяет его)"));
}

bool isServerUrl(const std::string& db)
{
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

// One connection of its own, closed and forgotten on the way out however the work ends.
class Connection {
public:
    Connection(const QString& name, const fs::path& file)
        : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        if (!m_db.isValid())
            throw StorageError("нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
        m_db.setDatabaseName(QString::fromStdString(file.string()));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (!m_db.open())
            throw StorageError(sqlError("не удалось открыть «" + file.string() + "»", m_db.lastError()));
    }
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// An empty file beside the target that receives the copy; removed unless it was published.
class PartialFile {
public:
    explicit PartialFile(const fs::path& target)
    {
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            fileFailure("не удалось создать копию в папке", dir, errno);
        ::close(fd);
        // Absolute, so that SQLite never reads the name as a URI.
        m_path = fs::absolute(pattern);
    }
    ~PartialFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const fs::path& path() const { return m_path; }
    void published() { m_path.clear(); }

private:
    fs::path m_path;
};

void refuseCompanion(const fs::path& db, const fs::path& target)
{
    std::error_code error;
    const fs::path source = fs::weakly_canonical(fs::absolute(db), error);
    const fs::path copy = fs::weakly_canonical(fs::absolute(target), error);
    for (const char* suffix : companionSuffixes) {
        if (copy == fs::path(source.string() + suffix))
            throw PlatformError(fileMessage("копия не может лечь на саму базу или ее файл", target, "выберите другое имя"));
    }
}

// VACUUM INTO reads the source in one read transaction: in WAL mode a snapshot that the server's
// writes go on beside, holding every write committed before it began. The copy is compact, and
// SQLite names it by a bound value, so no path is ever part of the statement's text.
void copyInto(const fs::path& db, const fs::path& copy)
{
    Connection source(QStringLiteral("kordinel-backup-source"), db);
    QSqlQuery q(source.db());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        throw StorageError(sqlError("копия", q.lastError()));
    q.addBindValue(QString::fromStdString(copy.string()));
    if (!q.exec())
        throw StorageError(sqlError("копия", q.lastError()));
}

// The copy is read through once before it is given its name: one that does not open cleanly is
// no backup.
void checkCopy(const fs::path& copy)
{
    Connection made(QStringLiteral("kordinel-backup-copy"), copy);
    QSqlQuery q(made.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        throw StorageError(sqlError("проверка копии", q.lastError()));
    const QString verdict = q.value(0).toString();
    if (verdict != QLatin1String("ok"))
        throw StorageError("база данных: копия не прошла проверку: " + verdict.toStdString());
}

// SQLite does not flush what VACUUM INTO writes; the copy reaches the disk before its name does.
void flushFile(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        fileFailure("не удалось записать копию", path, errno);
    const int failed = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (failed != 0)
        fileFailure("не удалось записать копию", path, failed);
}

void publish(PartialFile& partial, const fs::path& target, ExistingFiles existing)
{
    const char* from = partial.path().c_str();
    if (existing == ExistingFiles::Replace) {
        if (std::rename(from, target.c_str()) != 0)
            fileFailure("не удалось записать копию", target, errno);
    } else if (::renameat2(AT_FDCWD, from, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EEXIST)
            targetTaken(target);
        if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
            fileFailure("не удалось записать копию", target, error);
        // A file system without the exclusive rename: a hard link never replaces a file either.
        if (::link(from, target.c_str()) != 0) {
            if (errno == EEXIST)
                targetTaken(target);
            fileFailure("не удалось записать копию", target, errno);
        }
        ::unlink(from);
    }
    partial.published();
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    flushFile(dir, O_RDONLY | O_DIRECTORY);
}

} // namespace

int runBackup(const BackupOptions& options)
{
    if (isServerUrl(options.Db.string()))
        throw UsageError("копию базы PostgreSQL делает pg_dump, например: pg_dump -Fc -f kordinel.dump "
                         "postgresql://USER@HOST/DB");
    std::error_code error;
    if (!fs::is_regular_file(options.Db, error))
        throw StorageError("нет файла базы данных «" + options.Db.string() + "»");
    refuseCompanion(options.Db, options.To);
    if (options.Existing == ExistingFiles::Keep && fs::symlink_status(options.To, error).type() != fs::file_type::not_found)
        targetTaken(options.To);
    PartialFile partial(options.To);
    copyInto(options.Db, partial.path());
    checkCopy(partial.path());
    flushFile(partial.path(), O_RDONLY);
    publish(partial, options.To, options.Existing);
    return 0;
}
