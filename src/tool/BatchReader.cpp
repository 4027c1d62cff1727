#include "BatchReader.h"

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

// The text as UTF-8; the bytes themselves when they are well-formed UTF-8 already.
std::string utf8Text(std::string bytes, BatchReader::Encoding& encoding)
{
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (littleEndian || bytes.starts_with("\xFE\xFF")) {
        encoding = BatchReader::Encoding::Utf16;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = char16_t(static_cast<unsigned char>(bytes[i]));
            const auto second = char16_t(static_cast<unsigned char>(bytes[i + 1]));
            units += littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
        }
        return QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
    }
    if (ContentText::detect(bytes) == ContentEncoding::Utf8) {
        encoding = BatchReader::Encoding::Utf8;
        const std::string_view text = withoutByteOrderMark(bytes);
        if (!Cp1251::isValidUtf8(text))
            return wellFormedUtf8(text);
        bytes.erase(0, bytes.size() - text.size());
        return bytes;
    }
    // Plain ASCII reads the same either way; it counts as UTF-8, the tool's own form.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    encoding = ascii ? BatchReader::Encoding::Utf8 : BatchReader::Encoding::Windows1251;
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
        if (!trimmed(line.Text).empty())
            return line;
    }
    return std::nullopt;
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

// The separator under which most lines are good rows; when none is, the one that the first line
// uses most.
char separatorOf(std::string_view text)
{
    char best = separators.front();
    int bestRows = 0;
    for (char separator : separators) {
        int rows = 0;
        std::size_t at = 0;
        int number = 1;
        while (const std::optional<Line> line = nextLine(text, at, number))
            rows += read(*line, separator).Row.Answers.has_value();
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
    for (char separator : separators) {
        const auto count = std::size_t(std::count(first->Text.begin(), first->Text.end(), separator));
        if (count > most) {
            best = separator;
            most = count;
        }
    }
    return best;
}

} // namespace

BatchReader::BatchReader(std::string bytes)
    : m_text(utf8Text(std::move(bytes), m_encoding))
    , m_separator(separatorOf(m_text))
{
    std::size_t at = 0;
    int number = 1;
    while (const std::optional<Line> line = nextLine(m_text, at, number)) {
        // A header names its columns: a first line that is no row and hardly holds answers.
        if (m_rowCount == 0 && m_headerLine == 0) {
            const Reading reading = read(*line, m_separator);
            if (!reading.Row.Answers && reading.AnswerShare < 0.5) {
                m_headerLine = line->Number;
                m_at = at;
                m_number = number;
                continue;
            }
        }
        ++m_rowCount;
    }
}

std::optional<BatchRow> BatchReader::next()
{
    const std::optional<Line> line = nextLine(m_text, m_at, m_number);
    if (!line)
        return std::nullopt;
    return read(*line, m_separator).Row;
}
