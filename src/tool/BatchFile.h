#pragma once

#include "TestTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a batch file: a respondent, or the reason the line cannot be one.
struct BatchRow {
    int Line = 0; // counted from 1 in the file
    std::string Name; // UTF-8, without the spaces around it
    std::optional<TAnswers> Answers; // nothing when the row is rejected
    std::string Problem; // why it is rejected (UTF-8)
};

// A batch file as people keep them: the name and then the answers, either as one field of 99
// characters (1/0 or y/n) or as 99 fields of one answer each (1/0, y/n, д/н or да/нет, any case).
// The separator (';', ',' or tab) is the one under which most lines are good rows; the text is
// UTF-8 with or without a byte-order mark, UTF-16 with one, or else Windows-1251. A first line
// that is not a row and hardly holds answers is a header and skipped; blank lines are skipped.
class BatchFile {
public:
    static BatchFile parse(std::string_view bytes);

    enum class Encoding { Utf8, Utf16, Windows1251 };
    Encoding TextEncoding = Encoding::Utf8;
    char Separator = ';';
    int HeaderLine = 0; // 0 when there is no header
    std::vector<BatchRow> Rows; // in the order of the file
};
