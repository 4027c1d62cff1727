#include "FileStateStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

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

std::unique_ptr<StateStore> FileStateStore::Open(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return nullptr;
    std::unique_ptr<FileStateStore> store(new FileStateStore(folder));
    if (!store->m_lock.tryLock(0))
        return nullptr;
    return store;
}

std::unique_ptr<StateStore> FileStateStore::OpenForUser()
{
    return Open(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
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
    // QSaveFile writes beside the file, flushes it to the disk and renames it into place.
    QSaveFile file(m_path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit();
    if (!written && !m_warned) {
        m_warned = true;
        std::fprintf(stderr, "kordinel: the test in progress cannot be kept in %s: %s\n", qPrintable(m_path),
                     qPrintable(file.errorString()));
    }
    return written;
}

void FileStateStore::Remove() { QFile::remove(m_path); }
