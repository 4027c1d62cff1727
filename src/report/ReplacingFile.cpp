#include "ReplacingFile.h"

#include "Cp1251.h"
#include "EscapeControls.h"
#include "PlatformError.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string describe(const char* what, const std::filesystem::path& path, const std::string& reason)
{
    return Cp1251::fromUtf8(std::string(what) + " «" + EscapeControls(path.string()) + "»: " + reason);
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A file that does not exist yet is written as an unnamed file of its folder and then given its
// name, which fails if the name was taken meanwhile: whoever looks sees no file or the whole one.
// False when this way is not open here (the name exists, or the file system has no unnamed
// files); the file is then left to QSaveFile, whose errors are the ones the user knows.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const Descriptor file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.get() < 0 || ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EInOutError(describe("Не удалось записать файл", path, std::strerror(written < 0 ? errno : EIO)));
        bytes.remove_prefix(std::size_t(written));
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST || errno == ENOENT)
        return false;
    throw EInOutError(describe("Не удалось записать файл", path, std::strerror(errno)));
}

} // namespace

void WriteReplacingFile(const std::filesystem::path& path, std::string_view bytes, Flush flush)
{
    if (flush == Flush::Later && writeNewFile(path, bytes))
        return;
    // Unbuffered, so that every short write is seen here: a buffered QSaveFile can commit a file
    // cut short by a full disk or a file-size limit.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path.string())));
    const auto reason = [&file] { return file.errorString().toStdString(); };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored))
            throw EInOutError(describe("Не удалось записать файл", path, reason()));
        throw EFOpenError(describe("Не удалось создать файл", path, reason()));
    }
    while (!bytes.empty()) {
        const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
        if (written <= 0)
            throw EInOutError(describe("Не удалось записать файл", path, reason()));
        bytes.remove_prefix(std::size_t(written));
    }
    if (!file.commit())
        throw EInOutError(describe("Не удалось записать файл", path, reason()));
}

void FlushFileSystem(const std::filesystem::path& folder)
{
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::syncfs(directory.get()) != 0)
        throw EInOutError(describe("Не удалось записать файлы на диск в папке", folder, std::strerror(errno)));
}
