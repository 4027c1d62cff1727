/*
 * Pins the conversions between UTF-8 and Windows-1251 in both directions. The plain conversion is
 * lossy and puts a replacement where a character has no byte; the keeping one stores such a
 * character as byte 0x98 followed by its UTF-8 bytes, which toUtf8 and decodeText turn back. The
 * last test covers a 0x98 that starts no such escape.
 */
#include "Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, UpperHalfRoundTripsThroughUtf8)
{
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end. The range includes 0x98, the escape byte, which must also survive when it stands
    // alone.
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
    // The euro sign has a byte of its own, 0x88, so it is not replaced. The expected literal is
    // split since "b" would extend the hex escape.
    EXPECT_EQ(Cp1251::fromUtf8("a€b"), "a\x88"
                                       "b");
    EXPECT_EQ(Cp1251::fromUtf8("a中b"), "a?b");
    // A valid character without a byte gives one replacement however many bytes it takes in UTF-8:
    // "ä" takes two and becomes one "_".
    EXPECT_EQ(Cp1251::fromUtf8("ä", '_'), "_");
    EXPECT_EQ(Cp1251::fromUtf8("x\xFFy"), "x?y");
    // An overlong form of U+0000 is malformed, and malformed input is replaced byte by byte, hence
    // two marks.
    EXPECT_EQ(Cp1251::fromUtf8("\xC0\x80"), "??");
    EXPECT_EQ(Cp1251::fromUtf8("\xED\xA0\x80"), "???"); // a surrogate is no character
}

TEST(Cp1251, TextFromUtf8KeepsTheCharactersTheCodePageLacks)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string held;
    };
    const Case cases[] = {
        {"Russian letters are single bytes", "Вопрос №7", Cp1251::fromUtf8("Вопрос №7")},
        {"a letter the code page lacks is escaped", "Łódź",
         "\x98\xC5\x81\x98\xC3\xB3"
         "d\x98\xC5\xBA"},
        {"beyond the basic plane", "a😀", "a\x98\xF0\x9F\x98\x80"},
        {"U+0098 itself is escaped, not taken for the escape", "\xC2\x98", "\x98\xC2\x98"},
        {"a malformed byte keeps its place as U+FFFD", "x\xFFy", "x\x98\xEF\xBF\xBDy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp1251::fromUtf8Keeping(c.utf8), c.held);
        // Only the malformed case cannot return to its input: the byte 0xFF was already held as
        // U+FFFD, so that is what comes back.
        const bool malformed = c.utf8 == "x\xFFy";
        EXPECT_EQ(Cp1251::toUtf8(c.held), malformed ? "x\xEF\xBF\xBDy" : c.utf8);
    }
}

TEST(Cp1251, ALoneEscapeByteIsStillU0098)
{
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // When no escape follows, 0x98 stands for U+0098 and the bytes after it are read singly: 0xC5
    // with nothing behind it is the letter U+0415.
    const Case cases[] = {
        {"at the end", "a\x98", U"a\u0098"},
        {"before a space", "\x98 b", U"\u0098 b"},
        // A letter the code page has is never escaped, so these bytes are two letters of their own.
        {"before bytes of a letter the code page has", "\x98\xD0\x90", U"\u0098\u0420\u0452"},
        {"before a cut sequence", "\x98\xC5", U"\u0098\u0415"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp1251::decodeText(c.text), c.expected);
    }
}
