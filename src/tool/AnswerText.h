#pragma once

#include "PlatformError.h"
#include "TestTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A respondent's answers written as one character per question: "1" or "y" for yes, "0" or
// "n" for no, letters in either case.
class AnswerError : public PlatformError {
public:
    explicit AnswerError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};

// Throws AnswerError saying what is wrong unless the text holds exactly 99 answers.
TAnswers parseAnswers(std::string_view utf8);

// One answer written on its own, as a spreadsheet column holds it: "1", "y", "д" or "да" for
// yes (1), "0", "n", "н" or "нет" for no (0), in any case; nothing for any other text.
std::optional<int> parseAnswerWord(std::string_view utf8);

// The answers held in a file, without a byte-order mark and the white space around them. Throws
// ToolError when the file cannot be read.
std::string answerFileText(const std::filesystem::path& file);
// The same for text already read, such as standard input.
std::string trimmedAnswerText(std::string text);
