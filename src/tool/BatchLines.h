#pragma once

#include "BatchInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lines of a batch file's text as UTF-8, converted a block of bytes at a time, so that only
// a block and the line being read are held. Lines end in LF, CR LF or CR alone.
class BatchLines {
public:
    // How the bytes become UTF-8: as they are; with malformed sequences as U+FFFD; from
    // Windows-1251 (with the characters it lacks kept as the program keeps them); from UTF-16.
    enum class Form { AsIs, WellFormedUtf8, Windows1251, Utf16LittleEndian, Utf16BigEndian };

    // The text starts at byte `start`, after any byte-order mark.
    BatchLines(const BatchInput& input, Form form, std::uint64_t start, std::size_t blockSize);

    struct Line {
        int Number = 0; // counted from 1, blank lines too
        std::string_view Text; // valid until the next call
    };
    // The next line that is not blank, or nothing at the end.
    std::optional<Line> next();

    // How many of the `bytes` read so far end in whole characters of UTF-8 or Windows-1251: those
    // up to the last ASCII byte among the `added` ones just read, for a character never spans an
    // ASCII byte; all of them at the end of the input. The bytes before the added ones hold no
    // ASCII byte.
    static std::size_t wholeCharacters(std::string_view bytes, std::size_t added, bool last);

private:
    // Appends the next block's text; false at the end of the input.
    bool fill();
    void convertBytes(std::size_t added, bool last);
    void convertUtf16(std::string_view bytes, bool last);

    const BatchInput& m_input;
    Form m_form;
    std::uint64_t m_offset;
    std::string m_block;
    std::string m_pending; // bytes whose characters may go on in the next block
    std::u16string m_units;
    bool m_firstUnit = true;
    bool m_swapped = false;
    std::string m_text; // UTF-8 of what has been read, from the line being read on
    std::size_t m_at = 0;
    std::size_t m_searched = 0; // no line end in m_text before here, from m_at on
    int m_number = 1;
    bool m_ended = false;
};
