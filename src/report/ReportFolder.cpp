/*
 * Reads and writes a folder's files relative to one descriptor opened by the constructor, so
 * renaming the folder meanwhile does not redirect the work. Writing takes two steps: write() puts
 * the bytes into an unnamed or temporary file, then take() gives it the final name by a link or a
 * rename. create() does this for one file, while place() writes all its files before it names the
 * first.
 */
#include "ReportFolder.h"

#include "ErrorText.h"
#include "FileMessage.h"
#include "PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// A file written without a name, or, where the file system has no unnamed files, under a hidden
// temporary one.
struct ReportFolder::Written {
    PositionalFile File;
    // Empty while the file has no name, and again once take() has used the temporary one up;
    // take() chooses between link and rename by it.
    std::string TemporaryName;
};

namespace {

std::string temporaryName()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".kordinel-%016llx", static_cast<unsigned long long>(random()));
    return name;
}

} // namespace

ReportFolder::ReportFolder(const std::filesystem::path& path)
    : m_path(path)
    , m_folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_folder.fd() < 0)
        throw EInOutError(fileMessage("Не удалось открыть папку", path, systemErrorText(errno)));
}

std::vector<std::string> ReportFolder::names() const
{
    // Opening "." anew gives the listing its own read position, and closedir() then closes this
    // descriptor and not m_folder.
    DIR* listing = ::fdopendir(::openat(m_folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        throw EInOutError(fileMessage("Не удалось прочитать папку", m_path, systemErrorText(errno)));
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && holdsFile(name))
            names.push_back(name);
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0)
        throw EInOutError(fileMessage("Не удалось прочитать папку", m_path, systemErrorText(error)));
    return names;
}

std::optional<FileId> ReportFolder::regularFile(const std::string& name) const
{
    struct stat status {};
    if (::fstatat(m_folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

bool ReportFolder::holdsFile(const std::string& name) const
{
    struct stat status {};
    // Only ENOENT counts as a free name; after another error, such as EACCES, the name is treated
    // as held.
    if (::fstatat(m_folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT;
    return !S_ISDIR(status.st_mode);
}

std::optional<PositionalFile> ReportFolder::openRegular(const std::string& name) const
{
    PositionalFile file(::openat(m_folder.fd(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Checked on the open descriptor, so the file checked is the file returned even if the name
    // changes hands meanwhile.
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return file;
}

std::optional<std::string> ReportFolder::read(const std::string& name, std::size_t limit) const
{
    // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer before its type could
    // be checked.
    PositionalFile file(::openat(m_folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // With a limit of 100, a file of 40 bytes gets a buffer of 40 and one of 500 a buffer of 100.
    std::string bytes(std::min<std::uint64_t>(limit, std::uint64_t(status.st_size)), '\0');
    try {
        bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    } catch (const std::system_error& error) {
        fail(name, error.code().value());
    }
    return bytes;
}

ReportFolder::Written ReportFolder::write(const std::string& name, std::string_view bytes) const
{
    Written written;
    written.File = PositionalFile(::openat(m_folder.fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    // These errors are taken to mean that unnamed files are not supported here; others, such as
    // ENOSPC, go straight to fail().
    if (written.File.fd() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        written.TemporaryName = temporaryName();
        written.File = PositionalFile(::openat(m_folder.fd(), written.TemporaryName.c_str(),
                                               O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666));
    }
    if (written.File.fd() < 0)
        fail(name, errno);
    try {
        written.File.writeAt(0, bytes);
    } catch (const std::system_error& error) {
        // Only a named file needs removing; an unnamed one disappears when its descriptor is
        // closed.
        if (!written.TemporaryName.empty())
            ::unlinkat(m_folder.fd(), written.TemporaryName.c_str(), 0);
        fail(name, error.code().value());
    }
    return written;
}

// Gives the written file its name: false when the name is taken and may not be replaced.
bool ReportFolder::take(Written& file, const std::string& name, ExistingFiles existing) const
{
    const int folder = m_folder.fd();
    if (file.TemporaryName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.File.fd());
        // AT_SYMLINK_FOLLOW leads from the /proc entry to the open file itself. linkat() does not
        // replace an existing name, so a taken one gives EEXIST even with Replace.
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            fail(name, errno);
        // A folder in the way is a failure even with Keep, not a taken name.
        if (!holdsFile(name))
            fail(name, EISDIR);
        if (existing == ExistingFiles::Keep)
            return false;
        // Replaced by a rename, which takes the place of a link and not of its target.
        file.TemporaryName = temporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folder, file.TemporaryName.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(name, errno);
    }
    // With Keep, only files from write()'s named fallback get here. RENAME_NOREPLACE makes the
    // check and the rename one step, so no file can slip in between.
    const unsigned flags = existing == ExistingFiles::Keep ? RENAME_NOREPLACE : 0;
    if (::renameat2(folder, file.TemporaryName.c_str(), folder, name.c_str(), flags) == 0) {
        file.TemporaryName.clear();
        return true;
    }
    // Saved first, since unlinkat() and holdsFile() may change errno.
    const int error = errno;
    ::unlinkat(folder, file.TemporaryName.c_str(), 0);
    file.TemporaryName.clear();
    // RENAME_NOREPLACE reports a folder as EEXIST too, so it is told apart here from a taken name.
    if (error == EEXIST && !holdsFile(name))
        fail(name, EISDIR);
    if (error == EEXIST && existing == ExistingFiles::Keep)
        return false;
    fail(name, error);
}

bool ReportFolder::place(std::span<const NamedBytes> files, ExistingFiles existing) const
{
    std::vector<Written> written;
    for (const NamedBytes& file : files)
        written.push_back(write(file.Name, file.Bytes));
    // New files of a report that cannot be whole are taken away again; replaced ones cannot be.
    std::size_t placed = 0;
    // If the third of three files finds its name taken, `placed` is 2 and files 0 and 1 are
    // unlinked.
    const auto takeBack = [&] {
        for (std::size_t i = 0; existing == ExistingFiles::Keep && i < placed; ++i)
            ::unlinkat(m_folder.fd(), files[i].Name.c_str(), 0);
    };
    try {
        for (; placed < files.size(); ++placed)
            if (!take(written[placed], files[placed].Name, existing))
                break;
    } catch (const PlatformError&) {
        takeBack();
        throw;
    }
    if (placed == files.size())
        return true;
    takeBack();
    return false;
}

std::optional<PositionalFile> ReportFolder::create(const std::string& name, std::string_view bytes,
                                                   ExistingFiles existing) const
{
    Written written = write(name, bytes);
    if (!take(written, name, existing))
        return std::nullopt;
    // Linking or renaming leaves the descriptor valid, so the caller goes on writing to the same
    // file.
    return std::move(written.File);
}

bool ReportFolder::vanished() const
{
    struct stat status {};
    // A removed folder that is still open has a link count of 0; one that was only moved keeps its
    // links.
    return ::fstat(m_folder.fd(), &status) != 0 || status.st_nlink == 0;
}

void ReportFolder::flush() const
{
    if (::syncfs(m_folder.fd()) != 0)
        throw EInOutError(fileMessage("Не удалось записать файлы на диск в папке", m_path, systemErrorText(errno)));
}

void ReportFolder::fail(const std::string& name, int error) const
{
    throw EInOutError(fileMessage("Не удалось записать файл", m_path / name, systemErrorText(error)));
}
