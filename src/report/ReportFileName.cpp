#include "ReportFileName.h"

#include "Cp1251.h"

#include <string>

namespace {

// Leaves room for the longest suffix, " (99999).graph.png", within the usual 255-byte limit.
constexpr std::size_t maxNameBytes = 200;

// Besides separators and control characters, the characters that Windows refuses in file
// names, so that the reports can be copied there.
bool unwanted(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD || c == 0x2028 || c == 0x2029 ||
           std::u32string_view(U"/\\:*?\"<>|").find(c) != std::u32string_view::npos;
}

} // namespace

std::string safeReportFileName(std::string_view name)
{
    std::u32string text;
    for (char32_t c : Cp1251::decodeUtf8(name)) {
        if (unwanted(c))
            c = U'_';
        // A run of dots becomes one, so no ".." remains.
        if (c == U'.' && !text.empty() && text.back() == U'.')
            continue;
        text += c;
    }
    const auto trimmable = [](char32_t c) { return c == U' ' || c == U'.' || c == U'_'; };
    // Nor does a name start like a formula or an option, so that the summary can name the file
    // as it is and no command takes it for one of its options.
    const auto leading = [&](char32_t c) {
        return trimmable(c) || std::u32string_view(U"=+-@").find(c) != std::u32string_view::npos;
    };
    std::size_t first = 0;
    while (first < text.size() && leading(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && trimmable(text[last - 1]))
        --last;

    std::string safe;
    for (std::size_t i = first; i < last; ++i) {
        std::string next;
        Cp1251::appendUtf8(next, text[i]);
        if (safe.size() + next.size() > maxNameBytes)
            break;
        safe += next;
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.'))
        safe.pop_back();
    return safe.empty() ? "отчет" : safe;
}
