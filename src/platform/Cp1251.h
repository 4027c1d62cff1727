#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Windows-1251 code page: every text of the program is held in it, and it is turned
// into Unicode only where text meets the windowing layer, the terminal or a Unicode file.
class Cp1251 {
public:
    static char32_t decode(unsigned char byte);
    static std::optional<unsigned char> encode(char32_t codePoint);

    static std::string toUtf8(std::string_view text);
    // Characters that the code page lacks become `replacement`; malformed UTF-8 bytes too.
    static std::string fromUtf8(std::string_view utf8, char replacement = '?');

    // UTF-8 to code points, malformed sequences becoming U+FFFD.
    static std::u32string decodeUtf8(std::string_view utf8);
    static void appendUtf8(std::string& out, char32_t codePoint);
};
