#pragma once

#include "TestTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One line of a batch file: a respondent, or the reason the line cannot be one.
struct BatchRow {
    int Line = 0; // counted from 1 in the file
    std::string Name; // UTF-8, without the spaces around it
    std::optional<TAnswers> Answers; // nothing when the row is rejected
    std::string Problem; // why it is rejected (UTF-8)
    std::string Date; // the report's date (UTF-8); empty for the date of the whole batch
};

// A line of a batch file's text (UTF-8) read as a respondent under one of the separators.
struct BatchLine {
    static constexpr std::array<char, 3> Separators = {';', '\t', ','}; // the preferred first when rows tie

    static BatchLine read(int number, std::string_view text, char separator);
    // Nothing but spaces and tabs.
    static bool isBlank(std::string_view text);

    BatchRow Row;
    // How much of what follows the name looks like answers; a line of one field is no header.
    double AnswerShare = 1;
};
