#include "BatchFile.h"

#include "AnswerText.h"
#include "ContentText.h"
#include "Cp1251.h"
#include "CsvText.h"
#include "WholeFile.h"

#include <QString>
#include <algorithm>
#include <array>

namespace {

constexpr std::array<char, 3> separators = {';', '\t', ','}; // the preferred first when rows tie

struct Line {
    int Number = 0;
    std::string_view Text;
};

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Malformed sequences become U+FFFD.
std::string wellFormedUtf8(std::string_view text)
{
    std::string again;
    for (char32_t c : Cp1251::decodeUtf8(text))
        Cp1251::appendUtf8(again, c);
    return again;
}

std::string utf8Text(std::string_view bytes, BatchFile::Encoding& encoding)
{
    const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || bytes.substr(0, 2) == "\xFE\xFF") {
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
        return wellFormedUtf8(withoutByteOrderMark(bytes));
    }
    // Plain ASCII reads the same either way; it counts as UTF-8, the tool's own form.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    encoding = ascii ? BatchFile::Encoding::Utf8 : BatchFile::Encoding::Windows1251;
    return Cp1251::toUtf8(bytes);
}

// Lines end in LF, CR LF or CR alone; blank lines are left out.
std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        const std::string_view line = text.substr(start, i - start);
        if (!trimmed(line).empty())
            lines.push_back({number, line});
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++number;
    }
    return lines;
}

struct Reading {
    BatchRow Row;
    // How much of what follows the name looks like answers; a line of one field is no header.
    double AnswerShare = 1;
};

Reading read(const Line& line, char separator)
{
    Reading reading;
    BatchRow& row = reading.Row;
    row.Line = line.Number;
    auto fields = CsvText::split(line.Text, separator);
    if (!fields) {
        row.Problem = "кавычка поля не закрыта";
        return reading;
    }
    for (std::string& field : *fields)
        field = trimmed(field);
    // Separators after the last answer, as spreadsheets leave them, end nothing.
    while (fields->size() > 2 && fields->size() != 1 + QuestionCount && fields->back().empty())
        fields->pop_back();
    row.Name = fields->front();

    if (fields->size() == 2) {
        const std::u32string answers = Cp1251::decodeUtf8((*fields)[1]);
        const auto isAnswer = [](char32_t c) {
            return std::u32string_view(U"10yYnN").find(c) != std::u32string_view::npos;
        };
        if (!answers.empty())
            reading.AnswerShare =
                double(std::count_if(answers.begin(), answers.end(), isAnswer)) / double(answers.size());
        try {
            row.Answers = ParseAnswers((*fields)[1]);
        } catch (const AnswerError& error) {
            row.Problem = std::string("ответы: ") + error.what();
        }
        return reading;
    }
    if (fields->size() != 1 + QuestionCount) {
        row.Problem = "ожидаются ФИО и ответы одним полем или " + std::to_string(QuestionCount) + " полями, а полей " +
                      std::to_string(fields->size());
        if (fields->size() > 2) {
            const auto words = std::count_if(fields->begin() + 1, fields->end(), [](const std::string& field) {
                return ParseAnswerWord(field).has_value();
            });
            reading.AnswerShare = double(words) / double(fields->size() - 1);
        }
        return reading;
    }
    TAnswers answers;
    int good = 0;
    for (int k = 1; k <= QuestionCount; ++k) {
        const std::string& field = (*fields)[std::size_t(k)];
        const std::optional<int> answer = ParseAnswerWord(field);
        good += answer.has_value();
        if (answer) {
            answers[k] = *answer;
        } else if (row.Problem.empty()) {
            row.Problem = "ответ " + std::to_string(k) + " «" + field + "» — не 1/0, y/n, д/н или да/нет";
        }
    }
    reading.AnswerShare = double(good) / QuestionCount;
    if (row.Problem.empty())
        row.Answers = answers;
    return reading;
}

char separatorOf(const std::vector<Line>& lines)
{
    char best = separators.front();
    int bestRows = 0;
    for (char separator : separators) {
        int rows = 0;
        for (const Line& line : lines)
            rows += read(line, separator).Row.Answers.has_value();
        if (rows > bestRows) {
            best = separator;
            bestRows = rows;
        }
    }
    if (bestRows > 0 || lines.empty())
        return best;
    // No line is a good row: the separator that the first line uses most.
    std::size_t most = 0;
    for (char separator : separators) {
        const auto count = std::size_t(std::count(lines.front().Text.begin(), lines.front().Text.end(), separator));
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
    const std::string text = utf8Text(bytes, file.TextEncoding);
    const std::vector<Line> lines = linesOf(text);
    file.Separator = separatorOf(lines);
    for (const Line& line : lines) {
        Reading reading = read(line, file.Separator);
        // A header names its columns: a first line that is no row and hardly holds answers.
        if (&line == &lines.front() && !reading.Row.Answers && reading.AnswerShare < 0.5) {
            file.HeaderLine = line.Number;
            continue;
        }
        file.Rows.push_back(std::move(reading.Row));
    }
    return file;
}
