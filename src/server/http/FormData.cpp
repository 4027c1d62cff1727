/*
 * Turns a form body into a map of decoded fields, and encodes text for such a form or query.
 * Parsing is all or nothing: one bad field refuses the whole body.
 */
#include "FormData.h"

#include "StrToInt.h"

namespace {

std::optional<std::string> decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must exist: "%4" has size 2 and is refused at i = 0, while "%41" passes.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a "+" that is not read as a space; the loop's own step
            // then passes the "%".
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::optional<FormFields> parseFormData(std::string_view body)
{
    FormFields fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        // Split before decoding, so that an escaped "&" or "=" stays part of its field.
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> name = decoded(pair.substr(0, equals));
        std::optional<std::string> value = decoded(pair.substr(equals + 1));
        // Names are compared decoded: "a=1&%61=2" gives "a" twice and is refused.
        if (!name || !value || !fields.emplace(std::move(*name), std::move(*value)).second)
            return std::nullopt;
    }
    return fields;
}

std::string percentEncoded(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : text) {
        // Where char is signed, a byte above 127 would be negative and index outside the digits;
        // as unsigned, 0xD0 gives 13 and 0, so "%D0".
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}
