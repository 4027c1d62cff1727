#include "ReplacingFile.h"

#include "ErrorText.h"
#include "FileMessage.h"
#include "PlatformError.h"
#include "PositionalFile.h"
#include "ReplacingFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <deque>
#include <unistd.h>

namespace {

// A file that does not exist yet is written as an unnamed file of its folder and then given its
// name, which fails if the name was taken meanwhile: whoever looks sees no file or the whole one.
// False when this way is not open here (the name exists, or the file system has no unnamed
// files); the file is then left to ReplacingFileWriter, whose errors are the ones the user knows.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const PositionalFile file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.fd() < 0 || ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    try {
        file.writeAt(0, bytes);
    } catch (const std::system_error& error) {
        throw EInOutError(fileMessage("Не удалось записать файл", path, systemErrorText(error.code())));
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST || errno == ENOENT)
        return false;
    throw EInOutError(fileMessage("Не удалось записать файл", path, systemErrorText(errno)));
}

} // namespace

void writeReplacingFile(const std::filesystem::path& path, std::string_view bytes, Flush flush)
{
    if (flush == Flush::Later && writeNewFile(path, bytes))
        return;
    ReplacingFileWriter file(path);
    file.write(bytes);
    file.commit();
}

void flushFileSystem(const std::filesystem::path& folder)
{
    const PositionalFile directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd() < 0 || ::syncfs(directory.fd()) != 0)
        throw EInOutError(fileMessage("Не удалось записать файлы на диск в папке", folder, systemErrorText(errno)));
}

void writeReplacingFiles(std::span<const FileBytes> files)
{
    std::deque<ReplacingFileWriter> writers;
    for (const FileBytes& file : files)
        writers.emplace_back(file.Path).write(file.Bytes);
    for (ReplacingFileWriter& writer : writers)
        writer.commit();
}
