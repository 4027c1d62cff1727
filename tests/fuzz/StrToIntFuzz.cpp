/*
 * Checks tryStrToInt and strToInt against a small second parser on arbitrary bytes. The input goes
 * through expected(), which settles sign and base and leaves the digits to magnitude(); both
 * library functions must then agree with its result. A refused text must make strToInt throw with
 * a fully escaped message, and an accepted value must survive being printed in decimal and in hex
 * and read again.
 */
#include "Cp1251.h"
#include "EscapeControls.h"
#include "FuzzCheck.h"
#include "PlatformError.h"
#include "StrToInt.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

int digitValue(char c, int base)
{
    // 99 is above both bases, so a character that matches no branch ends as -1, as does a digit
    // too large for the base.
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The magnitude of a digit string, or nothing when it is empty, holds another character or
// has more significant digits than `maxDigits`.
std::optional<std::uint64_t> magnitude(std::string_view digits, int base, std::size_t maxDigits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    std::size_t significant = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros do not count towards the limit: "00000000012" has two significant digits
        // and gives 12.
        if (value == 0 && digit == 0)
            continue;
        // The limit also keeps the sum from overflowing: ten decimal digits reach at most
        // 9999999999, which fits easily in 64 bits.
        if (++significant > maxDigits)
            return std::nullopt;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
    }
    return value;
}

// The integer syntax written a second time, plainly, to compare against.
std::optional<std::int32_t> expected(std::string_view text)
{
    // For empty or all-space text the search returns npos, which min cuts to the text's length, so
    // nothing is left and magnitude() refuses it.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    std::string_view hex;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        hex = text.substr(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        hex = text.substr(2);
    else {
        const bool negative = text.starts_with('-');
        if (negative || text.starts_with('+'))
            text.remove_prefix(1);
        const auto value = magnitude(text, 10, 10);
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
        // The negation is done in 64 bits because +2147483648 does not fit the result type.
        if (!value || *value > (negative ? 2147483648u : 2147483647u))
            return std::nullopt;
        return std::int32_t(negative ? -std::int64_t(*value) : std::int64_t(*value));
    }
    const auto value = magnitude(hex, 16, 8);
    if (!value)
        return std::nullopt;
    // Eight hex digits fill all 32 bits and are taken as two's complement, so "$FFFFFFFF" is -1.
    return std::int32_t(std::uint32_t(*value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = tryStrToInt(text);
    FUZZ_CHECK(value == expected(text));
    try {
        FUZZ_CHECK(strToInt(text) == value);
    } catch (const EConvertError& error) {
        FUZZ_CHECK(!value);
        // The message quotes the text whole, with no control character that could cut it short
        // or reach a terminal.
        const std::string_view message = error.what();
        FUZZ_CHECK(message == "'" + Cp1251::toUtf8(escapeControls(text)) + "' is not a valid integer value");
        for (char c : message)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    if (value) {
        FUZZ_CHECK(tryStrToInt(std::to_string(*value)) == value);
        // Printing as unsigned gives negative values their bit pattern: -1 becomes "$FFFFFFFF" and
        // must read back as -1.
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", std::uint32_t(*value));
        FUZZ_CHECK(tryStrToInt(hex) == value);
    }
    return 0;
}
