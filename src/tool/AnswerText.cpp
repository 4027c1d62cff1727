/*
 * Reads answers typed by people, either a full string of one character each or a single word, and
 * prepares such text from a file or from input already read. The trimming functions only strip the
 * ends; whether the rest is valid is for parseAnswers to decide.
 */
#include "AnswerText.h"

#include "Cp1251.h"
#include "ErrorText.h"
#include "EscapeControls.h"
#include "ReportToolError.h"
#include "WholeFile.h"

#include <string>

TAnswers parseAnswers(std::string_view utf8)
{
    // Decoded first so that the length counts characters: a Cyrillic letter is one, not two bytes.
    const std::u32string text = Cp1251::decodeUtf8(utf8);
    if (text.size() != std::size_t(QuestionCount))
        throw AnswerError("ожидается " + std::to_string(QuestionCount) + " ответов (1/0 или y/n), а символов " +
                          std::to_string(text.size()));
    TAnswers answers;
    for (int k = 1; k <= QuestionCount; ++k) {
        const char32_t c = text[std::size_t(k - 1)];
        if (c == U'1' || c == U'y' || c == U'Y') {
            answers[k] = 1;
        } else if (c == U'0' || c == U'n' || c == U'N') {
            answers[k] = 0;
        } else {
            std::string shown;
            Cp1251::appendUtf8(shown, c);
            throw AnswerError("ответ " + std::to_string(k) + " «" + escapeControls(shown) + "» — не 1, 0, y или n");
        }
    }
    return answers;
}

std::optional<int> parseAnswerWord(std::string_view utf8)
{
    std::u32string word = Cp1251::decodeUtf8(utf8);
    for (char32_t& c : word) {
        // In both alphabets the small letter stands 0x20 after the capital: U+0414 Д becomes
        // U+0434 д.
        if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я'))
            c += 0x20;
    }
    if (word == U"1" || word == U"y" || word == U"д" || word == U"да")
        return 1;
    if (word == U"0" || word == U"n" || word == U"н" || word == U"нет")
        return 0;
    return std::nullopt;
}

std::string answerFileText(const std::filesystem::path& file)
{
    const WholeFile read = readWholeFile(file);
    if (read.Error != 0)
        throw ToolError("не удалось прочитать файл ответов «" + escapeControls(file.string()) +
                        "»: " + systemErrorText(read.Error));
    return trimmedAnswerText(read.Bytes);
}

std::string trimmedAnswerText(std::string text)
{
    // The mark goes first, since it is not white space and would stop the trimming at the start.
    const std::string_view rest = withoutByteOrderMark(text);
    const auto first = rest.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // The last position surely exists once a first one has been found.
    return std::string(rest.substr(first, rest.find_last_not_of(" \t\r\n") - first + 1));
}
