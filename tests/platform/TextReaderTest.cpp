/*
 * Drives TextReader over texts in memory and over real files, checking lines, integers, end of
 * file and line numbers. Line and integer reads share one position, so several tests mix them and
 * check where the earlier call left off. Files also bring in chunked reading, conversion of UTF-8
 * to Windows-1251 and errors that name the path. A file that is missing, or a folder, gives an
 * empty result, whereas one that may not be read throws.
 */
#include "TextReader.h"
#include "Cp1251.h"
#include "PlatformError.h"
#include "TempDataFolder.h"
#include "ThrowMsg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Reads a fixed number of lines instead of stopping at eof, so the tables can also state that
// reads past the end give empty strings.
std::vector<std::string> readLines(std::string text, int count)
{
    auto reader = TextReader::fromText(std::move(text));
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(reader.readLine());
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TextReader, LineEnds)
{
    struct Case {
        const char* name;
        std::string input;
        Lines expected;
    };
    const Case cases[] = {
        {"CR LF and lone LF end lines; past the end reads empty", "a\r\nb\nc", {"a", "b", "c", "", ""}},
        {"a lone CR is dropped", "a\rb\r\nc", {"ab", "c", ""}},
        {"a CR before CR LF is dropped", "a\r\r\nb", {"a", "b", ""}},
        {"a CR at the very end is dropped", "a\r", {"a", "", ""}},
        {"LF CR keeps the CR out of both lines", "a\n\rb", {"a", "b", ""}},
        {"empty lines", "\r\n\n\r\nx", {"", "", "", "x", ""}},
        {"spaces and bytes kept", " \xC0\xFF \r\n", {" \xC0\xFF ", "", ""}},
        {"empty text", "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLines(c.input, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(TextReader, EndOfFile)
{
    // The last line end does not open another line: once "a" is read the reader is at the end, and
    // an integer read there gives 0 without throwing.
    auto reader = TextReader::fromText("a\r\n");
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.readLine(), "a");
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.readInteger(), 0);

    // A lone CR is still unread input, so eof is false until a read drops it and returns an empty
    // line.
    auto onlyCr = TextReader::fromText("\r");
    EXPECT_FALSE(onlyCr.eof());
    EXPECT_EQ(onlyCr.readLine(), "");
    EXPECT_TRUE(onlyCr.eof());
}

TEST(TextReader, IntegersAreTokensOfVisibleCharacters)
{
    // The control byte \x01 is skipped like a blank, and the CR after $1F ends the token. That CR
    // is then dropped by the line read, which gives "next". Reading 25 leaves the space behind it,
    // hence the leading space in " first block".
    auto reader = TextReader::fromText(" \t\r\n 1 25 first block\r\n\x01$1F\rnext\r\n   \r\n");
    EXPECT_EQ(reader.readInteger(), 1);
    EXPECT_EQ(reader.readInteger(), 25);
    EXPECT_EQ(reader.readLine(), " first block");
    EXPECT_EQ(reader.readInteger(), 31);
    EXPECT_EQ(reader.readLine(), "next");
    EXPECT_EQ(reader.readInteger(), 0) << "only blanks up to the end";
    EXPECT_TRUE(reader.eof());
}

TEST(TextReader, TokenIsAtMost32Characters)
{
    // The first token takes the 32 zeros and stops, so the digits 57 right after them form a token
    // of their own although no blank lies between.
    auto reader = TextReader::fromText(std::string(32, '0') + "57 8");
    EXPECT_EQ(reader.readInteger(), 0);
    EXPECT_EQ(reader.readInteger(), 57);
    EXPECT_EQ(reader.readInteger(), 8);
}

TEST(TextReader, BadTokenIsInvalidNumericInput)
{
    // The bad token is consumed before the error is raised; otherwise a caller that catches the
    // error would meet "2a" again and never reach 7.
    auto reader = TextReader::fromText("2a 7");
    EXPECT_THROW_MSG(reader.readInteger(), EInOutError, "Invalid numeric input");
    EXPECT_EQ(reader.readInteger(), 7) << "the position is behind the bad token";

    auto again = TextReader::fromText("1.5\r\n3");
    // The try form reports the same kind of bad token by an empty optional and also moves past it,
    // so 3 comes next.
    EXPECT_EQ(again.tryReadInteger(), std::nullopt);
    EXPECT_EQ(again.tryReadInteger(), 3);
}

TEST(TextReader, FilesAreReadAcrossBufferBoundaries)
{
    TempDataFolder folder;
    // The CR LF straddles the reader's 64 KiB chunks, and so does a lone CR further on.
    std::string first(65535, 'a');
    std::string second(65536, 'b');
    // The 65535 letters put the CR in the last byte of the first 64 KiB and the LF in the first
    // byte of the next, so the pair must be recognised across two reads.
    folder.write("big.txt", first + "\r\n" + second + "\r" + "c\n12 ");
    auto reader = TextReader::open(folder.dataDir() / "big.txt");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->readLine(), first);
    EXPECT_EQ(reader->readLine(), second + "c");
    EXPECT_EQ(reader->readInteger(), 12);
    // The blank behind 12 is still unread, so one more line holding a single space comes before
    // the end.
    EXPECT_EQ(reader->readLine(), " ");
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->readLine(), "");
}

