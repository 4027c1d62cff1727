/*
 * Passes raw argument bytes through a QString and checks that they come back unchanged, even when
 * they are not valid UTF-8, while the readable text shows a replacement character for what could
 * not be decoded.
 */
#include "ArgumentBytes.h"

#include <gtest/gtest.h>

#include <string>

TEST(ArgumentBytes, GivesBackTheBytesOfEveryArgument)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Each invalid byte gets its own U+FFFD: the three bytes of the encoded surrogate give three.
    const Case cases[] = {
        {"ASCII", "out/r.html", "out/r.html"},
        {"UTF-8, up to four bytes", "Папка/\xF0\x9F\x98\x80", "Папка/\xF0\x9F\x98\x80"},
        {"Windows-1251", "\xCF\xE0\xEF\xEA\xE0", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a cut sequence", "a\xD0", "a\uFFFD"},
        {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"an overlong slash in three bytes", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        {"an overlong slash in four bytes", "\xF0\x80\x80\xAF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"the first character of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"an encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"U+FFFD itself", "\xEF\xBF\xBD", "\uFFFD"},
        {"a byte-order mark", "\xEF\xBB\xBFr.html", "\xEF\xBB\xBFr.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString argument = argumentFromBytes(c.bytes);
        // A genuine U+FFFD must stay distinct from an undecodable byte, although both read the
        // same as text.
        EXPECT_EQ(argumentBytes(argument), c.bytes);
        EXPECT_EQ(argumentText(argument), c.text);
    }
    EXPECT_EQ(argumentFromBytes("Папка/\xF0\x9F\x98\x80"), QStringLiteral("Папка/\U0001F600"));
}
