#include "FileStateStore.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "UnkeptStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A kept test takes a few hundred bytes; a larger file is not one and is not read whole.
constexpr qint64 MaxFileSize = 4096;

} // namespace

QString FileStateStore::FileName() { return QStringLiteral("progress.txt"); }

QString FileStateStore::lockName() { return QStringLiteral("progress.lock"); }

FileStateStore::FileStateStore(const QString& folder)
    : m_path(QDir(folder).filePath(FileName()))
    , m_lock(QDir(folder).filePath(lockName()))
{
    // A test can take hours: the lock of a running program never turns stale by age, only when
    // its owner has gone.
    m_lock.setStaleLockTime(0);
}

std::unique_ptr<StateStore> FileStateStore::open(const QString& folder, std::string* why)
{
    std::string ignored;
    std::string& problem = why ? *why : ignored;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        problem = "не удалось создать папку «" + folder.toStdString() + "»";
        return nullptr;
    }
    std::unique_ptr<FileStateStore> store(new FileStateStore(folder));
    if (!store->m_lock.tryLock(0)) {
        problem = store->m_lock.error() == QLockFile::LockFailedError
                      ? "программа уже запущена, и ход теста сохраняет она"
                      : "не удалось создать файл «" + QFile::encodeName(store->m_lock.fileName()).toStdString() + "»";
        return nullptr;
    }
    return store;
}

std::unique_ptr<StateStore> FileStateStore::openOrUnkept(const QString& folder)
{
    std::string why;
    if (std::unique_ptr<StateStore> store = open(folder, &why))
        return store;
    return std::make_unique<UnkeptStore>(why);
}

std::unique_ptr<StateStore> FileStateStore::openForUser()
{
    return openOrUnkept(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

std::optional<std::string> FileStateStore::read()
{
    // Anything but a plain file (a pipe would block the start) is not read.
    if (!QFileInfo(m_path).isFile())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A kept test that is there but may not be read (another owner, mode 000) is somebody's:
        // it is told and left as it is, never replaced by this run's test.
        if (errno != ENOENT)
            m_unreadable = "файл «" + path.toStdString() + "» есть, но не читается: " + systemErrorText(errno);
        return std::nullopt;
    }
    std::string bytes(MaxFileSize + 1, '\0');
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n == 0)
            break;
        else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    if (error != 0) {
        m_unreadable = "файл «" + path.toStdString() + "» есть, но не читается: " + systemErrorText(error);
        return std::nullopt;
    }
    // A larger file is no kept test.
    if (done > std::size_t(MaxFileSize))
        return std::nullopt;
    bytes.resize(done);
    return bytes;
}

bool FileStateStore::write(std::string_view text)
{
    // Written whole beside the file, then renamed over it: a crash at any instant leaves the old
    // test or the new one. No fsync: it would cost every answer milliseconds, and ext4 and btrfs
    // already write a file renamed over another before the rename reaches the disk. The first
    // write replaces nothing, so a crash just after it can leave an empty file, which is not read:
    // at most the first answer is lost. Only the lock's owner writes, so the side file's name can
    // be fixed; whatever a crash left there goes first.
    const QByteArray path = QFile::encodeName(m_path);
    if (!m_unreadable.empty()) {
        tellOnce(m_unreadable);
        return false;
    }
    const QByteArray side = path + ".new";
    ::unlink(side.constData());
    int error = 0;
    const int fd = ::open(side.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        error = errno;
    for (std::size_t done = 0; !error && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? ENOSPC : errno;
    }
    if (fd >= 0 && ::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(side.constData(), path.constData()) != 0)
        error = errno;
    if (!error)
        return true;
    ::unlink(side.constData());
    tellOnce("не удалось записать файл «" + path.toStdString() + "»: " + systemErrorText(error));
    return false;
}

void FileStateStore::tellOnce(const std::string& problem)
{
    m_problem = problem;
    if (!std::exchange(m_warned, true))
        std::fprintf(stderr, "kordinel: ход теста не сохраняется: %s\n", escapeTerminalControls(problem).c_str());
}

void FileStateStore::remove()
{
    if (m_unreadable.empty())
        QFile::remove(m_path);
}
