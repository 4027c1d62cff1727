#pragma once

#include "BatchLines.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

// The records of a batch file's text under one separator, as spreadsheets write them: a quoted
// field may hold line breaks, and its record then goes on over the following lines, joined by
// LF. A quote still open after MaxLines lines, or at the end of the text, was never meant to
// hold them: its line is a record alone, and the lines after it are read again.
class BatchRecords {
public:
    static constexpr std::size_t MaxLines = 128;

    BatchRecords(BatchLines lines, char separator)
        : m_lines(std::move(lines))
        , m_separator(separator)
    {
    }

    struct Record {
        int Number = 0; // of its first line
        std::string_view Text; // valid until the next call
    };
    std::optional<Record> next();

private:
    struct HeldLine {
        int Number;
        std::string Text;
    };
    std::optional<BatchLines::Line> take();

    BatchLines m_lines;
    char m_separator;
    std::deque<HeldLine> m_again; // lines read ahead, to be read again before the rest
    std::string m_text;
};
