#include "ReplacingFile.h"

#include "Cp1251.h"
#include "PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

std::string describe(const char* what, const std::filesystem::path& path, int error)
{
    return Cp1251::fromUtf8(std::string(what) + " «" + path.string() + "»: " + std::strerror(error));
}

// A short name, so that a final name near the length limit still gets its temporary file.
std::filesystem::path temporaryName(const std::filesystem::path& path, std::mt19937& random)
{
    char name[32];
    std::snprintf(name, sizeof name, ".kordinel-%08x.tmp", unsigned(random()));
    return path.parent_path() / name;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

void WriteReplacingFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::mt19937 random(std::random_device{}());
    std::filesystem::path temporary;
    int fd = -1;
    do {
        temporary = temporaryName(path, random);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        throw EFOpenError(describe("Не удалось создать файл", path, errno));

    int error = 0;
    if (!writeAll(fd, bytes))
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error == 0)
        return;
    ::unlink(temporary.c_str());
    throw EInOutError(describe("Не удалось записать файл", path, error));
}
