/*
 * Rewrites control characters as visible hexadecimal escapes, first the single-byte ones, then for
 * terminals the two-byte UTF-8 ones as well.
 */
#include "EscapeControls.h"

std::string escapeControls(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The unsigned value keeps bytes from 0x80 up from turning negative and passing as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            out.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        else
            out += c;
    }
    return out;
}

std::string escapeTerminalControls(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::string text = escapeControls(utf8);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (static_cast<unsigned char>(text[i]) == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out.append("\\u00").append(1, hex[next >> 4]).append(1, hex[next & 0xF]);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
