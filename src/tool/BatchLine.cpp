/*
 * Reads one record of a batch file under a given separator and grades how much it looks like
 * answers. BatchLine::read splits the record with CsvText, tidies the fields and then takes one of
 * two shapes, a name with one field of answers or a name with a field per answer; anything else
 * becomes a Problem. Nothing is thrown for a bad row, because BatchReader tries the same records
 * under each separator and compares the results. It uses AnswerShare to tell a header from a
 * faulty row.
 */
#include "BatchLine.h"

#include "AnswerText.h"
#include "Cp1251.h"
#include "CsvText.h"

#include <algorithm>

namespace {

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// How much of a field is answer letters (1/0, y/n).
double letterShare(std::string_view field)
{
    const std::u32string text = Cp1251::decodeUtf8(field);
    // An empty field counts fully as answers, so that a first row with its answers left out is
    // reported as faulty and not skipped as a header.
    if (text.empty())
        return 1;
    const auto isAnswer = [](char32_t c) {
        return std::u32string_view(U"10yYnN").find(c) != std::u32string_view::npos;
    };
    return double(std::count_if(text.begin(), text.end(), isAnswer)) / double(text.size());
}

// How many of a field's words, split by spaces or commas, are answers ("да нет да …").
double wordShare(std::string_view field)
{
    int words = 0;
    int answers = 0;
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t start = field.find_first_not_of(" ,", at);
        if (start == std::string_view::npos)
            break;
        // With no further separator the search gives npos, which min turns into the end of the
        // field.
        at = std::min(field.find_first_of(" ,", start), field.size());
        ++words;
        answers += parseAnswerWord(field.substr(start, at - start)).has_value();
    }
    // "да нет что" gives 2 of 3, about 0.67; a field without words gives 0 and avoids a division
    // by zero.
    return words == 0 ? 0 : double(answers) / words;
}

// A name that a quoted field spread over lines is one line again: each break is a space.
std::string oneLine(std::string_view name)
{
    std::string line;
    // Each step goes past the break found, and at the last piece past the end, which stops the
    // loop. Empty pieces add no space: "A", an empty line and " B" become "A B".
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('\n', at), name.size());
        const std::string piece = trimmed(name.substr(at, end - at));
        if (!piece.empty())
            line += (line.empty() ? "" : " ") + piece;
        at = end + 1;
    }
    return line;
}

// 99 answers of 1 and 0 that a spreadsheet took for a number show as one in exponent form,
// "1,10110011100111E+095", and the answers themselves are lost.
bool looksLikeNumber(std::string_view field)
{
    // From here `i` walks the field once: sign, digits, an optional fraction, E, a sign, digits.
    // In "1,10110011100111E+095" it passes "1", the comma, the fraction, "E", "+" and "095".
    std::size_t i = field.starts_with('+') || field.starts_with('-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < field.size() && field[i] >= '0' && field[i] <= '9')
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < field.size() && (field[i] == ',' || field[i] == '.')) {
        ++i;
        if (!digits())
            return false;
    }
    // Without an exponent the field is an ordinary string of digits, perhaps just too short, and
    // gets the usual message.
    if (i >= field.size() || (field[i] != 'E' && field[i] != 'e'))
        return false;
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        ++i;
    // The digits must be taken before `i` is compared with the end; && keeps that order.
    return digits() && i == field.size();
}

std::string answersProblem(const std::string& field, const AnswerError& error)
{
    if (looksLikeNumber(field))
        return "ответы «" + field +
               "» — число, в которое их превратила электронная таблица: задайте столбцу ответов текстовый "
               "формат (или начните каждую ячейку с апострофа ') и сохраните CSV заново";
    return std::string("ответы: ") + error.what();
}

} // namespace

// A row of separators alone is what a spreadsheet writes for an empty row.
bool BatchLine::isBlank(std::string_view text) { return text.find_first_not_of(" \t;,") == std::string_view::npos; }

BatchLine BatchLine::read(int number, std::string_view text, char separator)
{
    BatchLine reading;
    BatchRow& row = reading.Row;
    row.Line = number;
    auto fields = CsvText::split(text, separator);
    // An unclosed quote leaves AnswerShare at its initial 1, so such a record is shown as a bad
    // row and never passes for a header.
    if (!fields) {
        row.Problem = "кавычка поля не закрыта";
        return reading;
    }
    // Trimming comes first so that a field of spaces counts as empty in the loop below. That loop
    // stops at the full number of fields, so an empty last answer is still reported as answer 99,
    // and at two, so a name keeps its answer field.
    for (std::string& field : *fields)
        field = trimmed(field);
    // Separators after the last answer, as spreadsheets leave them, end nothing.
    while (fields->size() > 2 && fields->size() != 1 + QuestionCount && fields->back().empty())
        fields->pop_back();
    row.Name = oneLine(fields->front());

    if (fields->size() == 2) {
        // The better of the two shares counts: "да нет да" has no answer letters but is all answer
        // words. The row is still rejected by parseAnswers, yet it is not mistaken for a header.
        reading.AnswerShare = std::max(letterShare((*fields)[1]), wordShare((*fields)[1]));
        try {
            row.Answers = parseAnswers((*fields)[1]);
        } catch (const AnswerError& error) {
            row.Problem = answersProblem((*fields)[1], error);
        }
        return reading;
    }
    if (fields->size() != 1 + QuestionCount) {
        row.Problem = "ожидаются ФИО и ответы одним полем или " + std::to_string(QuestionCount) + " полями, а полей " +
                      std::to_string(fields->size());
        // A single field has nothing after the name to measure and keeps the share of 1. Otherwise
        // the share is taken over the fields after the name: column titles such as
        // "Имя;Дата;Возраст" give 0 of 2.
        if (fields->size() > 2) {
            const auto words = std::count_if(fields->begin() + 1, fields->end(), [](const std::string& field) {
                return parseAnswerWord(field).has_value();
            });
            reading.AnswerShare = double(words) / double(fields->size() - 1);
        }
        return reading;
    }
    TAnswers answers;
    int good = 0;
    for (int k = 1; k <= QuestionCount; ++k) {
        const std::string& field = (*fields)[std::size_t(k)];
        const std::optional<int> answer = parseAnswerWord(field);
        good += answer.has_value();
        // Only the first bad answer is described, but the loop goes on to the end, because the
        // share needs the count of all good ones.
        if (answer) {
            answers[k] = *answer;
        } else if (row.Problem.empty()) {
            row.Problem = "ответ " + std::to_string(k) + " «" + field + "» — не 1/0, y/n, д/н или да/нет";
        }
    }
    reading.AnswerShare = double(good) / QuestionCount;
    // The answers are handed over only when every one was read, so a row never carries a partly
    // filled set beside its Problem.
    if (row.Problem.empty())
        row.Answers = answers;
    return reading;
}
