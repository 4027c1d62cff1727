/*
 * Pins down which texts count as a 32-bit integer and what happens to the rest. A table drives
 * tryStrToInt, which answers bad input with an empty optional; the second test drives strToInt,
 * which throws EConvertError quoting the text instead. Control characters in the quoted text must
 * come out escaped.
 */
#include "StrToInt.h"
#include "PlatformError.h"
#include "ThrowMsg.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

TEST(StrToInt, Syntax)
{
    struct Case {
        const char* name;
        std::string_view input;
        std::optional<std::int32_t> expected;
    };
    // Decimal input is held to the signed range, but hex input fills 32 bits and is read as two's
    // complement, so $FFFFFFFF is -1 and $80000000 is INT_MIN. The hex limit counts significant
    // digits: $000000001 has nine digits and gives 1, while $100000000 needs 33 bits and is
    // refused.
    const Case cases[] = {
        {"zero", "0", 0},
        {"decimal", "12", 12},
        {"plus sign", "+12", 12},
        {"minus sign", "-12", -12},
        {"leading zeros", "007", 7},
        {"leading spaces", "  7", 7},
        {"largest", "2147483647", INT_MAX},
        {"smallest", "-2147483648", INT_MIN},
        {"one past largest", "2147483648", std::nullopt},
        {"one past smallest", "-2147483649", std::nullopt},
        {"far too large", "99999999999999999999", std::nullopt},
        {"dollar hex", "$FF", 255},
        {"lower-case hex digits", "$ff", 255},
        {"x hex", "xA", 10},
        {"X hex", "X1f", 31},
        {"0x hex", "0x10", 16},
        {"0X hex", "0X10", 16},
        {"eight hex digits wrap", "$FFFFFFFF", -1},
        {"hex smallest", "$80000000", INT_MIN},
        {"hex leading zeros", "$000000001", 1},
        {"nine hex digits", "$100000000", std::nullopt},
        {"spaces before hex", " $10", 16},
        {"empty", "", std::nullopt},
        {"only spaces", "  ", std::nullopt},
        {"only sign", "-", std::nullopt},
        {"only dollar", "$", std::nullopt},
        {"only 0x", "0x", std::nullopt},
        {"trailing space", "12 ", std::nullopt},
        {"inner space", "1 2", std::nullopt},
        {"trailing letter", "2a", std::nullopt},
        {"decimal point", "1.5", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"sign before hex", "-$10", std::nullopt},
        {"sign before 0x", "+0x10", std::nullopt},
        {"bad hex digit", "$G", std::nullopt},
        {"tab is not a space", "\t5", std::nullopt},
        {"two signs", "--5", std::nullopt},
        {"Cyrillic letter", "1\xE0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tryStrToInt(c.input), c.expected);
    }
}

TEST(StrToInt, BadInputRaisesTheConversionErrorNamingTheText)
{
    EXPECT_EQ(strToInt("$7FFFFFFF"), INT_MAX);
    EXPECT_THROW_MSG(strToInt("2a"), EConvertError, "'2a' is not a valid integer value");
    EXPECT_THROW_MSG(strToInt(""), EConvertError, "'' is not a valid integer value");
    EXPECT_THROW_MSG(strToInt(" 12 "), EConvertError, "' 12 ' is not a valid integer value");
    // The length 7 is given because a view built from the literal alone would end at the NUL after
    // the first character.
    EXPECT_THROW_MSG(strToInt(std::string_view("1\0\x1B[2J\x7F", 7)), EConvertError,
                     "'1\\x00\\x1B[2J\\x7F' is not a valid integer value")
        << "control characters are escaped: a NUL would cut the message, ESC reach the terminal";
}
