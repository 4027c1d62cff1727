#pragma once

#include "TestTypes.h"

#include <optional>
#include <string>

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
// The rows are read one at a time: only the text is held, never all of its rows.
class BatchReader {
public:
    explicit BatchReader(std::string bytes);

    enum class Encoding { Utf8, Utf16, Windows1251 };
    Encoding TextEncoding() const { return m_encoding; }
    char Separator() const { return m_separator; }
    int HeaderLine() const { return m_headerLine; } // 0 when there is no header
    int RowCount() const { return m_rowCount; }

    // The next row in the order of the file, or nothing after the last.
    std::optional<BatchRow> next();

private:
    Encoding m_encoding = Encoding::Utf8;
    std::string m_text; // UTF-8
    char m_separator;
    int m_headerLine = 0;
    int m_rowCount = 0;
    std::size_t m_at = 0;
    int m_number = 1;
};
