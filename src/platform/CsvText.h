#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The separated text that spreadsheets read and write: the tool writes ';', and reads ';', ','
// or tab. A field may be quoted, and then holds the separator and doubled quotes.
class CsvText {
public:
    static constexpr char Separator = ';';

    // The fields of one line, or nothing when a quoted field is not closed.
    static std::optional<std::vector<std::string>> split(std::string_view line, char separator = Separator);

    // Whether a quoted field is still open at the end of a line read from the start of a record,
    // or from within a quoted field that an earlier line left open: the record then goes on.
    enum class Start { AtField, InQuotes };
    static bool endsInQuotes(std::string_view line, char separator, Start start = Start::AtField);

    enum class FormulaGuard { On, Off };
    // A field as a spreadsheet reads it back unchanged. With the guard on, a text that a
    // spreadsheet would take for a formula gets a leading apostrophe, so that a name never runs
    // as one; texts that the tool made itself safe go without it.
    static std::string field(std::string_view text, FormulaGuard guard = FormulaGuard::On);
    // The text with that leading apostrophe when a spreadsheet would take it for a formula.
    static std::string formulaGuarded(std::string_view text);
};
