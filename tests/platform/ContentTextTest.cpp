/*
 * Pins how content bytes are told to be UTF-8 or Windows-1251, how both are brought to
 * Windows-1251, and how a picture's name is joined to its folder. The tests are independent; the
 * sources' UTF-8 literals pass through Cp1251 to make the single-byte inputs.
 */
#include "ContentText.h"
#include "Cp1251.h"

#include <gtest/gtest.h>

TEST(ContentText, EncodingIsToldFromTheBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        ContentEncoding expected;
    };
    // A byte-order mark decides for UTF-8 even before malformed bytes. Without one, a single
    // invalid byte makes the whole text Windows-1251, and so does text with no byte above ASCII.
    const Case cases[] = {
        {"Russian Windows-1251", Cp1251::fromUtf8("Вопрос первый\r\n"), ContentEncoding::Windows1251},
        {"Russian UTF-8", "Вопрос первый\r\n", ContentEncoding::Utf8},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "abc",
         ContentEncoding::Utf8},
        {"a byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xC0\xFF", ContentEncoding::Utf8},
        {"plain ASCII reads the same either way", "1 25\r\n#\r\n", ContentEncoding::Windows1251},
        {"empty", "", ContentEncoding::Windows1251},
        {"one capital letter in Windows-1251 that looks like a UTF-8 lead", "\xD0", ContentEncoding::Windows1251},
        {"mostly UTF-8 with one stray byte", "Вопрос \xC0", ContentEncoding::Windows1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentText::detect(c.bytes), c.expected);
    }
}

TEST(ContentText, UTF8IsHeldAsTheWindows1251OriginalWouldBe)
{
    const std::string original = Cp1251::fromUtf8("Я чувствую «тревогу» — часто?\r\n#S=12\r\n");
    EXPECT_EQ(ContentText::toCp1251(original), original);
    EXPECT_EQ(ContentText::toCp1251(Cp1251::toUtf8(original)), original);
    EXPECT_EQ(ContentText::toCp1251("\xEF\xBB\xBF" + Cp1251::toUtf8(original)), original);
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of the \xBF escape.
    EXPECT_EQ(ContentText::toCp1251("\xEF\xBB\xBF"
                                    "abc"),
              "abc")
        << "the mark is no part of the text";
}

TEST(ContentText, PicturePathsStayInTheFolder)
{
    EXPECT_EQ(ContentText::picturePath("/data", "a.bmp"), "/data/a.bmp");
    EXPECT_EQ(ContentText::picturePath("/data/", "pics\\a.bmp"), "/data/pics/a.bmp");
    // The leading slash does not make the name absolute; joining with std::filesystem's operator/
    // would drop "/data" and give "/a.bmp".
    EXPECT_EQ(ContentText::picturePath("/data", "/a.bmp"), "/data//a.bmp");
}
