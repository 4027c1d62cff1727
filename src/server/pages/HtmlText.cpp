/*
 * Escapes UTF-8 or Windows-1251 text into UTF-8 HTML. Markup characters become entities, and
 * control characters, surrogates and malformed bytes become U+FFFD.
 */
#include "HtmlText.h"

#include "Cp1251.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isText(char32_t c)
{
    // Tab, line feed and carriage return are the only controls kept.
    const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c < 0xA0);
    return !control && (c < 0xD800 || c >= 0xE000);
}

void appendEscaped(std::string& html, char32_t c)
{
    switch (c) {
    case '&': html += "&amp;"; break;
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '"': html += "&quot;"; break;
    // Both kinds of quote are escaped, so the text can also stand inside an attribute's value.
    case '\'': html += "&#39;"; break;
    default: Cp1251::appendUtf8(html, isText(c) ? c : Replacement);
    }
}

} // namespace

Html htmlText(std::string_view utf8)
{
    // Well-formed characters are copied as they are rather than decoded and encoded again: names
    // and dates are escaped on every page.
    std::string html;
    html.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto next = Cp1251::nextUtf8(utf8);
        // A malformed sequence is skipped one byte at a time, so the loop always advances.
        const std::size_t length = next ? next->Length : 1;
        // The characters that need entities are all one byte long, so longer ones can be copied
        // directly.
        if (next && length > 1 && isText(next->CodePoint))
            html.append(utf8.substr(0, length));
        else
            appendEscaped(html, next ? next->CodePoint : Replacement);
        utf8.remove_prefix(length);
    }
    return Html(Html::Made::Here, std::move(html));
}

Html htmlTextOfCp1251(std::string_view cp1251)
{
    std::string html;
    // Cyrillic letters take two bytes each in UTF-8.
    html.reserve(cp1251.size() * 2);
    for (char32_t c : Cp1251::decodeText(cp1251))
        appendEscaped(html, c);
    return Html(Html::Made::Here, std::move(html));
}
