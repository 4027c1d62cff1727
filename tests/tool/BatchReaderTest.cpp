/*
 * Checks that a batch read in blocks gives the same encoding, separator, header line, row count
 * and rows as the same bytes parsed at once. Rows of both readers pass through describe(), so they
 * are compared, and printed on failure, as plain text. expectAsWhole() does the comparing for
 * fixed files, for random files and for spreadsheet CSV. The spreadsheet test also holds its rows
 * against literal text, because two readers that agree could still share a mistake. Block sizes go
 * down to one byte, which puts a block's edge between any two neighbouring bytes.
 */
#include "BatchReader.h"
#include "BatchFile.h"
#include "Cp1251.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The change from 1 to 0 falls between questions 50 and 51, so answers shifted by one place no
// longer compare equal.
const std::string answers = std::string(50, '1') + std::string(49, '0');

// The separator comes before each value, so the result is appended straight to a name: "Я" +
// fields(";", "1", "0") is a full row of a name and 99 fields. The first 50 are yes, the same
// answers as in `answers`.
std::string fields(const std::string& separator, const std::string& yes, const std::string& no)
{
    std::string text;
    for (int k = 1; k <= 99; ++k)
        text += separator + (k <= 50 ? yes : no);
    return text;
}

// UTF-16 code units of a UTF-8 text in the given byte order, after the mark `head`.
std::string utf16(const std::string& head, const std::string& utf8, bool littleEndian)
{
    std::u16string units;
    for (char32_t c : Cp1251::decodeUtf8(utf8)) {
        if (c >= 0x10000) {
            // A code point beyond the basic plane becomes two units. For U+1F600, 0xF600 remains
            // after the subtraction: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
            // give 0xDE00.
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += char16_t(c);
        }
    }
    std::string bytes = head;
    for (char16_t unit : units) {
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        // The braces build a two-character string from a list, so the zero byte of a Latin
        // letter's unit is kept as a character and does not end the text.
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// One line holds all that is compared of a row, as in "2 «Петров» «» 111…". A row without answers
// ends in the space after its problem, so the expected texts of rejected rows end in a space too.
std::string describe(const BatchRow& row)
{
    std::string text = std::to_string(row.Line) + " «" + row.Name + "» «" + row.Problem + "» ";
    // Answers are counted from 1 to 99, not from 0. Adding '0' gives a readable digit for the
    // values 0 and 1.
    if (row.Answers)
        for (int k = 1; k <= 99; ++k)
            text += char('0' + (*row.Answers)[k]);
    return text;
}

// The file read in blocks of `blockSize` bytes gives all that the whole file read at once gives.
void expectAsWhole(const std::string& bytes, std::size_t blockSize)
{
    SCOPED_TRACE("block of " + std::to_string(blockSize));
    const BatchFile whole = BatchFile::parse(bytes);
    BatchReader reader(BatchInput::ofBytes(bytes), blockSize);
    // These four are asked before the first next(), so the reader has to know the encoding, the
    // separator, the header and the total of rows before it hands out a row.
    EXPECT_EQ(reader.textEncoding(), whole.TextEncoding);
    EXPECT_EQ(reader.separator(), whole.Separator);
    EXPECT_EQ(reader.headerLine(), whole.HeaderLine);
    EXPECT_EQ(reader.rowCount(), int(whole.Rows.size()));
    // Both lists are gathered in full and compared once, so a missing or an extra row shows up as
    // well as a differing one. The reader ends its rows with an empty optional.
    std::vector<std::string> rows;
    while (const std::optional<BatchRow> row = reader.next())
        rows.push_back(describe(*row));
    std::vector<std::string> expected;
    for (const BatchRow& row : whole.Rows)
        expected.push_back(describe(row));
    EXPECT_EQ(rows, expected);
}

} // namespace

TEST(BatchReader, ReadsInBlocksWhatTheWholeFileSays)
{
    // 70000 bytes are more than the largest block below, 64 * 1024 = 65536, so this name crosses a
    // block's edge at every size tried.
    const std::string longName(70000, 'Ж');
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Hex escapes spell the bytes that no UTF-8 source text could hold. The lone-surrogate case
    // gives its length, 12, because its bytes include zeros at which a plain literal would end;
    // read little-endian they are DC00, 0041, D83D, the pair D83D DE00, and the separator 003B.
    const Case cases[] = {
        {"the tool's own form", "Иванов Иван;" + answers + "\nПетров;" + answers + "\n"},
        {"a byte-order mark, a header and CR LF", "\xEF\xBB\xBFФИО,Ответы\r\nИванов, " + answers + "\r\nП," + answers},
        {"a byte-order mark before malformed UTF-8 split anywhere",
         "\xEF\xBB\xBFИв\xFF\xD0анов;" + answers + "\n\xE2\x9C;" + answers + "\n\xF0\x9F\x98\x80\xF0\x9F;" + answers},
        {"UTF-8 without a mark, CR alone and blank lines of spaces",
         "\r\n \t\rЁлкин\t" + answers + "\r\r\n\n\tЯ\t" + fields("\t", "да", "нет") + "\r"},
        {"Windows-1251 with kept characters and a lone 0x98",
         Cp1251::fromUtf8("Имя;Ответы\nСидорова;" + answers + "\n") + "\x98\xE2\x9C\x93\xC0\x98;" + answers +
             "\n\x98\x98;" + answers + "\n\x98"},
        {"UTF-16 little-endian with surrogates and CR LF",
         utf16("\xFF\xFE", "ФИО\tОтветы\r\n😀 Иванов 😀\t" + answers + "\r\n𝔸\t" + fields("\t", "1", "0") + "\r\n",
               true)},
        {"UTF-16 big-endian without a line end at the end",
         utf16("\xFE\xFF", "Ёж;" + answers + "\nЯ;" + answers, false)},
        {"UTF-16 with a second mark, an odd byte and a lone surrogate at the end",
         utf16("\xFF\xFE\xFF\xFE", "А;" + answers + "\r\n", true) + "\x3D\xD8" + "\x41"},
        {"UTF-16 whose first unit turns the byte order", utf16("\xFF\xFE\xFE\xFF", "Б;" + answers + "\n", false)},
        {"lone surrogates in UTF-16", "\xFF\xFE" + std::string("\x00\xDC\x41\x00\x3D\xD8\x3D\xD8\x00\xDE;\x00", 12) +
                                          utf16("", answers + "\n", true)},
        {"quoted fields, one unclosed, one with the separator",
         "\"Иванов; Иван\";" + answers + "\n\"Петров;" + answers + "\n\"\"\"Сидоров\"\"\";\"" + answers + "\"\n"},
        {"a row longer than a block", longName + ";" + answers + "\n" + longName + "\n"},
        {"99 fields with a trailing separator and a numbered header",
         "ФИО" + fields(";", "1", "2") + "\nА" + fields(";", "д", "Н") + ";\n"},
        {"bad rows only: the first line's separator", "Иванов,1\nПетров,2\n"},
        {"a header alone", "ФИО;Ответы\r\n"},
        {"marks alone", "\xEF\xBB\xBF"},
        {"a UTF-16 mark alone", "\xFF\xFE"},
        {"one byte", "\xFF"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Odd sizes cut two-byte units and longer UTF-8 sequences at changing places, and 64 KiB
        // takes all but the long-row case in one block.
        for (std::size_t blockSize : {1, 2, 3, 7, 64 * 1024})
            expectAsWhole(c.bytes, blockSize);
    }
}

// Files made of the pieces that matter to encodings, line ends and fields, in random order.
TEST(BatchReader, ReadsRandomFilesInBlocksAsWhole)
{
    // The answers stand in the list twice to be drawn twice as often as another piece, which makes
    // complete rows likelier. Marks, stray bytes and quotes can land anywhere, also in the middle
    // of a file.
    const std::vector<std::string> pieces = {"\xFF\xFE",
                                             "\xFE\xFF",
                                             "\xEF\xBB\xBF",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             ";",
                                             ",",
                                             "\t",
                                             "\"",
                                             " ",
                                             answers,
                                             answers,
                                             fields(";", "y", "n"),
                                             fields(",", "да", "нет"),
                                             "Иванов",
                                             "Ivanov",
                                             "\x98",
                                             "\xE2\x9C\x93",
                                             "\xD0",
                                             "\x3D\xD8",
                                             "\x00\xDC",
                                             std::string(1, '\0'),
                                             "\xC0\xE1",
                                             "\xFF",
                                             "😀"};
    // The standard fixes what mt19937 yields for a seed, so file 17 holds the same bytes on each
    // machine and run. Taking the remainder keeps that, whereas the results of the library's
    // distributions may differ between implementations.
    std::mt19937 random(12);
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        // From 0 to 39 pieces; a count of 0 tests the empty file.
        const int count = int(random() % 40);
        for (int i = 0; i < count; ++i)
            bytes += pieces[random() % pieces.size()];
        SCOPED_TRACE("file " + std::to_string(file));
        for (std::size_t blockSize : {1, 3, 7, 512})
            expectAsWhole(bytes, blockSize);
        // A failed expectation does not end the test by itself. Stopping after the first file that
        // differs keeps the output short, and the trace names that file's number and the block
        // size.
        if (HasFailure())
            return;
    }
}

// What spreadsheets write: line breaks in quoted fields, empty rows as lines of separators, and
// answers that the spreadsheet took for a number.
TEST(BatchReader, ReadsCsvAsSpreadsheetsWriteIt)
{
    // The answers as describe() prints them, whatever form the file gave them in.
    const std::string bits = std::string(50, '1') + std::string(49, '0');
    // The percent sign marks where the cell's own text goes; numberProblem() puts it there.
    const std::string number = "ответы «%» — число, в которое их превратила электронная таблица: задайте столбцу "
                               "ответов текстовый формат (или начните каждую ячейку с апострофа ') и сохраните CSV "
                               "заново";
    // The replacement works on a copy, since replace() changes its string and the template serves
    // several cases.
    const auto numberProblem = [&](const std::string& cell) {
        std::string text = number;
        return text.replace(text.find('%'), 1, cell);
    };
    struct Case {
        const char* name;
        std::string bytes;
        int header;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a line break in a quoted name", "\"Иванова\r\nАнна\";" + answers + "\r\nПетров;" + answers + "\r\n", 0,
         {"1 «Иванова Анна» «» " + bits, "3 «Петров» «» " + bits}},
        {"breaks with spaces around them, a comma file", "\"  Сидоров \n\n Пётр\n\"," + answers + "\n", 0,
         {"1 «Сидоров Пётр» «» " + bits}},
        {"a header whose titles hold line breaks", "\"ФИО\nреспондента\";\"Ответы\n(99)\"\nИванов;" + answers, 1,
         {"4 «Иванов» «» " + bits}},
        {"an empty spreadsheet row", "Иванов;" + answers + "\n" + std::string(99, ';') + "\nПетров;" + answers, 0,
         {"1 «Иванов» «» " + bits, "3 «Петров» «» " + bits}},
        {"empty rows of a comma file, with spaces", std::string(99, ',') + "\r\nИванов," + answers + "\r\n , ,\r\n", 0,
         {"2 «Иванов» «» " + bits}},
        {"a quote that never closes is its line's alone", "\"Иванов;" + answers + "\nПетров;" + answers + "\n", 0,
         {"1 «» «кавычка поля не закрыта» ", "2 «Петров» «» " + bits}},
        {"answers made a number, Russian style", "Иванов;1,10110011100111E+095\nПетров;" + answers, 0,
         {"1 «Иванов» «" + numberProblem("1,10110011100111E+095") + "» ", "2 «Петров» «» " + bits}},
        {"answers made a number, English style", "Петров;" + answers + "\nИванов;1.1011001110011e+98\n", 0,
         {"1 «Петров» «» " + bits, "2 «Иванов» «" + numberProblem("1.1011001110011e+98") + "» "}},
        {"a number without an exponent is only too short", "Петров;" + answers + "\nИванов;1,1011\n", 0,
         {"1 «Петров» «» " + bits, "2 «Иванов» «ответы: ожидается 99 ответов (1/0 или y/n), а символов 6» "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchReader reader(BatchInput::ofBytes(c.bytes));
        EXPECT_EQ(reader.headerLine(), c.header);
        // Rejected rows count as rows, while empty ones, even when made of separators, do not.
        EXPECT_EQ(reader.rowCount(), int(c.rows.size()));
        std::vector<std::string> rows;
        while (const std::optional<BatchRow> row = reader.next())
            rows.push_back(describe(*row));
        EXPECT_EQ(rows, c.rows);
        // The same files in blocks of 1 and 5 bytes, so that a quoted line break, a CR LF pair and
        // a run of separators are also met in parts.
        for (std::size_t blockSize : {1, 5})
            expectAsWhole(c.bytes, blockSize);
    }
}
