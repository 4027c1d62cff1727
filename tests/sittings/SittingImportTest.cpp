/*
 * Feeds SittingImport::read with summaries built in memory, in the CSV and the XML form, and
 * checks the sittings and titles it returns or the exact message of its ImportError. The helpers
 * build well-formed files, and the refusal cases then spoil one detail each. Messages name a line,
 * so the number of lines the helpers write is part of what the tests expect: a line added to a
 * helper shifts those numbers.
 */
#include "SittingImport.h"

#include "Cp1251.h"
#include "ThrowMsg.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

// Makes 26 columns: 3 leading ones, 21 indicators and 2 closing ones. The titles hold a separator
// inside quotes, so a reader that splits without regard to quotes gets too many fields.
std::string header(char separator = ';')
{
    std::string line = "ФИО;Дата;Отчет";
    for (int i = 1; i <= IndicatorCount; ++i)
        line += ";\"Показатель " + std::to_string(i) + "; с точкой с запятой\"";
    line += ";Отмеченные;Ответы\r\n";
    // Also changes the separators inside the quoted titles, so these still test quoting when the
    // file is split at commas or tabs.
    for (char& c : line)
        if (c == ';' && separator != ';')
            c = separator;
    return line;
}

// Indicator i gets (first + i - 1) % 101, which stays within 0 to 100: from 90, indicator 12 gets
// 101 % 101 = 0. The name goes in as given, so a caller whose name holds a separator must add the
// quotes.
std::string row(const std::string& name, const std::string& date, int first, char separator = ';')
{
    std::string line = name + ";" + date + ";report.html";
    for (int i = 1; i <= IndicatorCount; ++i)
        line += ";" + std::to_string((first + i - 1) % 101);
    line += ";\"1, 2\";" + std::string(99, 'y') + "\r\n";
    for (char& c : line)
        if (c == ';' && separator != ';')
            c = separator;
    return line;
}

std::string xmlSummary(const std::string& name, const std::string& date, const std::vector<std::string>& params)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<report>\r\n  <program>" +
                       Cp1251::fromUtf8("Кординель") + "</program>\r\n  <date>" + date + "</date>\r\n  <name>" +
                       Cp1251::fromUtf8(name) + "</name>\r\n  <text>\r\n";
    for (const std::string& p : params)
        text += p;
    return text + "  </text>\r\n</report>\r\n";
}

// Each param takes four lines, but the 21st takes five because of its colour. The letter &#321;
// does not exist in windows-1251 and can reach the title only as a reference.
std::vector<std::string> params(int count)
{
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i)
        items.push_back("    <param>\r\n      <title>" + Cp1251::fromUtf8("Показатель ") + std::to_string(i) +
                        " &amp; &#321;</title>\r\n      <value>" + std::to_string(i * 4) + "</value>\r\n" +
                        (i == 21 ? "      <color>red</color>\r\n" : "") + "    </param>\r\n");
    return items;
}

} // namespace

TEST(SittingImport, ReadsTheBatchSummary)
{
    // Besides plain rows this holds a byte order mark, a quoted name with a separator in it, a
    // blank line to be skipped, and an apostrophe before "=".
    const std::string text = "\xEF\xBB\xBF" + header() + row("Иванов Иван", "18.12.2026", 10) +
                             row("\"Петров; Пётр\"", "2026-01-05", 90) + "\r\n" + row("'=Сидоров", "9 Mar 2026", 0);
    const ImportedSittings imported = SittingImport::read(text, "summary.csv");
    EXPECT_EQ(imported.Titles[0], "Показатель 1; с точкой с запятой");
    EXPECT_EQ(imported.Titles[20], "Показатель 21; с точкой с запятой");
    ASSERT_EQ(imported.Sittings.size(), 3u);
    EXPECT_EQ(imported.Sittings[0].Name, "Иванов Иван");
    EXPECT_EQ(imported.Sittings[0].Day, 2026y / 12 / 18);
    EXPECT_EQ(imported.Sittings[0].percent(1), 10);
    EXPECT_EQ(imported.Sittings[0].percent(21), 30);
    EXPECT_EQ(imported.Sittings[1].Name, "Петров; Пётр");
    EXPECT_EQ(imported.Sittings[1].percent(12), 0);
    EXPECT_EQ(imported.Sittings[2].Name, "=Сидоров"); // the formula guard taken off
    EXPECT_EQ(imported.Sittings[2].Day, 2026y / 3 / 9);
    EXPECT_FALSE(imported.Sittings[2].Code);
    EXPECT_FALSE(imported.Sittings[2].Group);
}

