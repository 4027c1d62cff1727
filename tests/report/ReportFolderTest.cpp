/*
 * Tests how ReportFolder places a set of named files in a folder, reads them back and tells that
 * the folder is gone. The fixture lays out afresh for each test one name of each kind: a link to a
 * file, a link to nothing, a plain file and a subfolder. The checks look at the folder's names and
 * also at the folder the links lead to, so both a half-placed report and a write through a link
 * show up.
 */
#include "ReportFolder.h"

#include "Cp1251.h"
#include "Files.h"
#include "PlatformError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

class ReportFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(dir.path().toStdString()) / "out";
        other = fs::path(dir.path().toStdString()) / "other";
        fs::create_directories(folder);
        fs::create_directories(other);
        writeFile(other / "target", "target");
        // Link targets are resolved from the link's own folder, so this one leads from out to
        // other/target; nothing creates other/none, which leaves the second link dangling.
        fs::create_symlink("../other/target", folder / "link");
        fs::create_symlink("../other/none", folder / "dangling");
        writeFile(folder / "kept", "kept");
        fs::create_directory(folder / "folder");
    }

    // Every name in the folder, hidden ones too.
    std::set<std::string> names() const { return filesIn(folder); }

    QTemporaryDir dir;
    fs::path folder;
    fs::path other;
};

} // namespace

// A report's files take their places together: with Keep a name held by anything, a link that
// leads nowhere too, leaves none of them, and a folder in the way is an error naming the file.
TEST_F(ReportFolderTest, KeepsEveryFileThatIsThere)
{
    const ReportFolder files(folder);
    const std::vector<std::string> listed = files.names(); // without folders
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), (std::set<std::string>{"link", "dangling", "kept"}));
    const std::set<std::string> before = names();
    for (const char* taken : {"link", "dangling", "kept"}) {
        SCOPED_TRACE(taken);
        // The taken name comes last, so two free names precede the conflict; a placing that
        // stopped there without undoing them would leave a.xml and a.jpg in names().
        const NamedBytes report[] = {{"a.xml", "xml"}, {"a.jpg", "jpg"}, {taken, "new"}};
        EXPECT_FALSE(files.place(report, ExistingFiles::Keep));
        EXPECT_EQ(names(), before);
    }
    const NamedBytes blocked[] = {{"a.xml", "xml"}, {"folder", "new"}};
    try {
        files.place(blocked, ExistingFiles::Keep);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Не удалось записать файл «" + (folder / "folder").string() + "»: это папка, а не файл");
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(readFile(other / "target"), "target");
    EXPECT_FALSE(fs::exists(other / "none"));

    const NamedBytes report[] = {{"a.xml", "xml"}, {"a.html", "html"}};
    EXPECT_TRUE(files.place(report, ExistingFiles::Keep));
    EXPECT_EQ(readFile(folder / "a.xml"), "xml");
    EXPECT_EQ(readFile(folder / "a.html"), "html");
}

// With Replace a link itself is replaced by the file, never its target, and nothing else is left.
TEST_F(ReportFolderTest, ReplacesLinksAndNotWhatTheyLeadTo)
{
    const ReportFolder files(folder);
    const NamedBytes report[] = {{"link", "new link"}, {"dangling", "new dangling"}, {"kept", "new kept"}};
    EXPECT_TRUE(files.place(report, ExistingFiles::Replace));
    for (const NamedBytes& file : report) {
        // symlink_status looks at the name itself; status would follow an unreplaced link to
        // target and report a regular file all the same.
        EXPECT_EQ(fs::symlink_status(folder / file.Name).type(), fs::file_type::regular) << file.Name;
        EXPECT_EQ(readFile(folder / file.Name), file.Bytes);
    }
    EXPECT_EQ(readFile(other / "target"), "target");
    EXPECT_FALSE(fs::exists(other / "none"));
    EXPECT_EQ(names(), (std::set<std::string>{"link", "dangling", "kept", "folder"}));

    // The plain file that replaced the link is readable, so the nullopt after the link is put back
    // comes from the link and not from the name.
    EXPECT_FALSE(files.read("link", 100) == std::nullopt);
    fs::remove(folder / "link");
    fs::create_symlink("../other/target", folder / "link");
    EXPECT_EQ(files.read("link", 100), std::nullopt) << "a link is read as no file";
    EXPECT_EQ(files.regularFile("link"), std::nullopt);
}

TEST_F(ReportFolderTest, KnowsWhenItsFolderIsGone)
{
    const ReportFolder files(folder);
    EXPECT_FALSE(files.vanished());
    fs::rename(folder, fs::path(dir.path().toStdString()) / "moved");
    // The old path no longer exists here, so the answer cannot come from looking that path up.
    EXPECT_FALSE(files.vanished()) << "a folder moved is still there";
    fs::remove_all(fs::path(dir.path().toStdString()) / "moved");
    EXPECT_TRUE(files.vanished());
    const NamedBytes report[] = {{"a.xml", "xml"}};
    EXPECT_THROW(files.place(report, ExistingFiles::Keep), EInOutError);
}
