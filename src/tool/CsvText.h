#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ';'-separated text that spreadsheets read and write. A field may be quoted, and then
// holds ';' and doubled quotes.
class CsvText {
public:
    static constexpr char Separator = ';';

    // The fields of one line, or nothing when a quoted field is not closed.
    static std::optional<std::vector<std::string>> split(std::string_view line);

    // A field as a spreadsheet reads it back unchanged. A text that a spreadsheet would take
    // for a formula gets a leading apostrophe, so that a name never runs as one.
    static std::string field(std::string_view text);
};
