/*
 * Makes a uniquely named folder, in shared memory where that is writable, rewrites files in it on
 * request and deletes the whole tree on destruction.
 */
#include "ScratchFolder.h"

#include "FuzzCheck.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path baseFolder()
{
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace

ScratchFolder::ScratchFolder()
{
    // mkdtemp overwrites the six X in place, so the name is a mutable string and m_path is taken
    // only after the call.
    std::string name = (baseFolder() / "kordinel-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(name.data()) != nullptr);
    m_path = name;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchFolder::write(std::string_view name, std::string_view bytes) const
{
    const std::filesystem::path file = m_path / name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    // A write may take fewer bytes than asked, so each round goes on from `done`; empty input
    // leaves an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(written > 0);
        done += std::size_t(written);
    }
    ::close(fd);
    return file;
}
