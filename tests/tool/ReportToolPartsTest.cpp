#include "AnswerText.h"
#include "ArgumentBytes.h"
#include "CsvText.h"
#include "NamerSearchFromTwo.h"
#include "ProgressBar.h"
#include "ReportFileNamer.h"
#include "TakenNames.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <pty.h>
#include <unistd.h>

TEST(AnswerText, ReadsOneAnswerPerQuestion)
{
    const std::string text = "1yY" + std::string(93, '0') + "nNy";
    const TAnswers answers = parseAnswers(text);
    EXPECT_EQ(answers[1], 1);
    EXPECT_EQ(answers[2], 1);
    EXPECT_EQ(answers[3], 1);
    EXPECT_EQ(answers[4], 0);
    EXPECT_EQ(answers[96], 0);
    EXPECT_EQ(answers[97], 0);
    EXPECT_EQ(answers[98], 0);
    EXPECT_EQ(answers[99], 1);
}

TEST(AnswerText, SaysWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string ok(98, '1');
    const Case cases[] = {
        {"empty", "", "ожидается 99 ответов (1/0 или y/n), а символов 0"},
        {"one short", ok, "ожидается 99 ответов (1/0 или y/n), а символов 98"},
        {"one over", ok + "11", "ожидается 99 ответов (1/0 или y/n), а символов 100"},
        {"Cyrillic letters count as one each", std::string(97, '1') + "дн", "ответ 98 «д» — не 1, 0, y или n"},
        {"a space", ok.substr(0, 40) + " " + ok.substr(40), "ответ 41 « » — не 1, 0, y или n"},
        {"yes spelled out", "yes" + std::string(96, '1'), "ответ 2 «e» — не 1, 0, y или n"},
        {"a digit other than 0 and 1", ok + "2", "ответ 99 «2» — не 1, 0, y или n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseAnswers(c.text);
            ADD_FAILURE() << "no error";
        } catch (const AnswerError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ArgumentBytes, GivesBackTheBytesOfEveryArgument)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII", "out/r.html", "out/r.html"},
        {"UTF-8, up to four bytes", "Папка/\xF0\x9F\x98\x80", "Папка/\xF0\x9F\x98\x80"},
        {"Windows-1251", "\xCF\xE0\xEF\xEA\xE0", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a cut sequence", "a\xD0", "a\uFFFD"},
        {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"an overlong slash in three bytes", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        {"an overlong slash in four bytes", "\xF0\x80\x80\xAF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"the first character of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"an encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"U+FFFD itself", "\xEF\xBF\xBD", "\uFFFD"},
        {"a byte-order mark", "\xEF\xBB\xBFr.html", "\xEF\xBB\xBFr.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString argument = argumentFromBytes(c.bytes);
        EXPECT_EQ(argumentBytes(argument), c.bytes);
        EXPECT_EQ(argumentText(argument), c.text);
    }
    EXPECT_EQ(argumentFromBytes("Папка/\xF0\x9F\x98\x80"), QStringLiteral("Папка/\U0001F600"));
}

TEST(CsvText, SplitsFieldsAndQuotes)
{
    using Fields = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::string line;
        Fields expected;
    };
    const Case cases[] = {
        {"two fields", "Иванов;101", Fields({"Иванов", "101"})},
        {"empty fields", ";", Fields({"", ""})},
        {"no separator", "abc", Fields({"abc"})},
        {"quoted separator", "\"Петров; Пётр\";1", Fields({"Петров; Пётр", "1"})},
        {"doubled quote", "\"a \"\"b\"\"\";1", Fields({"a \"b\"", "1"})},
        {"quote inside a plain field", "a\"b;1", Fields({"a\"b", "1"})},
        {"trailing separator", "a;1;", Fields({"a", "1", ""})},
        {"unclosed quote", "\"a;1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvText::split(c.line), c.expected);
    }
    EXPECT_EQ(CsvText::split("\"a,b\",1;2", ','), Fields({"a,b", "1;2"}));
    EXPECT_EQ(CsvText::split("a\t\"b\tc\"", '\t'), Fields({"a", "b\tc"}));
}

TEST(CsvText, WritesFieldsThatReadBackAndNeverRunAsFormulas)
{
    struct Case {
        const char* name;
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"plain", "Иванов Иван", "Иванов Иван"}, {"empty", "", ""},
        {"separator", "a;b", "\"a;b\""},         {"quote", "a\"b", "\"a\"\"b\""},
        {"edge spaces", " a ", "\" a \""},       {"formula", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"plus", "+7 900", "'+7 900"},           {"minus", "-1", "'-1"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},         {"tab", "\t=1+1", "'\t=1+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvText::field(c.text), c.field);
    }
    // Texts the tool made safe itself are written as they are, quoted where they must be.
    EXPECT_EQ(CsvText::field("-1", CsvText::FormulaGuard::Off), "-1");
    EXPECT_EQ(CsvText::field("a;b.html", CsvText::FormulaGuard::Off), "\"a;b.html\"");
}

TEST(ReportFileNamer, MakesNamesSafe)
{
    struct Case {
        const char* name;
        std::string text;
        std::string safe;
    };
    const Case cases[] = {
        {"ordinary", "Иванов Иван Иванович", "Иванов Иван Иванович"},
        {"path separators", "../../etc/passwd", "etc_passwd"},
        {"backslashes", "..\\..\\win.ini", "win.ini"},
        {"dots", "a..b...c", "a.b.c"},
        {"only dots", "..", "отчет"},
        {"hidden", ".bashrc", "bashrc"},
        {"empty", "", "отчет"},
        {"spaces", "   ", "отчет"},
        {"control characters",
         "a\tb\nc\x7F"
         "d",
         "a_b_c_d"},
        {"characters Windows refuses", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"malformed UTF-8",
         "a\xFF"
         "b",
         "a_b"},
        {"kept punctuation", "Петров; Пётр (мл.)", "Петров; Пётр (мл.)"},
        {"a formula", "=cmd|' /C calc'!A0", "cmd_' _C calc'!A0"},
        {"an option and a plus", "-rf +7 @x", "rf +7 @x"},
        {"signs after spaces and dots", " .-=+@ Иванов-", "Иванов-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportFileNamer::safeName(c.text), c.safe);
    }
    // Long names are cut at a character boundary, well within the file name limit.
    const std::string cut = ReportFileNamer::safeName(std::string(300, 'a') + std::string(400, 'b'));
    EXPECT_EQ(cut.size(), 200u);
    std::string cyrillic;
    for (int i = 0; i < 150; ++i)
        cyrillic += "Ж";
    EXPECT_EQ(ReportFileNamer::safeName(cyrillic).size(), 200u);
}

TEST(ReportFileNamer, KeepsNamesUniqueIgnoringCase)
{
    ReportFileNamer names;
    const std::vector<std::string> given = {"Иванов", "Иванов", "ИВАНОВ", "Иванов (2)", "", "..", "Петров"};
    const std::vector<std::string> taken = {"Иванов", "Иванов (2)", "ИВАНОВ (3)", "Иванов (2) (2)",
                                            "отчет",  "отчет (2)",  "Петров"};
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(names.take(given[i]), taken[i]) << i;
}

// Names that the claim refuses (held by files outside the batch) stay taken: the search goes on
// past them, for this name and for the next of the same name, in any case.
TEST(ReportFileNamer, GoesOnPastNamesItMayNotGive)
{
    ReportFileNamer names;
    const std::set<std::string> held = {"иванов", "иванов (2)", "петров"};
    const auto claim = [&](const std::string& name) { return !held.contains(ReportFileNamer::folded(name)); };
    const std::vector<std::string> given = {"Иванов", "ИВАНОВ", "Петров", "Петров", "Сидоров"};
    const std::vector<std::string> taken = {"Иванов (3)", "ИВАНОВ (4)", "Петров (2)", "Петров (3)", "Сидоров"};
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(names.take(given[i], claim), taken[i]) << i;
}

// The search for a free number goes on where it stopped for the same name; a numbered name taken
// in between is still skipped, and the names are those of a search from 2 each time.
TEST(ReportFileNamer, NumbersGoOnWhereTheyStopped)
{
    ReportFileNamer names;
    const std::vector<std::string> given = {"Иванов", "Иванов (3)", "иванов", "Иванов",
                                            "ИВАНОВ", "Иванов (6)", "Иванов"};
    const std::vector<std::string> taken = {"Иванов",     "Иванов (3)", "иванов (2)", "Иванов (4)",
                                            "ИВАНОВ (5)", "Иванов (6)", "Иванов (7)"};
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(names.take(given[i]), taken[i]) << i;
}

TEST(ProgressBar, FitsTheTerminal)
{
    struct Case {
        const char* name;
        int done, total, columns;
        std::string line;
    };
    const Case cases[] = {
        {"wide: forty marks", 1, 2, 200, "[####################....................]  50% 1/2"},
        {"classic 80 columns", 3, 4, 80, "[##############################..........]  75% 3/4"},
        {"narrow: the bar shrinks", 1, 2, 30, "[#########.........]  50% 1/2"},
        {"narrower: the count alone", 1, 2, 15, " 50% 1/2"},
        {"tiny: the percentage alone", 250, 1000, 7, " 25%"},
        {"no room", 1, 2, 1, ""},
        {"tens of millions of rows", 30000000, 40000000, 80,
         "[##############################..........]  75% 30000000/40000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = ProgressBar::line(c.done, c.total, c.columns);
        EXPECT_EQ(line, c.line);
        EXPECT_LT(int(line.size()), std::max(c.columns, 1));
    }
}

// The bar on a terminal counts batches of tens of millions of rows.
TEST(ProgressBar, DrawsLongBatchesOnATerminal)
{
    int terminal = -1, side = -1;
    ASSERT_EQ(::openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    ::setenv("TERM", "xterm", 1);
    std::FILE* stream = ::fdopen(side, "w");
    {
        ProgressBar bar(stream, 40000000);
        bar.update(30000000);
    }
    std::fclose(stream);
    std::string shown(4096, '\0');
    shown.resize(std::size_t(std::max<ssize_t>(::read(terminal, shown.data(), shown.size()), 0)));
    ::close(terminal);
    EXPECT_NE(shown.find(" 75% 30000000/40000000"), std::string::npos) << shown;
}

// Many repeated names in every case, numbered names given as names, more names than expected and
// more repeated names than the numbers kept for them.
TEST(ReportFileNamer, NamesAsASearchFromTwo)
{
    const std::vector<std::string> bases = {"Иванов", "ИВАНОВ (3)", "иванов (2)", "Straße", "STRASSE",   "ǅ",
                                            "Ǆ",      "..",         "",           "Ёлкин",  "ёлкин (10)"};
    std::mt19937 random(7);
    ReportFileNamer names(10, 3);
    NamerSearchFromTwo reference;
    for (int i = 0; i < 3000; ++i) {
        std::string name = bases[random() % bases.size()];
        if (random() % 4 == 0)
            name += " (" + std::to_string(random() % 30) + ")";
        if (random() % 8 == 0)
            name += std::to_string(random() % 20);
        ASSERT_EQ(names.take(name), reference.take(name)) << i << ": " << name;
    }
}

// Names are told apart whole: under a hash that is the same for all of them, as the table grows
// past the names it was made for, and once they no longer fit the memory kept for them.
TEST(TakenNames, TellsNamesOfOneHashApart)
{
    for (const TakenNames::Hash hash :
         {TakenNames::Hash(nullptr), +[](std::string_view) { return std::uint64_t(7); }}) {
        TakenNames names(4, hash);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 300; ++i)
                ASSERT_EQ(names.insert("Иванов " + std::string(std::size_t(200 + i % 7), 'x') + std::to_string(i)),
                          round == 0)
                    << round << " " << i;
        EXPECT_TRUE(names.insert("Иванов"));
        EXPECT_FALSE(names.insert("Иванов"));
    }
}
