#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// A private folder in memory (or in the temporary folder) for the files that the loaders under
// test read by path; it lives as long as the fuzzing process and is removed at its normal end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Replaces the file `name` with exactly the given bytes and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};
