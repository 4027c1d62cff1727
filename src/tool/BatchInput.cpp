/*
 * Gives every source of batch bytes the same form: a file that can be read at any offset, with a
 * size fixed at the start. A regular file is used directly, while pipes, devices and standard
 * input are first copied by spooled() into an unnamed temporary file, and bytes in memory are
 * written to one. read() then serves all of them alike and turns system errors into ToolError.
 */
#include "BatchInput.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "ReportToolError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::size_t copyBlock = 64 * 1024;

std::optional<FileId> regularFileOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

} // namespace

BatchInput::BatchInput(PositionalFile file, std::uint64_t size, std::string failure)
    : m_file(std::move(file))
    , m_size(size)
    , m_failure(std::move(failure))
{
}

BatchInput BatchInput::open(const std::filesystem::path& path)
{
    std::string failure = "не удалось прочитать файл пакета «" + escapeControls(path.string()) + "»";
    PositionalFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // When opening fails, fstat is not called, so errno still tells why the open failed.
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0)
        throw ToolError(failure + ": " + systemErrorText(errno));
    // A directory opens for reading without an error, so it has to be refused here by hand.
    if (S_ISDIR(status.st_mode))
        throw ToolError(failure + ": " + systemErrorText(EISDIR));
    // The descriptor is only lent to spooled(); `file` closes it after the copy is complete.
    if (!S_ISREG(status.st_mode))
        return spooled(file.fd(), std::move(failure));
    BatchInput input(std::move(file), std::uint64_t(status.st_size), std::move(failure));
    input.m_identity = FileId{status.st_dev, status.st_ino};
    return input;
}

BatchInput BatchInput::standardInput()
{
    BatchInput input = spooled(STDIN_FILENO, "не удалось прочитать стандартный ввод");
    // Even a regular file on standard input is copied, from its current position on; the identity
    // still names the original file.
    input.m_identity = regularFileOf(STDIN_FILENO);
    return input;
}

BatchInput BatchInput::ofBytes(std::string_view bytes)
{
    try {
        PositionalFile file = PositionalFile::unnamed();
        file.writeAt(0, bytes);
        return BatchInput(std::move(file), bytes.size(), "не удалось прочитать файл пакета");
    } catch (const std::system_error& error) {
        throw ToolError("временный файл пакета: " + systemErrorText(error.code()));
    }
}

BatchInput BatchInput::spooled(int fd, std::string failure)
{
    PositionalFile copy;
    std::uint64_t size = 0;
    std::string buffer(copyBlock, '\0');
    try {
        copy = PositionalFile::unnamed();
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got == 0)
                break;
            if (got < 0) {
                // A signal arrived before any byte was read; nothing is lost, and the read is
                // tried again.
                if (errno == EINTR)
                    continue;
                throw ToolError(failure + ": " + systemErrorText(errno));
            }
            copy.writeAt(size, std::string_view(buffer.data(), std::size_t(got)));
            // Raised only after the write, so `size` is both the offset of the next block and the
            // total in the end.
            size += std::uint64_t(got);
        }
    } catch (const std::system_error& error) {
        throw ToolError(failure + ": временный файл: " + systemErrorText(error.code()));
    }
    return BatchInput(std::move(copy), size, std::move(failure));
}

std::size_t BatchInput::read(std::uint64_t offset, char* into, std::size_t size) const
{
    // This test must come first, or the unsigned m_size - offset below would wrap round. With 100
    // bytes, a request for 64 at offset 90 is cut to 10.
    if (offset >= m_size)
        return 0;
    if (size > m_size - offset)
        size = std::size_t(m_size - offset);
    try {
        return m_file.readAt(offset, into, size);
    } catch (const std::system_error& error) {
        throw ToolError(m_failure + ": " + systemErrorText(error.code()));
    }
}
