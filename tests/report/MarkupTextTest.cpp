/*
 * Checks the two ways text gets into the report markup, from UTF-8 and from Windows-1251. Both
 * escape the markup characters, write what the code page lacks as a decimal reference and put
 * U+FFFD, that is &#65533;, in place of characters XML forbids. The results are compared as
 * Windows-1251 bytes.
 */
#include "MarkupText.h"

#include "Cp1251.h"

#include <gtest/gtest.h>

TEST(MarkupText, EscapesMarkupAndEncodesUnicodeForWindows1251)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected; // Windows-1251 bytes
    };
    // A reference holds the whole code point, not UTF-16 halves: the emoji U+1F600 becomes
    // &#128512;. Apostrophes stay as they are. Some literals are split because a following letter
    // b would be read as part of the hex escape.
    const Case cases[] = {
        {"empty", "", ""},
        {"Cyrillic", "Иванов Иван", Cp1251::fromUtf8("Иванов Иван")},
        {"markup characters", "A&B <C> \"D\" 'E'", "A&amp;B &lt;C&gt; &quot;D&quot; 'E'"},
        {"a reference stays text", "&amp;", "&amp;amp;"},
        {"letters outside the code page", "Łuk Żółw", "&#321;uk &#379;&#243;&#322;w"},
        {"outside the basic plane", "a😀b", "a&#128512;b"},
        {"euro and numero are in the code page", "€ №", "\x88 \xB9"},
        {"malformed UTF-8",
         "a\xFF"
         "b",
         "a&#65533;b"},
        {"a C0 control is no XML character",
         "a\x01"
         "b\x1B",
         "a&#65533;b&#65533;"},
        {"NUL too", std::string("a\0b", 3), "a&#65533;b"},
        {"tab and line ends stay", "a\tb\r\nc", "a\tb\r\nc"},
        {"U+FFFE and U+FFFF are no XML characters", "\xEF\xBF\xBE\xEF\xBF\xBF", "&#65533;&#65533;"},
        {"U+0098 has no byte in the code page",
         "a\xC2\x98"
         "b",
         "a&#152;b"},
        {"other C1 controls are written by number", "\xC2\x85", "&#133;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markupFromUtf8(c.utf8), c.expected);
    }
}

TEST(MarkupText, EscapesMarkupInWindows1251Text)
{
    struct Case {
        const char* name;
        std::string cp1251;
        std::string expected; // Windows-1251 bytes
    };
    // Bytes with a character pass unchanged, such as 0xFF. The last row shows that characters
    // retained by fromUtf8Keeping come out as references, while № has a byte of its own and stays
    // one byte.
    const Case cases[] = {
        {"markup characters", Cp1251::fromUtf8("Страх & <вина> \"стыд\""),
         Cp1251::fromUtf8("Страх &amp; &lt;вина&gt; &quot;стыд&quot;")},
        {"a lone 0x98 has no character of its own", "\x98\xFF", "&#152;\xFF"},
        {"a C0 control is no XML character", "a\x01\tb", "a&#65533;\tb"},
        {"characters kept from a UTF-8 key file", Cp1251::fromUtf8Keeping("Łuk № 😀"), "&#321;uk \xB9 &#128512;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markupFromCp1251(c.cp1251), c.expected);
    }
}
