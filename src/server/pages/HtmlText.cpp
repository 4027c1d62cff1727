#include "HtmlText.h"

#include "Cp1251.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

std::string htmlOf(const std::u32string& text)
{
    std::string html;
    html.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: {
            const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c < 0xA0);
            Cp1251::appendUtf8(html, control || (c >= 0xD800 && c < 0xE000) ? Replacement : c);
        }
        }
    }
    return html;
}

} // namespace

Html htmlText(std::string_view utf8) { return Html(Html::Made::Here, htmlOf(Cp1251::decodeUtf8(utf8))); }

Html htmlTextOfCp1251(std::string_view cp1251) { return Html(Html::Made::Here, htmlOf(Cp1251::decodeText(cp1251))); }
