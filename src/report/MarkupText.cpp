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

} // namespace

std::string markupFromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : Cp1251::decodeUtf8(utf8)) {
        if (const char* ref = reference(c))
            out += ref;
        else if (auto byte = Cp1251::encode(c))
            out += char(*byte);
        else
            out += "&#" + std::to_string(std::uint32_t(c)) + ";";
    }
    return out;
}

std::string markupFromCp1251(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size());
    for (char byte : cp1251) {
        if (const char* ref = reference(char32_t(static_cast<unsigned char>(byte))))
            out += ref;
        else
            out += byte;
    }
    return out;
}
