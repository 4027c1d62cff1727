/*
 * Tests how questions.txt, blocks.txt and keys.txt are parsed and what remains in TestContent when
 * parsing fails. A test writes UTF-8 lines into a temporary data folder, loads it and compares the
 * result with Windows-1251 strings made by Cp1251::fromUtf8. Tests of failures call load on a
 * local object instead of going through loadedFrom, because they look at the partly filled content
 * after the exception. Blocks are read before keys, so a bad block header also leaves the keys
 * empty.
 */
#include "TestContent.h"
#include "Cp1251.h"
#include "PlatformError.h"
#include "TempDataFolder.h"
#include "ThrowMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// The count may differ from 99, which lets a test write a file that is too long or too short.
Lines questionLines(int count)
{
    Lines lines;
    for (int k = 1; k <= count; ++k)
        lines.push_back(numbered("Вопрос номер ", k));
    return lines;
}

// 22 key records: key i lists i and i + 50 (key 22 only 99).
Lines keyLines()
{
    Lines lines;
    for (int i = 1; i <= KeyCount; ++i) {
        // Two lines per key put the title of key i at index 2i - 2 and its items at 2i - 1. Tests
        // that replace lines[1], lines[5] or lines[7] thus change the items of keys 1, 3 and 4.
        lines.push_back(numbered("Показатель ", i));
        lines.push_back(i == 22 ? "99" : std::to_string(i) + " " + std::to_string(i + 50));
    }
    return lines;
}

TBlockInfo block(std::int32_t first, std::int32_t last, const std::string& utf8Text)
{
    return {first, last, Cp1251::fromUtf8(utf8Text)};
}

// Returns the content by value, so nothing of it can be examined when load throws.
TestContent loadedFrom(const TempDataFolder& folder)
{
    TestContent content;
    content.load(folder.appDir());
    return content;
}

// The token is quoted as it stands in the file: an item $64 is reported as '$64', not as 100.
std::string keyError(int key, const std::string& token)
{
    return "Ключ " + std::to_string(key) + ": '" + token + "' не является номером вопроса от 1 до 99";
}

} // namespace

TEST(TestContent, WithoutDataFolderEverythingStaysEmpty)
{
    TempDataFolder folder;
    folder.remove("");
    const TestContent content = loadedFrom(folder);
    // A missing data folder is no error: AppDir is still set, and the three arrays keep their
    // default values.
    EXPECT_EQ(content.AppDir, folder.appDir());
    EXPECT_EQ(content.AppDir.string().back(), '/');
    EXPECT_EQ(content.Questions, TQuestions{});
    EXPECT_EQ(content.Blocks, TBlocks{});
    EXPECT_EQ(content.Keys, TKeys{});
}

TEST(TestContent, AppDirGetsItsTrailingSeparator)
{
    TempDataFolder folder;
    TestContent content;
    // For a path ending in a separator, parent_path() gives the same folder without it, so load
    // has to add the separator itself.
    content.load(folder.appDir().parent_path());
    EXPECT_EQ(content.AppDir, folder.appDir());
}

TEST(TestContent, ReadsAllThreeFiles)
{
    TempDataFolder folder;
    folder.writeLines("questions.txt", questionLines(99));
    // A line holding just # closes a record. The last block has none and is closed by the end of
    // the file.
    folder.writeLines("blocks.txt", {"1 25", "Первый блок.", "#", "26 50", "Второй", "#", "51 75", "Третий", "#",
                                     "76 99", "Четвёртый"});
    folder.writeLines("keys.txt", keyLines());
    const TestContent content = loadedFrom(folder);

    EXPECT_EQ(content.Questions[1], Cp1251::fromUtf8("Вопрос номер 1"));
    EXPECT_EQ(content.Questions[99], Cp1251::fromUtf8("Вопрос номер 99"));
    EXPECT_EQ(content.Blocks[1], block(1, 25, "Первый блок."));
    EXPECT_EQ(content.Blocks[4], block(76, 99, "Четвёртый"));
    EXPECT_EQ(content.Keys[1].Title, Cp1251::fromUtf8("Показатель 1"));
    EXPECT_EQ(content.Keys[21].Items, (std::vector<std::int32_t>{21, 71}));
    EXPECT_EQ(content.Keys[21].Count, 2);
    EXPECT_EQ(content.Keys[22].Items, std::vector<std::int32_t>{99});
    EXPECT_EQ(content.Keys[22].Count, 1);
}

