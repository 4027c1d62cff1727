/*
 * Collects an export in a temporary file beside the target, then on commit() closes, syncs and
 * renames it. Until the rename succeeds m_committed stays false, and the destructor removes the
 * temporary file. The stream is gone once commit() has begun, so write() must not follow it.
 */
#include "ExportFile.h"

#include "ErrorText.h"
#include "FileMessage.h"
#include "PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

ExportFile::ExportFile(std::filesystem::path path)
    : m_path(std::move(path))
{
    // Made as any file of the user is, with the permissions that the umask leaves.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
        std::string name(1, '.');
        name.append(m_path.filename().string()).append(suffix);
        m_temporary = m_path.parent_path() / name;
        // O_EXCL refuses a name already taken; only that error, EEXIST, leads to another random
        // name, up to 100 tries.
        fd = ::open(m_temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EFOpenError(fileMessage("Не удалось создать файл", m_path, systemErrorText(errno)));
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        // Saved first because close and unlink may change errno. The destructor does not run when
        // a constructor throws, so both are done here.
        const int error = errno;
        ::close(fd);
        ::unlink(m_temporary.c_str());
        throw EFOpenError(fileMessage("Не удалось создать файл", m_path, systemErrorText(error)));
    }
}

ExportFile::~ExportFile()
{
    if (m_file)
        std::fclose(m_file);
    if (!m_committed)
        ::unlink(m_temporary.c_str());
}

void ExportFile::write(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        fail(systemErrorText(errno));
}

void ExportFile::commit()
{
    // The file may have been written by its name meanwhile; what this handle holds is flushed,
    // and the file is then synced by its name.
    std::FILE* file = m_file;
    // Cleared before fclose, which ends the stream even when it fails; otherwise the destructor
    // would close it again.
    m_file = nullptr;
    if (std::fclose(file) != 0)
        fail(systemErrorText(errno));
    std::FILE* again = std::fopen(m_temporary.c_str(), "rb");
    if (!again || ::fsync(::fileno(again)) != 0) {
        const int error = errno;
        if (again)
            std::fclose(again);
        fail(systemErrorText(error));
    }
    std::fclose(again);
    // Both names are in one folder, so the rename replaces an earlier file in a single step.
    if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        fail(systemErrorText(errno));
    m_committed = true;
}

void ExportFile::fail(const std::string& reason) const
{
    throw EInOutError(fileMessage("Не удалось записать файл", m_path, reason));
}
