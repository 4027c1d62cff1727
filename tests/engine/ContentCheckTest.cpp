#include "ContentCheck.h"
#include "Cp1251.h"
#include "PlatformError.h"
#include "TempDataFolder.h"
#include "TestContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// KORDINEL_SOURCE_DIR must be set in the environment of the test run, since its value goes
// straight into a path.
fs::path shippedData() { return fs::path(std::getenv("KORDINEL_SOURCE_DIR")) / "data" / "Data"; }

// A clean folder: questions "Вопрос k.", blocks of 25, 25, 25 and 24, key i (1 to 21) with the
// questions i, i + 21, i + 42, i + 63 (when at most 99), key 22 with 85 to 99, and a short help.
void writeClean(TempDataFolder& folder)
{
    Lines questions;
    for (int k = 1; k <= 99; ++k)
        questions.push_back("Вопрос " + std::to_string(k) + ".");
    folder.writeLines("questions.txt", questions);
    // A "#" line separates blocks and does not follow the last one. The ranges join without gap or
    // overlap, which the check would otherwise report.
    folder.writeLines("blocks.txt", {"1 25", "Первый.", "#", "26 50", "Второй.", "#", "51 75", "Третий.", "#", "76 99",
                                     "Четвертый."});
    Lines keys;
    for (int i = 1; i <= 21; ++i) {
        keys.push_back("Показатель " + std::to_string(i));
        std::string items = std::to_string(i);
        // Stopping at 84 leaves 85 to 99 to the last key, so each question is in exactly one key:
        // 21 keys of 4 and one of 15 make 99. Key 1, for example, gets "1 22 43 64".
        for (int k = i + 21; k <= 84; k += 21)
            items += " " + std::to_string(k);
        keys.push_back(items);
    }
    keys.push_back("Ответы «нет»");
    std::string last = "85";
    for (int k = 86; k <= 99; ++k)
        last += " " + std::to_string(k);
    keys.push_back(last);
    folder.writeLines("keys.txt", keys);
    folder.writeLines("help.txt", {"#W", "#S=12", "Справка.", ""});
}

// Each problem as "file:line: E|W message".
Lines problemsOf(const fs::path& dataDir)
{
    Lines lines;
    // The check leaves the loading of pictures to this callback: no value means the picture is
    // fine, a string is the reason it is not. Here it only looks whether the file exists, and the
    // reason ends up after the colon of the reported message.
    for (const ContentProblem& p :
         ContentCheck::run(dataDir, [](const fs::path& picture) -> std::optional<std::string> {
             if (fs::exists(picture))
                 return std::nullopt;
             return std::string("файла нет");
         })) {
        const char level = p.Level == ContentProblem::Severity::Error ? 'E' : 'W';
        lines.push_back(p.File.filename().string() + ":" + std::to_string(p.Line) + ": " + level + " " + p.Message);
    }
    return lines;
}

} // namespace

TEST(ContentCheck, ShippedContentAndACleanFolderHaveNoProblems)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(problemsOf(shippedData()), Lines{});
    TempDataFolder folder;
    writeClean(folder);
    EXPECT_EQ(problemsOf(folder.dataDir()), Lines{});
}

