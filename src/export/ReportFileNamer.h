#pragma once

#include "NumberHints.h"
#include "TakenNames.h"

#include <functional>
#include <string>
#include <string_view>

// File names for the reports of many respondents in one folder, made from their names: no path
// separators, control characters, characters that Windows refuses or "..", nothing hidden, no
// formula or option at the start, not too long, and unique within the batch even where case is ignored ("Иванов",
// "Иванов (2)"). Names are UTF-8; the result has no extension. A repeated name gets the first
// free " (N)" from 2 on. The names taken are kept outside the process, so that its memory stays
// the same however many there are; the table for them is made for `expected` names. A name that
// the claim refuses stays taken, and the search goes on past it.
class ReportFileNamer {
public:
    explicit ReportFileNamer(std::size_t expected = 0, std::size_t hints = 4096)
        : m_taken(expected)
        , m_next(hints)
    {
    }

    // Whether a name free within the batch may be given: one that a file outside it holds may
    // not, unless that file is this very report.
    using Claim = std::function<bool(const std::string& name)>;

    std::string take(std::string_view name, const Claim& claim = {});

    static std::string safeName(std::string_view name);
    // Names that differ only in case are one file on the file systems of removable drives.
    static std::string folded(std::string_view name);

private:
    TakenNames m_taken; // case-folded
    NumberHints m_next; // by case-folded name
};
