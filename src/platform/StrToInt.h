#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The Windows toolkit's text-to-integer syntax: optional leading spaces, then either an optional sign
// and decimal digits within the 32-bit signed range, or a hexadecimal number of at most eight
// significant digits after "$", "x", "X", "0x" or "0X", which may give a negative number.
// Nothing may follow the digits.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As TryStrToInt; raises EConvertError "'<text>' is not a valid integer value" on bad input, with
// the text's control characters escaped.
std::int32_t strToInt(std::string_view text);

// The value of a hexadecimal digit of either case, or -1 for any other character.
int hexDigit(char c);
