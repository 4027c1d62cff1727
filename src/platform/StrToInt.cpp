/*
 * Converts text to 32-bit integers. tryStrToInt strips leading spaces and picks the hexadecimal or
 * decimal reader by prefix; strToInt turns its empty result into an exception.
 */
#include "StrToInt.h"

#include "EscapeControls.h"
#include "PlatformError.h"

#include <string>

namespace {

std::optional<std::int32_t> hexValue(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        // The limit is tested before the shift, while the top four bits must still be free.
        // Leading zeros therefore cost nothing, but a ninth significant digit is refused.
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value << 4 | std::uint32_t(digit);
    }
    // The 32 bits are taken as they are, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> decimalValue(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is not.
    // Checking after each digit also keeps the 64-bit value far from overflowing.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return hexValue(text.substr(1));
    if (text.starts_with("0x") || text.starts_with("0X"))
        return hexValue(text.substr(2));
    // A sign is known only to the decimal reader, so "-$10" fails at the '$'.
    return decimalValue(text);
}

std::int32_t strToInt(std::string_view text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw EConvertError(Cp1251Message{"'" + escapeControls(text) + "' is not a valid integer value"});
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
