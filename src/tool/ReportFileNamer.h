#pragma once

#include "NumberHints.h"
#include "TakenNames.h"

#include <string>
#include <string_view>

// File names for the reports of many respondents in one folder, made from their names: no path
// separators, control characters, characters that Windows refuses or "..", nothing hidden, no
// formula or option at the start, not too long, and unique within the batch even where case is ignored ("Иванов",
// "Иванов (2)"). Names are UTF-8; the result has no extension. A repeated name gets the first
// free " (N)" from 2 on. The names taken are kept outside the process, so that its memory stays
// the same however many there are; the table for them is made for `expected` names.
class ReportFileNamer {
public:
    explicit ReportFileNamer(std::size_t expected = 0, std::size_t hints = 4096)
        : m_taken(expected)
        , m_next(hints)
    {
    }

    std::string take(std::string_view name);

    static std::string safeName(std::string_view name);

private:
    TakenNames m_taken; // case-folded
    NumberHints m_next; // by case-folded name
};