TEST(TextReader, FilesThatCannotBeOpenedGiveNothing)
{
    TempDataFolder folder;
    EXPECT_FALSE(TextReader::open(folder.dataDir() / "missing.txt"));
    EXPECT_FALSE(TextReader::open(folder.dataDir())) << "a folder is not a text file";
    folder.write("empty.txt", "");
    auto empty = TextReader::open(folder.dataDir() / "empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->eof());
}

TEST(TextReader, ReadFailureIsAnInputOutputError)
{
    // Reading the process's own memory at address 0 fails after a successful open.
    auto reader = TextReader::open("/proc/self/mem");
    // The test is about a read that fails, so it is skipped where even the open is refused.
    if (!reader)
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    EXPECT_THROW_MSG(reader->readLine(), EInOutError,
                     "Не удалось прочитать файл «/proc/self/mem»: ошибка ввода-вывода на диске");
}

TEST(TextReader, LineNumbersFollowTheLineEnds)
{
    auto reader = TextReader::fromText("a\r\nb\rc\n\n  7\r\n");
    EXPECT_EQ(reader.lineNumber(), 1);
    reader.readLine();
    EXPECT_EQ(reader.lineNumber(), 2);
    EXPECT_EQ(reader.readLine(), "bc") << "a lone CR ends no line";
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_EQ(reader.readInteger(), 7);
    EXPECT_EQ(reader.lineNumber(), 4) << "blank lines skipped before a number count";
}

TEST(TextReader, UTF8FilesReadAsTheirWindows1251Original)
{
    TempDataFolder folder;
    const std::string original = TempDataFolder::crlfText({"Первый вопрос", "12 Ёлка"});
    folder.write("cp.txt", original);
    folder.write("utf8.txt", Cp1251::toUtf8(original));
    folder.write("bom.txt", "\xEF\xBB\xBF" + Cp1251::toUtf8(original));
    for (const char* name : {"cp.txt", "utf8.txt", "bom.txt"}) {
        SCOPED_TRACE(name);
        auto reader = TextReader::open(folder.dataDir() / name);
        ASSERT_TRUE(reader);
        // Callers get Windows-1251 bytes from all three files, and the byte order mark does not
        // appear in the first line.
        EXPECT_EQ(reader->readLine(), Cp1251::fromUtf8("Первый вопрос"));
        EXPECT_EQ(reader->readInteger(), 12);
        EXPECT_EQ(reader->readLine(), Cp1251::fromUtf8(" Ёлка"));
    }
}

TEST(TextReader, AFileThatMayNotBeReadIsAnErrorNamingIt)
{
    TempDataFolder folder;
    folder.write("closed.txt", "1");
    std::filesystem::permissions(folder.dataDir() / "closed.txt", std::filesystem::perms::none);
    const std::string path = (folder.dataDir() / "closed.txt").string();
    // Root reads every file, so the check runs in a child that gives up root first.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                std::_Exit(3);
            try {
                // The exit codes keep the outcomes apart: 0 for an error naming the path, 2 for
                // one without it, 1 when the open raises nothing, and 3 when root could not be
                // given up.
                TextReader::open(path);
            } catch (const EFOpenError& error) {
                std::_Exit(std::string(error.what()).find(path) != std::string::npos ? 0 : 2);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}
