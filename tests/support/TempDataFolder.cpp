/*
 * Makes a uniquely named folder tree for one test and deletes it when the object is destroyed.
 * Both ways of writing end in write(), which returns the object so that calls can be chained;
 * writeLines first has crlfText encode its lines.
 */
#include "TempDataFolder.h"

#include "Cp1251.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TempDataFolder::TempDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kordinel-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, which then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
    m_appDir = m_root / "";
    std::filesystem::create_directory(dataDir());
}

TempDataFolder::~TempDataFolder()
{
    // The error code keeps a failed cleanup from throwing out of the destructor. Owner rights are
    // restored first, as a root without them could not be emptied.
    std::error_code ignored;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_root, ignored);
}

TempDataFolder& TempDataFolder::write(std::string_view name, std::string_view bytes)
{
    std::ofstream out(dataDir() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write a test file");
    return *this;
}

TempDataFolder& TempDataFolder::writeLines(std::string_view name, const std::vector<std::string>& utf8Lines)
{
    return write(name, crlfText(utf8Lines));
}

void TempDataFolder::remove(std::string_view name) { std::filesystem::remove_all(dataDir() / name); }

std::string TempDataFolder::crlfText(const std::vector<std::string>& utf8Lines)
{
    std::string text;
    for (const std::string& line : utf8Lines)
        text += Cp1251::fromUtf8(line) + "\r\n";
    return text;
}
