#pragma once

#include "PositionalFile.h"
#include "ReportFolder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The bytes of a batch file, to be read from any offset as often as needed and never held whole:
// a file as it is, or what comes from a pipe or the terminal first copied into an unnamed
// temporary file. Its failures throw ToolError.
class BatchInput {
public:
    static BatchInput open(const std::filesystem::path& path);
    static BatchInput standardInput();
    static BatchInput ofBytes(std::string_view bytes);

    std::uint64_t size() const { return m_size; }
    // Up to `size` bytes from `offset`; fewer only at the end.
    std::size_t read(std::uint64_t offset, char* into, std::size_t size) const;
    // The file the bytes come from, when they come from one: a file as it is or on standard input.
    std::optional<FileId> identity() const { return m_identity; }

private:
    BatchInput(PositionalFile file, std::uint64_t size, std::string failure);
    // Copies everything that `fd` gives.
    static BatchInput spooled(int fd, std::string failure);

    PositionalFile m_file;
    // Taken when opened: the passes over the file read the same bytes even if it grows meanwhile.
    std::uint64_t m_size;
    std::string m_failure; // the message of a failed read
    std::optional<FileId> m_identity;
};
