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

    // Text read from a UTF-8 file keeps the characters that the code page lacks: each is held as
    // the unassigned byte 0x98 followed by its UTF-8 bytes, which neither a space nor a line end
    // can split. decodeText gives them back; a 0x98 not followed by such a character stays U+0098.
    static constexpr unsigned char Escape = 0x98;
    static std::string fromUtf8Keeping(std::string_view utf8);
    static std::u32string decodeText(std::string_view text);

    // UTF-8 to code points, malformed sequences becoming U+FFFD.
    static std::u32string decodeUtf8(std::string_view utf8);
    static bool isValidUtf8(std::string_view utf8);
    static void appendUtf8(std::string& out, char32_t codePoint);

    struct Utf8Char {
        char32_t CodePoint;
        std::size_t Length;
    };
    // The first character of the text, or nothing when its bytes are malformed.
    static std::optional<Utf8Char> nextUtf8(std::string_view utf8);
};
