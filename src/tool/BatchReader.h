#pragma once

#include "BatchInput.h"
#include "BatchLine.h"
#include "BatchLines.h"

#include <optional>

// A batch file as people keep them: the name and then the answers, either as one field of 99
// characters (1/0 or y/n) or as 99 fields of one answer each (1/0, y/n, д/н or да/нет, any case).
// The separator (';', ',' or tab) is the one under which most lines are good rows; the text is
// UTF-8 with or without a byte-order mark, UTF-16 with one, or else Windows-1251. A first line
// that is not a row and hardly holds answers is a header and skipped; blank lines are skipped.
// The file is read in blocks, once to tell its encoding, once for its separator, header and
// rows, and once more as the rows are taken: only a block and a line are held, however long it is.
class BatchReader {
public:
    static constexpr std::size_t BlockSize = 64 * 1024;

    explicit BatchReader(BatchInput input, std::size_t blockSize = BlockSize);
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;

    enum class Encoding { Utf8, Utf16, Windows1251 };
    Encoding TextEncoding() const { return m_encoding; }
    char Separator() const { return m_separator; }
    int HeaderLine() const { return m_headerLine; } // 0 when there is no header
    int RowCount() const { return m_rowCount; }

    // The next row in the order of the file, or nothing after the last.
    std::optional<BatchRow> next();

private:
    void survey(BatchLines text);

    BatchInput m_input;
    Encoding m_encoding = Encoding::Utf8;
    char m_separator = BatchLine::Separators.front();
    int m_headerLine = 0;
    int m_rowCount = 0;
    std::optional<BatchLines> m_rows;
};
