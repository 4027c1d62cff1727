/*
 * Owns one file descriptor and reads, writes and resizes through it at explicit offsets, so no
 * shared file position matters. A descriptor of -1 means that the object holds nothing, which is
 * how a move leaves its source. System calls interrupted by a signal are repeated, and other
 * failures throw with errno.
 */
#include "PositionalFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

} // namespace

PositionalFile::PositionalFile(PositionalFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

PositionalFile& PositionalFile::operator=(PositionalFile&& other) noexcept
{
    // Without this check, moving an object onto itself would close the descriptor it goes on
    // holding.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

PositionalFile::~PositionalFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PositionalFile PositionalFile::unnamed()
{
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    if (folder.empty())
        folder = "/tmp";
    // O_EXCL together with O_TMPFILE keeps the file from being given a name later.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        return PositionalFile(fd);
    // File systems without unnamed files get a named one that is removed at once.
    std::FILE* file = std::tmpfile();
    if (!file)
        fail("tmpfile");
    // fclose closes the stream's own descriptor, so a duplicate must be taken before it to keep
    // the file alive.
    const int copy = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
    // fclose may change errno, so the reason for a failed duplication is saved and then restored
    // for fail.
    const int error = errno;
    std::fclose(file);
    if (copy < 0) {
        errno = error;
        fail("tmpfile");
    }
    return PositionalFile(copy);
}

std::size_t PositionalFile::readAt(std::uint64_t offset, char* into, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        // One pread may return less than asked, so the loop asks for the remainder until the
        // buffer is full or 0 marks the end of the file.
        const ssize_t got = ::pread(m_fd, into + done, size - done, off_t(offset + done));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("pread");
        }
        done += std::size_t(got);
    }
    return done;
}

void PositionalFile::writeAt(std::uint64_t offset, std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(m_fd, bytes.data(), bytes.size(), off_t(offset));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail("pwrite");
        }
        // After a partial write, the text and the offset move on together, so the next round
        // continues where this one stopped.
        bytes.remove_prefix(std::size_t(put));
        offset += std::uint64_t(put);
    }
}

void PositionalFile::resize(std::uint64_t size) const
{
    while (::ftruncate(m_fd, off_t(size)) != 0)
        if (errno != EINTR)
            fail("ftruncate");
}