TEST(SittingImport, ReadsASummarySavedAgainByASpreadsheet)
{
    for (const char separator : {',', '\t'}) {
        SCOPED_TRACE(int(separator));
        // The whole text is in windows-1251 without a byte order mark, yet the name must come back
        // in UTF-8.
        const std::string text = Cp1251::fromUtf8(header(separator) + row("Ёлкина Анна", "01.02.26", 5, separator));
        const ImportedSittings imported = SittingImport::read(text, "summary.csv");
        ASSERT_EQ(imported.Sittings.size(), 1u);
        EXPECT_EQ(imported.Sittings[0].Name, "Ёлкина Анна");
        EXPECT_EQ(imported.Sittings[0].Day, 2026y / 2 / 1);
    }
}

TEST(SittingImport, ReadsTheXmlSummary)
{
    const ImportedSittings imported =
        SittingImport::read(xmlSummary("Иванов &quot;Ваня&quot; &#8470;1", "18.12.2026", params(21)), "a.xml");
    ASSERT_EQ(imported.Sittings.size(), 1u);
    EXPECT_EQ(imported.Sittings[0].Name, "Иванов \"Ваня\" №1");
    EXPECT_EQ(imported.Sittings[0].Day, 2026y / 12 / 18);
    EXPECT_EQ(imported.Titles[6], "Показатель 7 & Ł");
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(imported.Sittings[0].percent(i), i * 4);
}

// A file that is not such a result whole is refused, naming the line.
TEST(SittingImport, RefusesWhatItCannotReadWhole)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    std::vector<std::string> tooMany = params(21);
    tooMany.push_back(tooMany.back());
    std::vector<std::string> badValue = params(21);
    badValue[4] = "    <param>\r\n      <title>x</title>\r\n      <value>101</value>\r\n    </param>\r\n";
    const std::string csv = "Файл не прочитан «s.csv»: ";
    const std::string xml = "Файл не прочитан «s.xml»: ";
    const std::vector<Case> cases = {
        {"empty", "", csv + "файл пуст"},
        {"another table", "Имя;Возраст\r\nА;5\r\n",
         csv + "строка 1: это не сводка summary.csv: первая строка должна начинаться с «ФИО;Дата;Отчет»"},
        {"a row short of a field", header() + row("А", "18.12.2026", 1).substr(0, 60) + "\r\n",
         csv + "строка 2: нужно 26 полей, а их 18"},
        {"a date with slashes", header() + row("А", "18.12.2026", 1) + row("Б", "12/18/26", 1),
         csv + "строка 3: дата «12/18/26» не распознана: нужна ДД.ММ.ГГГГ, ДД.ММ.ГГ, ГГГГ-ММ-ДД или «9 Mar 2026»"},
        {"a percentage too high",
         header() + "\r\n" + row("А", "18.12.2026", 99).replace(row("А", "18.12.2026", 99).find(";100;"), 5, ";200;"),
         csv + "строка 3: «200» — не процент от 0 до 100"},
        {"a percentage of many digits",
         header() + row("А", "18.12.2026", 99).replace(row("А", "18.12.2026", 99).find(";100;"), 5, ";99999999999;"),
         csv + "строка 2: «99999999999» — не процент от 0 до 100"},
        {"no name", header() + row("", "18.12.2026", 1), csv + "строка 2: нет ФИО"},
        {"an open quote", header() + row("Б", "18.12.2026", 1) + "\"А;18.12.2026\r\n",
         csv + "строка 3: кавычки поля не закрыты до конца файла"},
        {"twenty-two indicators", xmlSummary("А", "18.12.2026", tooMany), xml + "строка 92: показателей больше 21"},
        {"twenty indicators", xmlSummary("А", "18.12.2026", params(20)), xml + "строка 87: показателей 20, а нужен 21"},
        {"a value too high", xmlSummary("А", "18.12.2026", badValue),
         xml + "строка 25: «101» — не процент от 0 до 100"},
        {"an unknown reference", xmlSummary("&nbsp;", "18.12.2026", params(21)),
         xml + "строка 5: ссылка «&nbsp;» неизвестна"},
        {"an empty reference", xmlSummary("&;", "18.12.2026", params(21)), xml + "строка 5: ссылка «&;» неизвестна"},
        {"a bad date", xmlSummary("А", "31.11.2026", params(21)),
         xml + "строка 4: дата «31.11.2026» не распознана: нужна ДД.ММ.ГГГГ, ДД.ММ.ГГ, ГГГГ-ММ-ДД или «9 Mar 2026»"},
        {"text after the end", xmlSummary("А", "18.12.2026", params(21)) + "<report>",
         xml + "строка 94: после </report> лишний текст"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name must agree with the one in the expected message; the empty text counts as CSV
        // here.
        const std::string file = c.text.starts_with("<?xml") ? "s.xml" : "s.csv";
        EXPECT_THROW_MSG(SittingImport::read(c.text, file), ImportError, c.message);
    }
}
