#pragma once

#include "BatchInput.h"
#include "BatchLine.h"
#include "BatchLines.h"
#include "BatchRecords.h"

#include <optional>

// A batch file as people keep them: the name and then the answers, either as one field of 99
// characters (1/0 or y/n) or as 99 fields of one answer each (1/0, y/n, д/н or да/нет, any case).
// The separator (';', ',' or tab) is the one under which most lines are good rows; the text is
// UTF-8 with or without a byte-order mark, UTF-16 with one, or else Windows-1251. A first record
// that is not a row and hardly holds answers is a header and skipped; blank lines and lines of
// separators alone are skipped. A quoted field may hold line breaks (see BatchRecords).
// The file is read in blocks, once to tell its encoding, once under each separator for its rows
// and header, and once more as the rows are taken: only a block and a record are held, however
// long the file is.
class BatchReader {
public:
    static constexpr std::size_t BlockSize = 64 * 1024;

    explicit BatchReader(BatchInput input, std::size_t blockSize = BlockSize);
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;

    enum class Encoding { Utf8, Utf16, Windows1251 };
    Encoding textEncoding() const { return m_encoding; }
    char separator() const { return m_separator; }
    int headerLine() const { return m_headerLine; } // 0 when there is no header
    int rowCount() const { return m_rowCount; }
    std::optional<FileId> inputFile() const { return m_input.identity(); }

    // The next row in the order of the file, or nothing after the last.
    std::optional<BatchRow> next();

private:
    void survey(BatchLines::Form form, std::uint64_t start, std::size_t blockSize);

    BatchInput m_input;
    Encoding m_encoding = Encoding::Utf8;
    char m_separator = BatchLine::Separators.front();
    int m_headerLine = 0;
    int m_rowCount = 0;
    std::optional<BatchRecords> m_rows;
};
