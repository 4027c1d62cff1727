#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// An open file read and written at given offsets, closed with this object. Its failures throw
// std::system_error.
class PositionalFile {
public:
    explicit PositionalFile(int fd = -1) noexcept
        : m_fd(fd)
    {
    }
    PositionalFile(PositionalFile&& other) noexcept;
    PositionalFile& operator=(PositionalFile&& other) noexcept;
    PositionalFile(const PositionalFile&) = delete;
    PositionalFile& operator=(const PositionalFile&) = delete;
    ~PositionalFile();

    // A new empty file in the temporary folder that has no name, so that it is gone with its
    // descriptor however the program ends.
    static PositionalFile unnamed();

    int fd() const { return m_fd; }
    // Up to `size` bytes from `offset`; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t offset, char* into, std::size_t size) const;
    void writeAt(std::uint64_t offset, std::string_view bytes) const;
    void resize(std::uint64_t size) const;

private:
    int m_fd;
};