TEST(ContentCheck, EveryProblemWithItsFileAndLine)
{
    struct Case {
        const char* name;
        const char* file;
        std::string bytes; // UTF-8
        Lines expected; // among the problems, in this order
    };
    std::string keys = "Первый\r\n1 1 2\r\n\r\n3  x\r\n";
    // Fills up the 22 keys with one question each, so that 23 to 99 are in none. The case looks
    // only for the warning about 99.
    for (int i = 3; i <= 22; ++i)
        keys += "К\r\n" + std::to_string(i) + "\r\n";
    const Case cases[] = {
        {"an empty question",
         "questions.txt",
         "Первый\r\n\r\nТретий\r\n",
         {"questions.txt:2: W вопрос 2 пуст", "questions.txt:4: W вопрос 4 пуст"}},
        {"a lone CR",
         "questions.txt",
         "Один\rДва\r\nТри\r\n",
         {"questions.txt:1: W одиночный символ CR (возврат каретки): программа его пропускает, строка не кончается"}},
        {"a bad block header, a gap and an overlap",
         "blocks.txt",
         "1 25\r\nА\r\n#\r\n20 3x\r\nБ\r\n#\r\n51 70\r\nВ\r\n#\r\n\r\n60 99\r\nГ\r\n",
         {"blocks.txt:0: W вопросы 26–50 не входят ни в один блок", "blocks.txt:4: E Invalid numeric input",
          "blocks.txt:4: W блок 2: первый вопрос больше последнего, в блоке нет вопросов",
          "blocks.txt:11: W блок 4 пересекается с блоком 3: вопросы 60–70"}},
        {"a block without an introduction",
         "blocks.txt",
         "1 50\r\n#\r\n51 99\r\nТекст\r\n",
         {"blocks.txt:1: W блок 1: нет вступления"}},
        {"bad key items, a doubled item, an empty title, unused questions",
         "keys.txt",
         keys,
         {"keys.txt:0: W вопрос 99 не входит ни в один ключ",
          "keys.txt:2: W ключ 1: вопрос 1 указан не один раз и считается каждый раз",
          "keys.txt:3: W ключ 2: пустое название", "keys.txt:4: E '' is not a valid integer value"}},
        {"neither UTF-8 nor Windows-1251",
         "help.txt",
         "#W\r\nab\x98"
         "c\r\n",
         {"help.txt:0: W файл ни в UTF-8, ни в Windows-1251: часть символов будет показана неверно"}},
        {"help commands and pictures",
         "help.txt",
         "#W\r\n#Q\r\n#S=1x\r\n#I=nope.bmp\r\n#C=$FF\r\n#\r\n\r\n",
         {"help.txt:2: W неизвестная команда «#Q»: строка ничего не делает",
          "help.txt:3: E '1x' is not a valid integer value",
          "help.txt:4: E рисунок «nope.bmp» не загружается: файла нет"}},
        {"the server's welcome in the same mark-up",
         "welcome.txt",
         "#W\r\nЗдравствуйте.\r\n\r\n#S=1x\r\n#I=nope.bmp\r\n#Q\r\n\r\n",
         {"welcome.txt:4: E '1x' is not a valid integer value",
          "welcome.txt:5: E рисунок «nope.bmp» не загружается: файла нет",
          "welcome.txt:6: W неизвестная команда «#Q»: строка ничего не делает"}},
        {"a welcome in neither encoding",
         "welcome.txt",
         "ab\x98"
         "c\r\n\r\n",
         {"welcome.txt:0: W файл ни в UTF-8, ни в Windows-1251: часть символов будет показана неверно"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        writeClean(folder);
        // Replaces one file of the clean folder with exactly these bytes. welcome.txt is not in
        // the clean folder, so there it is added.
        folder.write(c.file, c.bytes);
        const Lines problems = problemsOf(folder.dataDir());
        auto from = problems.begin();
        for (const std::string& line : c.expected) {
            // Each search starts where the last one ended, so the expected lines must come in
            // their order, while other problems between them are passed over.
            from = std::find(from, problems.end(), line);
            ASSERT_NE(from, problems.end()) << "missing or out of order: " << line;
        }
    }
}

// Notepad's "Unicode" is UTF-16 with a byte-order mark: every character of such a file reads
// wrong, which is one problem to tell, not a stray CR on every line. What the program's loading
// stops on is still told.
TEST(ContentCheck, AFileSavedAsUtf16IsToldAsSuch)
{
    const std::string utf16 = "W файл в кодировке UTF-16: программа читает только UTF-8 и Windows-1251, и все символы "
                              "будут показаны неверно; сохраните его в одной из них";
    struct Case {
        const char* name;
        bool loadingStops; // the program's own loading stops on the file
    };
    const Case cases[] = {{"questions.txt", false}, {"blocks.txt", true}, {"keys.txt", true}, {"help.txt", false}};
    for (const Case& c : cases) {
        for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
            SCOPED_TRACE(std::string(c.name) + (mark[0] == '\xFF' ? " little-endian" : " big-endian"));
            TempDataFolder folder;
            writeClean(folder);
            std::string bytes = mark;
            // Each character is ASCII, so its UTF-16 form is the byte itself and a zero: "#"
            // becomes 23 00 in little-endian order and 00 23 in big-endian.
            for (char ch : std::string("#W\r\n1 25\r\nText\r\n"))
                bytes += mark[0] == '\xFF' ? std::string{ch, '\0'} : std::string{'\0', ch};
            folder.write(c.name, bytes);
            Lines ofFile;
            // Keeps the problems of the spoiled file only. Warnings that a question belongs to
            // nothing are left out, because they follow from the unreadable content and would
            // break the rule below that whatever comes after the first line is an error.
            for (const std::string& line : problemsOf(folder.dataDir()))
                if (line.rfind(c.name, 0) == 0 && line.find("не входит ни в один") == std::string::npos)
                    ofFile.push_back(line);
            ASSERT_FALSE(ofFile.empty());
            EXPECT_EQ(ofFile.front(), std::string(c.name) + ":0: " + utf16);
            // More than the encoding warning is expected just where the program's own loading
            // stops on the file.
            EXPECT_EQ(ofFile.size() > 1, c.loadingStops);
            for (std::size_t i = 1; i < ofFile.size(); ++i)
                EXPECT_NE(ofFile[i].find(": E "), std::string::npos) << ofFile[i];
        }
    }
}

TEST(ContentCheck, MissingAndUnreadableFilesAreErrors)
{
    TempDataFolder folder;
    writeClean(folder);
    folder.remove("keys.txt");
    EXPECT_EQ(problemsOf(folder.dataDir()),
              Lines{"keys.txt:0: E файла нет: программа покажет вместо его содержимого пустоту"});
    // An empty name means the data folder itself. The four errors are for questions, blocks, keys
    // and help; a missing welcome.txt is no problem, as the clean folder has none either.
    folder.remove("");
    EXPECT_EQ(problemsOf(folder.dataDir()).size(), 4u);
}

TEST(ContentCheck, UTF8ContentReadsAsItsWindows1251Original)
{
    TempDataFolder original;
    writeClean(original);
    // Quotation marks, a dash and a number sign are one byte each in Windows-1251 and two or three
    // in UTF-8, so they would show a wrong conversion.
    const Lines blocks = {"1 25",  "Первый «блок» — №1.", "#", "26 50", "Второй.", "#", "51 75", "Третий.", "#",
                          "76 99", "Четвертый."};
    original.writeLines("blocks.txt", blocks);
    TestContent expected;
    expected.loadData(original.dataDir());

    // The second mark is the UTF-8 byte-order mark, which must not end up in the first line of a
    // file.
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(*mark ? "with a byte-order mark" : "without a byte-order mark");
        TempDataFolder utf8;
        for (const char* name : {"questions.txt", "blocks.txt", "keys.txt", "help.txt"}) {
            // Read as binary, so that the line ends and the Windows-1251 bytes reach the
            // conversion unchanged.
            std::ifstream in(original.dataDir() / name, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            utf8.write(name, mark + Cp1251::toUtf8(bytes));
        }
        TestContent content;
        content.loadData(utf8.dataDir());
        // Equality with the content of the original folder shows that the encoding of a file makes
        // no difference after loading.
        EXPECT_EQ(content.Questions, expected.Questions);
        EXPECT_EQ(content.Blocks, expected.Blocks);
        EXPECT_EQ(content.Keys, expected.Keys);
        EXPECT_EQ(problemsOf(utf8.dataDir()), Lines{});
    }
}

TEST(ContentCheck, CharactersWindows1251LacksAreKept)
{
    TempDataFolder folder;
    writeClean(folder);
    // Of these only the dash and the space exist in Windows-1251. The text must still come back
    // whole when the loaded question is converted to UTF-8.
    folder.write("questions.txt", "Łódź — 😀\r\n");
    TestContent content;
    content.loadData(folder.dataDir());
    EXPECT_EQ(Cp1251::toUtf8(content.Questions[1]), "Łódź — 😀");
}

TEST(ContentCheck, AnErrorInTheWindowNamesTheFileBelowTheProgramFolder)
{
    TempDataFolder folder;
    writeClean(folder);
    folder.write("keys.txt", "Первый\r\n1 x\r\n");
    TestContent content;
    try {
        // Takes the program folder, not the data folder the other tests give to loadData, and so
        // the file named in the error begins with "Data/".
        content.load(folder.appDir());
        // Reached only if loading raises nothing.
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.File, "Data/keys.txt");
        // The item x stands on the second line of the file, below the key's title.
        EXPECT_EQ(error.Line, 2);
    }
}
