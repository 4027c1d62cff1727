#include "CsvText.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? std::string(1, CsvText::Separator) : std::string()) + CsvText::field(fields[i]);
    return line;
}

// What a spreadsheet shows for a written field: the text, behind an apostrophe where it would
// otherwise be taken for a formula.
std::string shown(std::string_view text)
{
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    return (formula ? "'" : "") + std::string(text);
}

} // namespace

// The input is one line of a batch file, and also one text written as a field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string field = CsvText::field(text);
    const std::size_t start = field.starts_with('"') ? 1 : 0;
    FUZZ_CHECK(field.size() == start || std::string_view("=+-@\t\r").find(field[start]) == std::string_view::npos);
    const auto back = CsvText::split(field);
    FUZZ_CHECK(back && back->size() == 1 && back->front() == shown(text));

    const auto fields = CsvText::split(text);
    // A line ends within quotes exactly when its quoted field is not closed, and the record then
    // goes on over the next line.
    for (char separator : {';', ',', '\t'})
        FUZZ_CHECK(CsvText::endsInQuotes(text, separator) == !CsvText::split(text, separator).has_value());
    if (!fields)
        return 0;
    FUZZ_CHECK(!fields->empty());
    // Written again, the fields read back as they were, apostrophes apart.
    const auto again = CsvText::split(joined(*fields));
    FUZZ_CHECK(again && again->size() == fields->size());
    for (std::size_t i = 0; i < fields->size(); ++i)
        FUZZ_CHECK((*again)[i] == shown((*fields)[i]));
    return 0;
}
