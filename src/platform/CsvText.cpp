/*
 * Splits separated lines into fields, tells whether a record runs on into the next line, and
 * writes single fields. split refuses a line with an open quote, so a caller can use endsInQuotes
 * to learn when to join lines first. Both treat a quote as opening only at the very start of a
 * field.
 */
#include "CsvText.h"

std::optional<std::vector<std::string>> CsvText::split(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::size_t i = 0;
    for (;;) {
        // An empty line gives one empty field, and "a;" gives two, "a" and an empty one, because a
        // separator always starts another round.
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == '"') {
                    // A doubled quote stands for one: "a""b" within quotes reads as a"b, and the
                    // field stays open.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Text between the closing quote and the separator belongs to the field.
            while (i < line.size() && line[i] != separator)
                field += line[i++];
        } else {
            while (i < line.size() && line[i] != separator)
                field += line[i++];
        }
        fields.push_back(field);
        if (i >= line.size())
            return fields;
        ++i;
    }
}

bool CsvText::endsInQuotes(std::string_view line, char separator, Start start)
{
    bool quoted = start == Start::InQuotes;
    bool fieldStart = !quoted;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Skipping the second quote of a pair keeps it from closing the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (fieldStart && c == '"') {
            quoted = true;
            fieldStart = false;
        } else {
            fieldStart = c == separator;
        }
    }
    return quoted;
}

std::string CsvText::field(std::string_view text, FormulaGuard guard)
{
    const std::string value = guard == FormulaGuard::On ? formulaGuarded(text) : std::string(text);
    // The guard ran first, so the quoting decision covers the apostrophe too. Spaces at either end
    // also force quotes.
    if (value.find_first_of(";\"\r\n") == std::string::npos &&
        (value.empty() || (value.front() != ' ' && value.back() != ' ')))
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvText::formulaGuarded(std::string_view text)
{
    std::string value(text);
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        value.insert(0, 1, '\'');
    return value;
}
