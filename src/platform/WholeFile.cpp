#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WholeFile readWholeFile(const std::filesystem::path& path, std::uintmax_t limit)
{
    WholeFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.Error = errno;
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        file.Error = EISDIR;
    // The text is made as large as the file at once: grown by doubling, a long file would be
    // copied again and again, each time into memory touched for the first time.
    if (file.Error == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        file.Bytes.reserve(std::size_t(std::min<std::uintmax_t>(std::uintmax_t(status.st_size), limit)));
    char buffer[65536];
    while (file.Error == 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno != EINTR)
                file.Error = errno;
            continue;
        }
        if (std::uintmax_t(got) > limit - file.Bytes.size())
            file.Error = EFBIG;
        else
            file.Bytes.append(buffer, std::size_t(got));
    }
    ::close(fd);
    if (file.Error != 0)
        file.Bytes.clear();
    return file;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(Utf8ByteOrderMark))
        text.remove_prefix(Utf8ByteOrderMark.size());
    return text;
}
