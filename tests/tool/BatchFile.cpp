#include "BatchFile.h"

#include "ContentText.h"
#include "Cp1251.h"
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

// The next line that is not blank, from `at` on, or nothing at the end. Lines end in LF, CR LF or
// CR alone; `number` counts every line, blank or not.
std::optional<Line> nextLine(std::string_view text, std::size_t& at, int& number)
{
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const Line line{number, text.substr(at, end - at)};
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        if (!BatchLine::isBlank(line.Text))
            return line;
    }
    return std::nullopt;
}

// The separator under which most lines are good rows; when none is, the one that the first line
// uses most.
char separatorOf(std::string_view text)
{
    char best = BatchLine::Separators.front();
    int bestRows = 0;
    for (char separator : BatchLine::Separators) {
        int rows = 0;
        std::size_t at = 0;
        int number = 1;
        while (const std::optional<Line> line = nextLine(text, at, number))
            rows += BatchLine::read(line->Number, line->Text, separator).Row.Answers.has_value();
        if (rows > bestRows) {
            best = separator;
            bestRows = rows;
        }
    }
    std::size_t at = 0;
    int number = 1;
    const std::optional<Line> first = nextLine(text, at, number);
    if (bestRows > 0 || !first)
        return best;
    std::size_t most = 0;
    for (char separator : BatchLine::Separators) {
        const auto count = std::size_t(std::count(first->Text.begin(), first->Text.end(), separator));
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
    file.Separator = separatorOf(text);
    std::size_t at = 0;
    int number = 1;
    while (const std::optional<Line> line = nextLine(text, at, number)) {
        BatchLine reading = BatchLine::read(line->Number, line->Text, file.Separator);
        // A header names its columns: a first line that is no row and hardly holds answers.
        if (file.Rows.empty() && file.HeaderLine == 0 && !reading.Row.Answers && reading.AnswerShare < 0.5) {
            file.HeaderLine = line->Number;
            continue;
        }
        file.Rows.push_back(std::move(reading.Row));
    }
    return file;
}
