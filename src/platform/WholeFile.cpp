#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <class Bytes>
int readInto(const std::filesystem::path& path, Bytes& bytes, std::uintmax_t limit)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        error = EISDIR;
    // The text is made as large as the file at once: grown by doubling, a long file would be
    // copied again and again, each time into memory touched for the first time.
    if (error == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(std::size_t(std::min<std::uintmax_t>(std::uintmax_t(status.st_size), limit)));
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        if (std::uintmax_t(got) > limit - bytes.size())
            error = EFBIG;
        else
            bytes.append(buffer, std::size_t(got));
    }
    ::close(fd);
    if (error != 0)
        bytes.clear();
    return error;
}

} // namespace

WholeFile readWholeFile(const std::filesystem::path& path, std::uintmax_t limit)
{
    WholeFile file;
    file.Error = readInto(path, file.Bytes, limit);
    return file;
}

int readWholeFile(const std::filesystem::path& path, LargeText& bytes)
{
    return readInto(path, bytes, UINTMAX_MAX);
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(Utf8ByteOrderMark))
        text.remove_prefix(Utf8ByteOrderMark.size());
    return text;
}