TEST(TestContent, Questions)
{
    TempDataFolder folder;
    // Lines after the 99th are ignored; with 50 lines, questions 51 to 99 stay empty.
    folder.writeLines("questions.txt", questionLines(120));
    EXPECT_EQ(loadedFrom(folder).Questions[99], Cp1251::fromUtf8("Вопрос номер 99"));

    folder.writeLines("questions.txt", questionLines(50));
    const TestContent short50 = loadedFrom(folder);
    EXPECT_EQ(short50.Questions[50], Cp1251::fromUtf8("Вопрос номер 50"));
    EXPECT_EQ(short50.Questions[51], "");
    EXPECT_EQ(short50.Questions[99], "");

    // Only LF ends a line, and a CR is dropped wherever it stands, so "lone\rCR" becomes "loneCR".
    // Leading and trailing blanks are kept.
    folder.write("questions.txt", "  spaced \t\r\nlone\rCR\nLF only\r\n");
    const TestContent raw = loadedFrom(folder);
    EXPECT_EQ(raw.Questions[1], "  spaced \t");
    EXPECT_EQ(raw.Questions[2], "loneCR");
    EXPECT_EQ(raw.Questions[3], "LF only");
    EXPECT_EQ(raw.Questions[4], "");
}

TEST(TestContent, Blocks)
{
    struct Case {
        const char* name;
        Lines file;
        // One entry for each of the four blocks; {} stands for a record that was never filled.
        std::vector<TBlockInfo> expected;
    };
    // The two header numbers may stand on separate lines, and the rest of the second number's line
    // is dropped. Text lines are joined with a space once there is text: "", "abc", "", "def" grow
    // as "", "abc", "abc ", "abc  def". A $ or x prefix marks hexadecimal, so $1 x19 is 1 to 25.
    // Block numbers are not checked against the questionnaire, hence -5 is accepted.
    const Case cases[] = {
        {"words after the numbers are ignored",
         {"1 25 первый блок", "Текст", "#", "26 99", "Ещё"},
         {block(1, 25, "Текст"), block(26, 99, "Ещё"), {}, {}}},
        {"header over two lines", {"1", "25", "Текст"}, {block(1, 25, "Текст"), {}, {}, {}}},
        {"hash and space is text", {"1 2", "# ", "#", "3 4", "x"}, {block(1, 2, "# "), block(3, 4, "x"), {}, {}}},
        {"lines joined by spaces; a leading empty line adds nothing",
         {"1 2", "", "abc", "", "def"},
         {block(1, 2, "abc  def"), {}, {}, {}}},
        {"header followed by the terminator",
         {"1 2", "#", "3 4", "#", "5 6", "Текст"},
         {block(1, 2, ""), block(3, 4, ""), block(5, 6, "Текст"), {}}},
        {"nothing after the fourth record is read",
         {"1 1", "#", "2 2", "#", "3 3", "#", "4 4", "d", "#", "junk junk", "more"},
         {block(1, 1, ""), block(2, 2, ""), block(3, 3, ""), block(4, 4, "d")}},
        {"hexadecimal and negative numbers",
         {"$1 x19", "#", "-5 0X7FFFFFFF"},
         {block(1, 25, ""), block(-5, 2147483647, ""), {}, {}}},
        {"empty file", {}, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        folder.writeLines("blocks.txt", c.file);
        const TestContent content = loadedFrom(folder);
        for (int i = 1; i <= BlockCount; ++i) {
            SCOPED_TRACE(i);
            // Blocks counts from 1, the expected vector from 0.
            EXPECT_EQ(content.Blocks[i], c.expected[i - 1]);
        }
    }
}

TEST(TestContent, BadBlockHeaderStopsTheLoading)
{
    // The bad number is the second, the first and again the second of the header; a fraction is
    // refused like letters are.
    for (const char* header : {"1 2a", "a 25", "1 2.0"}) {
        SCOPED_TRACE(header);
        TempDataFolder folder;
        folder.writeLines("blocks.txt", {"1 25", "Текст", "#", header, "Второй"});
        folder.writeLines("keys.txt", keyLines());
        TestContent content;
        EXPECT_THROW_MSG(content.load(folder.appDir()), EInOutError, "Invalid numeric input");
        // The record completed before the error keeps its values.
        EXPECT_EQ(content.Blocks[1], block(1, 25, "Текст"));
        EXPECT_EQ(content.Blocks[2].Text, "") << "the record's text is not read";
        EXPECT_EQ(content.Keys[1].Count, 0) << "keys.txt is not read";
    }
}

TEST(TestContent, KeyItems)
{
    struct Case {
        const char* name;
        std::string items;
        std::vector<std::int32_t> expected;
    };
    // Repeated items are kept, so "5 5" gives a Count of 2. Hexadecimal $63 is 99, the highest
    // question allowed.
    const Case cases[] = {
        {"three numbers", "3 17 45", {3, 17, 45}},
        {"one number", "12", {12}},
        {"repeated number counts twice", "5 5", {5, 5}},
        {"hexadecimal", "$63 x1", {99, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        Lines lines = keyLines();
        lines[1] = c.items;
        folder.writeLines("keys.txt", lines);
        const TestContent content = loadedFrom(folder);
        EXPECT_EQ(content.Keys[1].Items, c.expected);
        EXPECT_EQ(content.Keys[1].Count, static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST(TestContent, BadKeyItemsStopTheLoading)
{
    struct Case {
        const char* name;
        std::string items;
        std::string message;
    };
    // Every single space separates, so "3  17" splits into "3", "" and "17", and the empty token
    // fails; an empty line is one empty token. A tab stays inside its token. Control bytes appear
    // in the message as \x and two hexadecimal digits. The explicit length 5 keeps the NUL and the
    // z after it in the string.
    const Case cases[] = {
        {"two spaces", "3  17", "'' is not a valid integer value"},
        {"trailing space", "3 17 ", "'' is not a valid integer value"},
        {"empty line", "", "'' is not a valid integer value"},
        {"letters", "3 x 5", "'x' is not a valid integer value"},
        {"a tab does not separate", "3\t17", "'3\\x0917' is not a valid integer value"},
        {"a NUL is shown, not cut at", std::string("3 1\0z", 5), "'1\\x00z' is not a valid integer value"},
        {"an escape sequence is shown", "3 \x1B[2J", "'\\x1B[2J' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        Lines lines = keyLines();
        lines[5] = c.items;
        folder.writeLines("keys.txt", lines);
        TestContent content;
        EXPECT_THROW_MSG(content.load(folder.appDir()), EConvertError, c.message);
        EXPECT_EQ(content.Keys[2].Items, (std::vector<std::int32_t>{2, 52})) << "earlier keys are kept";
        EXPECT_EQ(content.Keys[3].Title, Cp1251::fromUtf8("Показатель 3"));
        // The title was stored before the items line was parsed, but a valid number ahead of the
        // bad one, such as the 3 in "3 x 5", must not remain in the key.
        EXPECT_EQ(content.Keys[3].Count, 0);
        EXPECT_TRUE(content.Keys[3].Items.empty()) << "the failing key holds no items";
        EXPECT_EQ(content.Keys[4].Title, "");
    }
}

TEST(TestContent, KeyItemsOutsideTheQuestionnaireAreRejected)
{
    // 0 and 100 lie just outside the two ends of the range, and $64 is 100 again in hexadecimal.
    // 2147483647 still fits 32 bits, so it has to fail on the range and not on the conversion.
    for (const char* item : {"0", "100", "-5", "$64", "2147483647"}) {
        SCOPED_TRACE(item);
        TempDataFolder folder;
        Lines lines = keyLines();
        // The bad item stands between two good ones, so the Count of 0 below shows that the
        // leading 1 was not kept either.
        lines[7] = std::string("1 ") + item + " 3";
        folder.writeLines("keys.txt", lines);
        TestContent content;
        EXPECT_THROW_MSG(content.load(folder.appDir()), EConvertError, keyError(4, item));
        EXPECT_EQ(content.Keys[4].Count, 0);
    }
}

TEST(TestContent, TwentyOneKeyRecordsFailOnTheMissingItemsLine)
{
    TempDataFolder folder;
    Lines lines = keyLines();
    // 42 lines are 21 whole records. Past the end of the file key 22 reads an empty title and an
    // empty items line, which fails just as an empty line inside the file does.
    lines.resize(42);
    folder.writeLines("keys.txt", lines);
    TestContent content;
    EXPECT_THROW_MSG(content.load(folder.appDir()), EConvertError, "'' is not a valid integer value");
    EXPECT_EQ(content.Keys[21].Count, 2);
    EXPECT_EQ(content.Keys[22].Title, "");
    EXPECT_EQ(content.Keys[22].Count, 0);
}

TEST(TestContent, MissingFilesAreSkipped)
{
    TempDataFolder folder;
    folder.writeLines("blocks.txt", {"1 25", "Текст"});
    folder.writeLines("keys.txt", keyLines());
    const TestContent content = loadedFrom(folder);
    EXPECT_EQ(content.Questions[1], "");
    EXPECT_EQ(content.Blocks[1], block(1, 25, "Текст"));
    EXPECT_EQ(content.Keys[22].Count, 1);

    folder.remove("blocks.txt");
    // An empty file is not treated like a missing one: key 1 is read from it, and its empty items
    // line cannot be converted.
    folder.write("keys.txt", "");
    EXPECT_THROW(loadedFrom(folder), EConvertError) << "an empty keys.txt is opened and fails";
}

TEST(TestContent, LoadDataReadsAGivenFolderAndLeavesAppDir)
{
    TempDataFolder folder;
    folder.writeLines("questions.txt", questionLines(3));
    TestContent content;
    // loadData takes the data folder itself, whereas load takes the application folder and records
    // it in AppDir.
    content.loadData(folder.dataDir());
    EXPECT_EQ(content.AppDir, std::filesystem::path());
    EXPECT_EQ(content.Questions[3], Cp1251::fromUtf8("Вопрос номер 3"));
}
