#include "NamerSearchFromTwo.h"
#include "ReportFileNamer.h"
#include "TakenNames.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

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
