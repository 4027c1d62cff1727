/*
 * Pins CSV reading and writing of a single line. Split undoes quoting and gives no result for an
 * unclosed quote; field quotes a text where needed and, unless told otherwise, puts an apostrophe
 * before one that a spreadsheet could run as a formula.
 */
#include "CsvText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(CsvText, SplitsFieldsAndQuotes)
{
    using Fields = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::string line;
        Fields expected;
    };
    // Quotes count only when they open a field, so a"b stays as it is. A separator always starts
    // another field, even at the end: "a;1;" has three.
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
    // A given separator replaces the default, so the semicolon here is ordinary text.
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
    // The apostrophe goes inside the quotes: =HYPERLINK("x") first gets its guard, then has its
    // inner quotes doubled and is wrapped. The guard alone does not call for quoting, as '-1
    // shows.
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
