/*
 * Runs BatchFile::parse over a table of small files held in memory and compares the separator,
 * encoding, header line and rows it finds with those expected. The helpers build the answer fields
 * and the UTF-16 bytes, and describe() turns the parsed rows into short strings so that taken and
 * rejected rows can be compared in one list. All taken rows must carry the same answers, whatever
 * their spelling, so one loop can check them all.
 */
#include "BatchFile.h"

#include "Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The change from yes to no between answers 50 and 51 makes a reading shifted by one place show up
// there.
const std::string answers = std::string(50, '1') + std::string(49, '0'); // yes to 1 to 50

// The same answers as 99 fields, spelled in turn with each of the words.
std::string answerFields(char separator, const std::vector<std::string>& yes, const std::vector<std::string>& no)
{
    // The separator goes before each field, so the result can be appended directly to a name. The
    // word is picked by k modulo the list size: with three words, answer 1 takes the second,
    // answer 3 the first, and answer 51, the first no, again the first.
    std::string fields;
    for (int k = 1; k <= 99; ++k) {
        const std::vector<std::string>& words = k <= 50 ? yes : no;
        fields += separator + words[std::size_t(k) % words.size()];
    }
    return fields;
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string utf16le(const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    // Each character becomes one 16-bit unit, low byte first, so "Ф" (U+0424) gives 24 04. Only
    // characters up to U+FFFF fit, since no surrogate pairs are made.
    for (char32_t c : Cp1251::decodeUtf8(utf8)) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// Each row as "LINE NAME" when it is taken and "LINE ! PROBLEM" when it is rejected.
std::vector<std::string> describe(const BatchFile& file)
{
    std::vector<std::string> rows;
    // A taken row with an empty name still leaves the space after its number, as in "9 ".
    for (const BatchRow& row : file.Rows)
        rows.push_back(std::to_string(row.Line) + " " + (row.Answers ? row.Name : "! " + row.Problem));
    return rows;
}

} // namespace

TEST(BatchFile, ReadsTheFilesPeopleHave)
{
    using Encoding = BatchFile::Encoding;
    // The bytes are a std::string because UTF-16 text contains zero bytes, which would end a C
    // string early. A header of 0 means that none is expected.
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        Encoding encoding;
        int header;
        std::vector<std::string> rows;
    };
    const std::string numbered = [] {
        std::string header = "ФИО";
        for (int k = 1; k <= 99; ++k)
            header += ";" + std::to_string(k);
        return header;
    }();
    const Case cases[] = {
        {"the tool's own form",
         "Иванов Иван;" + answers + "\nПетров;" + answers + "\n",
         ';',
         Encoding::Utf8,
         0,
         {"1 Иванов Иван", "2 Петров"}},
        {"a header, commas, a byte-order mark and CR LF",
         "\xEF\xBB\xBFФИО,Ответы\r\nИванов,  " + answers + " \r\nПетров," + answers + "\r\n",
         ',',
         Encoding::Utf8,
         1,
         {"2 Иванов", "3 Петров"}},
        {"Windows-1251 with tabs and да/нет in any case",
         Cp1251::fromUtf8("Имя\tОтветы\nСидорова\t" + answers + "\nЁлкин" +
                          answerFields('\t', {"да", "Да", "ДА"}, {"нет", "Нет", "НЕТ"}) + "\n"),
         '\t',
         Encoding::Windows1251,
         1,
         {"2 Сидорова", "3 Ёлкин"}},
        {"99 fields spelled every way, a numbered header",
         numbered + "\nА" + answerFields(';', {"1", "y", "Y", "д", "Д", "да"}, {"0", "n", "N", "н", "Н", "нет"}) +
             ";\n",
         ';',
         Encoding::Utf8,
         1,
         {"2 А"}},
        {"UTF-16 as a spreadsheet's Unicode text",
         utf16le("ФИО\tОтветы\r\nИванов\t" + answers + "\r\n"),
         '\t',
         Encoding::Utf16,
         1,
         {"2 Иванов"}},
        {"bad rows are reported and the rest go on",
         "Иванов;" + answers + "\n" + // 1
             "Петров;1010\n" + // 2
             "Сидоров;1;1;может" + repeated(";0", 96) + "\n" + // 3
             "\"Кузнецов;" + answers + "\n" + // 4
             "Орлов;" + answers + ";лишнее\n" + // 5
             "   \n" + // 6
             "Орлова;" + answers.substr(0, 60) + "x" + answers.substr(61) + "\n" + // 7
             "Смирнов\n" + // 8
             ";" + answers + "\n", // 9
         ';',
         Encoding::Utf8,
         0,
         {"1 Иванов", "2 ! ответы: ожидается 99 ответов (1/0 или y/n), а символов 4",
          "3 ! ответ 3 «может» — не 1/0, y/n, д/н или да/нет", "4 ! кавычка поля не закрыта",
          "5 ! ожидаются ФИО и ответы одним полем или 99 полями, а полей 3",
          "7 ! ответы: ответ 61 «x» — не 1, 0, y или n",
          "8 ! ожидаются ФИО и ответы одним полем или 99 полями, а полей 1", "9 "}},
        {"a bad first row is no header",
         "Петров;1010\nИванов;" + answers + "\n",
         ';',
         Encoding::Utf8,
         0,
         {"1 ! ответы: ожидается 99 ответов (1/0 или y/n), а символов 4", "2 Иванов"}},
        {"commas in names under semicolons",
         "Иванов, Иван;" + answers + "\nПетров, Пётр;" + answers + "\n",
         ';',
         Encoding::Utf8,
         0,
         {"1 Иванов, Иван", "2 Петров, Пётр"}},
        {"quoted names under commas",
         "\"Иванов, Иван\"," + answers + "\n\"Петров; Пётр\"," + answers,
         ',',
         Encoding::Utf8,
         0,
         {"1 Иванов, Иван", "2 Петров; Пётр"}},
        {"old Mac line ends", "А;" + answers + "\rБ;" + answers + "\r", ';', Encoding::Utf8, 0, {"1 А", "2 Б"}},
        {"a file of bad rows keeps the first line's separator",
         "Иванов,1\nПетров,2\n",
         ',',
         Encoding::Utf8,
         0,
         {"1 ! ответы: ожидается 99 ответов (1/0 или y/n), а символов 1",
          "2 ! ответы: ожидается 99 ответов (1/0 или y/n), а символов 1"}},
        {"a byte-order mark before malformed UTF-8",
         "\xEF\xBB\xBFИв\xFFанов;" + answers + "\n",
         ';',
         Encoding::Utf8,
         0,
         {"1 Ив\uFFFDанов"}},
        {"a header alone", "ФИО;Ответы\r\n", ';', Encoding::Utf8, 1, {}},
        {"plain ASCII", "Ivanov;" + answers + "\n", ';', Encoding::Utf8, 0, {"1 Ivanov"}},
        {"nothing", "", ';', Encoding::Utf8, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchFile file = BatchFile::parse(c.bytes);
        EXPECT_EQ(file.Separator, c.separator);
        EXPECT_EQ(file.TextEncoding, c.encoding);
        EXPECT_EQ(file.HeaderLine, c.header);
        EXPECT_EQ(describe(file), c.rows);
        for (const BatchRow& row : file.Rows) {
            // A rejected row holds no answers, and dereferencing the empty optional below would be
            // undefined.
            if (!row.Answers)
                continue;
            // Answers are indexed from 1. ASSERT_EQ leaves the whole test at the first wrong
            // answer, so one bad row does not give up to 99 messages, but the cases after it are
            // not run.
            for (int k = 1; k <= 99; ++k)
                ASSERT_EQ((*row.Answers)[k], k <= 50 ? 1 : 0) << "line " << row.Line << ", answer " << k;
        }
    }
}
