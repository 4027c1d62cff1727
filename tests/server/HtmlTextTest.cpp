/*
 * Checks how text becomes HTML, from UTF-8 and from code page 1251.
 */
#include "Cp1251.h"
#include "HtmlText.h"

#include <gtest/gtest.h>

TEST(HtmlText, EscapesMarkupAndReplacesWhatIsNoText)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // EF BF BD is U+FFFD, put in place of what is broken or forbidden. Some literals are split
    // after a hex escape because a following b would be read as another hex digit.
    const Case cases[] = {
        {"markup", "<b a=\"1\">'x' & y</b>", "&lt;b a=&quot;1&quot;&gt;&#39;x&#39; &amp; y&lt;/b&gt;"},
        {"Cyrillic and beyond", "Иванов Łukasz 😀", "Иванов Łukasz 😀"},
        {"malformed UTF-8", "a\xFF" "b\xD0", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"controls", std::string("a\0b\x1B\x7F\tc\n", 8), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\tc\n"},
        {"C1 control", "a\xC2\x9B" "b", "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlText(c.input), c.expected);
    }
}

TEST(HtmlText, ContentTextIsConvertedFromTheCodePageWithItsKeptCharacters)
{
    EXPECT_EQ(htmlTextOfCp1251(Cp1251::fromUtf8("Вопрос <1> & «да»")), "Вопрос &lt;1&gt; &amp; «да»");
    // Ł, ó and ź are not in code page 1251, so both conversions have to agree on how they are
    // kept.
    EXPECT_EQ(htmlTextOfCp1251(Cp1251::fromUtf8Keeping("Łódź")), "Łódź");
}
