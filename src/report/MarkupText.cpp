#include "MarkupText.h"

#include "Cp1251.h"

namespace {

const char* reference(char32_t c)
{
    switch (c) {
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'"': return "&quot;";
    default: return nullptr;
    }
}

// XML 1.0 has no way to write these, not even as references; they show as U+FFFD.
char32_t allowed(char32_t c)
{
    const bool ok = c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) ||
                    (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    return ok ? c : U'\uFFFD';
}

// Byte 0x98 is unassigned in Windows-1251, and decoders reject it, so its character is written
// by number like every other character that the code page lacks.
void append(std::string& out, char32_t c)
{
    c = allowed(c);
    if (const char* ref = reference(c))
        out += ref;
    else if (auto byte = Cp1251::encode(c); byte && *byte != 0x98)
        out += char(*byte);
    else
        out += "&#" + std::to_string(std::uint32_t(c)) + ";";
}

// The decoded text's characters as mark-up; most take one byte, so the source's size is a fair reserve.
std::string markupOf(const std::u32string& text, std::size_t sourceSize)
{
    std::string out;
    out.reserve(sourceSize);
    for (char32_t c : text)
        append(out, c);
    return out;
}

} // namespace

std::string markupFromUtf8(std::string_view utf8) { return markupOf(Cp1251::decodeUtf8(utf8), utf8.size()); }

std::string markupFromCp1251(std::string_view cp1251) { return markupOf(Cp1251::decodeText(cp1251), cp1251.size()); }
