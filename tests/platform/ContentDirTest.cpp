#include "ContentDir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A prefix laid out as an installation: PREFIX/bin for the programs and, as each case asks,
// Data/ beside them and PREFIX/share/kordinel/Data.
class Prefix {
public:
    Prefix()
    {
        std::string pattern = (fs::temp_directory_path() / "kordinel-prefix-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        fs::create_directories(m_root / "bin");
    }
    ~Prefix()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const fs::path& root() const { return m_root; }
    fs::path bin() const { return m_root / "bin" / ""; }

private:
    fs::path m_root;
};

} // namespace

TEST(ContentDirTest, DataBesideTheProgramComesBeforeTheInstalledData)
{
    struct Case {
        const char* name;
        std::vector<const char*> folders; // made under the prefix
        std::vector<const char*> files;
        const char* expected; // relative to the prefix
    };
    const Case cases[] = {
        {"beside only", {"bin/Data"}, {}, "bin/"},
        {"installed only", {"share/kordinel/Data"}, {}, "share/kordinel/"},
        {"both: the one beside wins", {"bin/Data", "share/kordinel/Data"}, {}, "bin/"},
        {"neither: beside, where the errors will point", {}, {}, "bin/"},
        {"a file named Data beside is no folder", {"share/kordinel/Data"}, {"bin/Data"}, "share/kordinel/"},
        {"an installed Data that is a file is not taken", {}, {"share/kordinel/Data"}, "bin/"},
        {"share/kordinel without Data", {"share/kordinel"}, {}, "bin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefix prefix;
        for (const char* folder : c.folders)
            fs::create_directories(prefix.root() / folder);
        for (const char* file : c.files) {
            fs::create_directories((prefix.root() / file).parent_path());
            FILE* f = std::fopen((prefix.root() / file).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        EXPECT_EQ(contentDir(prefix.bin()), prefix.root() / c.expected);
        // The folder is the same whether or not the executable's folder ends in a separator.
        EXPECT_EQ(contentDir(prefix.root() / "bin"), prefix.root() / c.expected);
    }
}
