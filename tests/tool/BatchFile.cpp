#include "BatchFile.h"

#include "ContentText.h"
#include "Cp1251.h"
#include "CsvText.h"
#include "WholeFile.h"

#include <QString>
#include <algorithm>

namespace {

struct Line {
    int Number = 0;
    std::string_view Text;
};

// Malformed sequences become U+FFFD.
std::string wellFormedUtf8(std::string_view text)
{
    std::string again;
    for (char32_t c : Cp1251::decodeUtf8(text))
        Cp1251::appendUtf8(again, c);
    return again;
}

// The text as UTF-8; the bytes themselves when they are well-formed UTF-8 already.
std::string utf8Text(std::string bytes, BatchFile::Encoding& encoding)
{
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (littleEndian || bytes.starts_with("\xFE\xFF")) {
        encoding = BatchFile::Encoding::Utf16;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = char16_t(static_cast<unsigned char>(bytes[i]));
            const auto second = char16_t(static_cast<unsigned char>(bytes[i + 1]));
            units += littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
        }
        return QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
    }
    if (ContentText::detect(bytes) == ContentEncoding::Utf8) {
        encoding = BatchFile::Encoding::Utf8;
        const std::string_view text = withoutByteOrderMark(bytes);
        if (!Cp1251::isValidUtf8(text))
            return wellFormedUtf8(text);
        bytes.erase(0, bytes.size() - text.size());
        return bytes;
    }
    // Plain ASCII reads the same either way; it counts as UTF-8, the tool's own form.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    encoding = ascii ? BatchFile::Encoding::Utf8 : BatchFile::Encoding::Windows1251;
    return Cp1251::toUtf8(bytes);
}

// The lines that are not blank. Lines end in LF, CR LF or CR alone; numbers count every line.
std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const Line line{number, text.substr(at, end - at)};
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (!BatchLine::isBlank(line.Text))
            lines.push_back(line);
    }
    return lines;
}

struct Record {
    int Number = 0;
    std::string Text;
};

// A quoted field goes on over the following lines until it closes, within BatchRecords::MaxLines
// lines; a quote that does not close there is its line's alone.
std::vector<Record> recordsOf(const std::vector<Line>& lines, char separator)
{
    std::vector<Record> records;
    for (std::size_t i = 0; i < lines.size();) {
        Record record{lines[i].Number, std::string(lines[i].Text)};
        std::size_t end = i + 1;
        while (!CsvText::split(record.Text, separator) && end < lines.size() && end - i < BatchRecords::MaxLines)
            (record.Text += '\n') += lines[end++].Text;
        if (CsvText::split(record.Text, separator)) {
            i = end;
        } else {
            record.Text = lines[i].Text;
            ++i;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// The separator under which most records are good rows; when none is, the one that the first
// line uses most.
char separatorOf(const std::vector<Line>& lines)
{
    char best = BatchLine::Separators.front();
    int bestRows = 0;
    for (char separator : BatchLine::Separators) {
        int rows = 0;
        for (const Record& record : recordsOf(lines, separator))
            rows += BatchLine::read(record.Number, record.Text, separator).Row.Answers.has_value();
        if (rows > bestRows) {
            best = separator;
            bestRows = rows;
        }
    }
    if (bestRows > 0 || lines.empty())
        return best;
    std::size_t most = 0;
    for (char separator : BatchLine::Separators) {
        const auto count = std::size_t(std::count(lines[0].Text.begin(), lines[0].Text.end(), separator));
        if (count > most) {
            best = separator;
            most = count;
        }
    }
    return best;
}

} // namespace

BatchFile BatchFile::parse(std::string_view bytes)
{
    BatchFile file;
    const std::string text = utf8Text(std::string(bytes), file.TextEncoding);
    const std::vector<Line> lines = linesOf(text);
    file.Separator = separatorOf(lines);
    for (const Record& record : recordsOf(lines, file.Separator)) {
        BatchLine reading = BatchLine::read(record.Number, record.Text, file.Separator);
        // A header names its columns: a first record that is no row and hardly holds answers.
        if (file.Rows.empty() && file.HeaderLine == 0 && !reading.Row.Answers && reading.AnswerShare < 0.5) {
            file.HeaderLine = record.Number;
            continue;
        }
        file.Rows.push_back(std::move(reading.Row));
    }
    return file;
}
