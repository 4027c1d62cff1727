#include "Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, UpperHalfRoundTripsThroughUtf8)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string original(1, static_cast<char>(byte));
        EXPECT_EQ(Cp1251::fromUtf8(Cp1251::toUtf8(original)), original);
    }
}

TEST(Cp1251, KnownLetters)
{
    struct Case {
        const char* utf8;
        unsigned char byte;
    };
    const Case cases[] = {
        {"А", 0xC0}, {"я", 0xFF}, {"Ё", 0xA8}, {"ё", 0xB8}, {"№", 0xB9}, {"€", 0x88}, {"«", 0xAB}, {"—", 0x97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1251::fromUtf8(c.utf8), std::string(1, static_cast<char>(c.byte)));
        EXPECT_EQ(Cp1251::toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    }
    EXPECT_EQ(Cp1251::toUtf8(Cp1251::fromUtf8("Кординель, вопрос 7")), "Кординель, вопрос 7");
}

TEST(Cp1251, UnmappableAndMalformedInputBecomeTheReplacement)
{
    EXPECT_EQ(Cp1251::fromUtf8("a€b"), "a\x88"
                                       "b");
    EXPECT_EQ(Cp1251::fromUtf8("a中b"), "a?b");
    EXPECT_EQ(Cp1251::fromUtf8("ä", '_'), "_");
    EXPECT_EQ(Cp1251::fromUtf8("x\xFFy"), "x?y");
    EXPECT_EQ(Cp1251::fromUtf8("\xC0\x80"), "??");
}
