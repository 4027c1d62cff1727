#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A program folder with a Data folder in a fresh temporary directory, removed again at the end of
// the test. Files are written byte for byte; the line helpers take UTF-8 and write Windows-1251.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The program folder, with its trailing '/'.
    const std::filesystem::path& appDir() const { return m_appDir; }
    std::filesystem::path dataDir() const { return m_appDir / "Data"; }

    // Writes Data/<name> with exactly the given bytes.
    TempDataFolder& write(std::string_view name, std::string_view bytes);
    // Writes Data/<name> as Windows-1251 lines each ended by CR LF.
    TempDataFolder& writeLines(std::string_view name, const std::vector<std::string>& utf8Lines);
    void remove(std::string_view name);

    // Lines joined by CR LF, each converted from UTF-8 to Windows-1251.
    static std::string crlfText(const std::vector<std::string>& utf8Lines);

private:
    std::filesystem::path m_root;
    std::filesystem::path m_appDir;
};
