/*
 * Converts between Windows-1251 and UTF-8, with code points as the step between. Characters that
 * the code page lacks can be kept inside a Windows-1251 text as an Escape byte followed by their
 * UTF-8 bytes: fromUtf8Keeping() writes that form, and decodeText(), on which toUtf8() rests,
 * reads it. The two must agree on what may follow an Escape. All UTF-8 is read through nextUtf8(),
 * which refuses malformed input and leaves its callers to decide how to go on.
 */
#include "Cp1251.h"

#include <array>

namespace {

// Code points of the bytes 0x80 to 0xFF; 0x98 is unassigned and kept as the C1 control.
constexpr std::array<char16_t, 128> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr char32_t replacementCharacter = 0xFFFD;

} // namespace

// The table starts at byte 0x80, so 0xC0 is entry 64, U+0410.
char32_t Cp1251::decode(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : char32_t(upperHalf[byte - 0x80]); }

std::optional<unsigned char> Cp1251::encode(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    // These 64 letters lie in one run in both encodings: U+0410 is 0xC0 and U+044F is 0xFF.
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<unsigned char>(codePoint - 0x0410 + 0xC0);
    // The table's second half is the run handled above, so only the first 64 entries are searched:
    // U+20AC is entry 8, byte 0x88.
    for (std::size_t i = 0; i < 64; ++i)
        if (upperHalf[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The lead byte tells the length and each later byte carries six bits: U+0416 becomes D0 96. The
// code point is not checked here.
void Cp1251::appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Cp1251::toUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : decodeText(text))
        appendUtf8(out, c);
    return out;
}

// Gives the first character and its length, or nothing when the text is empty or does not start
// with a whole, well-formed character.
std::optional<Cp1251::Utf8Char> Cp1251::nextUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // The lead's top bits give the length; 0 marks a byte that cannot start a character, such as a
    // continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || std::size_t(length) > utf8.size())
        return std::nullopt;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[std::size_t(k)]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 would decode to 0 in two bytes, below the 0x80 that two bytes start from,
    // and so are refused.
    if (c < smallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    return Utf8Char{c, std::size_t(length)};
}

std::u32string Cp1251::decodeUtf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto next = nextUtf8(utf8);
        out += next ? next->CodePoint : replacementCharacter;
        // Only one byte is skipped after a failure, so that a good character behind a broken lead
        // is not lost: D0 41 gives U+FFFD and then "A".
        utf8.remove_prefix(next ? next->Length : 1);
    }
    return out;
}

// An empty text is valid; the first malformed character ends the check.
bool Cp1251::isValidUtf8(std::string_view utf8)
{
    while (!utf8.empty()) {
        const auto next = nextUtf8(utf8);
        if (!next)
            return false;
        utf8.remove_prefix(next->Length);
    }
    return true;
}

std::string Cp1251::fromUtf8Keeping(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto next = nextUtf8(utf8);
        const std::size_t length = next ? next->Length : 1;
        // A character goes in as one byte if the code page has it, otherwise as Escape and its
        // UTF-8 bytes. Escape itself takes the second way, so that it is not read back as the
        // start of a kept character. A malformed byte is kept as an escaped U+FFFD.
        if (const auto byte = next ? encode(next->CodePoint) : std::nullopt; byte && *byte != Escape)
            out += char(*byte);
        else if (next)
            out.append(1, char(Escape)).append(utf8.substr(0, length));
        else
            appendUtf8(out.append(1, char(Escape)), replacementCharacter);
        utf8.remove_prefix(length);
    }
    return out;
}

std::u32string Cp1251::decodeText(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        text.remove_prefix(1);
        if (byte == Escape) {
            const auto kept = nextUtf8(text);
            // Only what fromUtf8Keeping() writes counts as kept: Escape itself, or a character
            // outside the code page. Before anything else, such as an "A", the Escape is an
            // ordinary byte and the text after it is read as usual.
            if (kept && (kept->CodePoint == Escape || (kept->CodePoint >= 0x80 && !encode(kept->CodePoint)))) {
                out += kept->CodePoint;
                text.remove_prefix(kept->Length);
                continue;
            }
        }
        out += decode(byte);
    }
    return out;
}

// The lossy way: each character that the code page lacks, and each malformed byte, becomes one
// replacement, so the result has one byte for each code point.
std::string Cp1251::fromUtf8(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : decodeUtf8(utf8)) {
        const auto byte = encode(c);
        out += byte ? char(*byte) : replacement;
    }
    return out;
}
