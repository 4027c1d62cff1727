#include "BackupCommand.h"

#include "CommandError.h"
#include "ErrorText.h"
#include "FileMessage.h"
#include "PostgresStorage.h"
#include "SqliteStorage.h"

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

// The files SQLite keeps beside a database: a copy laid over one of them would break the
// database itself.
const char* const companionSuffixes[] = {"", "-wal", "-shm", "-journal"};

[[noreturn]] void fileFailure(const char* what, const fs::path& path, int error)
{
    throw CommandError(fileMessage(what, path, systemErrorText(error)).Text);
}

[[noreturn]] void targetTaken(const fs::path& target)
{
    throw CommandError(fileMessage("файл копии", target, "уже есть; копия не записана (--replace заменяет его)").Text);
}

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
            throw CommandError(
                fileMessage("копия не может лечь на саму базу или ее файл", target, "выберите другое имя").Text);
    }
}

// VACUUM INTO reads the source in one read transaction: in WAL mode a snapshot that the server's
// writes go on beside, holding every write committed before it began. The copy is compact, and
// SQLite names it by a bound value, so no path is ever part of the statement's text.
void copyInto(const fs::path& db, const fs::path& copy)
{
    const std::unique_ptr<SqlConnection> source = SqliteStorage::connect(db);
    QSqlQuery q(source->database());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        source->fail("копия", q.lastError());
    q.addBindValue(QString::fromStdString(copy.string()));
    source->run(q, "копия");
}

// The copy is read through once before it is given its name: one that does not open cleanly is
// no backup.
void checkCopy(const fs::path& copy)
{
    const std::unique_ptr<SqlConnection> made = SqliteStorage::connect(copy);
    const QString verdict = made->value(QStringLiteral("PRAGMA integrity_check"), "проверка копии").toString();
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
    if (PostgresStorage::isAddress(options.Db.string()))
        throw CommandError("копию базы PostgreSQL делает pg_dump, например: pg_dump -Fc -f kordinel.dump "
                           "postgresql://USER@HOST/DB",
                           UsageFailure);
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
    return Success;
}
