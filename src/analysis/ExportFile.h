#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

// An export's file, written under a temporary name beside its place and given its name only when
// it is whole, so that a failed or stopped export leaves no part of a file under the name, and an
// earlier file of that name stays as it was until the new one is complete. Failures throw
// EInOutError naming the file.
class ExportFile {
public:
    explicit ExportFile(std::filesystem::path path);
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;
    ~ExportFile();

    const std::filesystem::path& path() const { return m_path; }
    // The temporary file, for a library that writes a file by its name.
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

    void write(std::string_view bytes);
    // Flushes the file to the disk and gives it its name.
    void commit();
    [[noreturn]] void fail(const std::string& reason) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};
