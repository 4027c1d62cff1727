#include "FileStateStore.h"

#include "UnkeptStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A kept test takes a few hundred bytes; a larger file is not one and is not read whole.
constexpr qint64 MaxFileSize = 4096;

} // namespace

QString FileStateStore::FileName() { return QStringLiteral("progress.txt"); }

QString FileStateStore::LockName() { return QStringLiteral("progress.lock"); }

FileStateStore::FileStateStore(const QString& folder)
    : m_path(QDir(folder).filePath(FileName()))
    , m_lock(QDir(folder).filePath(LockName()))
{
    // A test can take hours: the lock of a running program never turns stale by age, only when
    // its owner has gone.
    m_lock.setStaleLockTime(0);
}

std::unique_ptr<StateStore> FileStateStore::Open(const QString& folder, std::string* why)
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

std::unique_ptr<StateStore> FileStateStore::OpenOrUnkept(const QString& folder)
{
    std::string why;
    if (std::unique_ptr<StateStore> store = Open(folder, &why))
        return store;
    return std::make_unique<UnkeptStore>(why);
}

std::unique_ptr<StateStore> FileStateStore::OpenForUser()
{
    return OpenOrUnkept(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

std::optional<std::string> FileStateStore::Read()
{
    // Anything but a plain file (a pipe would block the start) is not read.
    if (!QFileInfo(m_path).isFile())
        return std::nullopt;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return std::nullopt;
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes.toStdString();
}

bool FileStateStore::Write(std::string_view text)
{
    // Written whole beside the file, then renamed over it: a crash at any instant leaves the old
    // test or the new one. No fsync: it would cost every answer milliseconds, and ext4 and btrfs
    // already write a file renamed over another before the rename reaches the disk. The first
    // write replaces nothing, so a crash just after it can leave an empty file, which is not read:
    // at most the first answer is lost. Only the lock's owner writes, so the side file's name can
    // be fixed; whatever a crash left there goes first.
    const QByteArray path = QFile::encodeName(m_path);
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
    m_problem = "не удалось записать файл «" + path.toStdString() + "»: " + std::strerror(error);
    if (!m_warned) {
        m_warned = true;
        std::fprintf(stderr, "kordinel: the test in progress cannot be kept in %s: %s\n", path.constData(),
                     std::strerror(error));
    }
    return false;
}

void FileStateStore::Remove() { QFile::remove(m_path); }
