/*
 * Feeds HelpHtml lines of a help text in code page 1251, where directives starting with # set the
 * style of the text after them, and checks the paragraphs and style rules that come out.
 */
#include "Cp1251.h"
#include "HelpHtml.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> cp1251Lines(const std::vector<std::string>& utf8)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8)
        lines.push_back(Cp1251::fromUtf8(line));
    return lines;
}

} // namespace

TEST(HelpHtml, ParagraphsCarryTheirStyleAsAClassWithOneRuleEach)
{
    // #S is in tenths of an em, so 14 gives 1.4em. #C=10444800 is 0x9F6000 with blue in the high
    // byte, which makes the CSS colour #00609f. Neighbouring lines of text join into one paragraph
    // with runs of spaces reduced to one, and the words after #Q do not appear.
    const HelpHtml help = HelpHtml::fromLines(
        cp1251Lines({"#M", "#S=14", "#B+", "#C=10444800", "Кординель", "", "#S=10", "#B-", "#C=0", "#W", "#X=16",
                     "Первая   строка", "и вторая <b>", "#A", "#X=0", "#Q", "Слова в конце"}),
        {});
    EXPECT_EQ(help.body(""), "<p class=\"h1\">Кординель</p>\n"
                             "<p class=\"blank\"></p>\n"
                             "<p class=\"h2\">Первая строка и вторая &lt;b&gt;</p>\n"
                             "<p class=\"blank\"></p>\n");
    EXPECT_NE(help.Css.find(".h1{font-size:1.4em;font-weight:bold;color:#00609f;text-align:center;margin-left:0px}"),
              std::string::npos);
    EXPECT_NE(help.Css.find(".h2{font-size:1.0em;font-weight:normal;color:#000000;text-align:justify;margin-left:16px}"),
              std::string::npos);
}

TEST(HelpHtml, BadNumbersKeepTheSettingAndPicturesThatCannotBeReadAreLeftOut)
{
    const HelpHtml help =
        HelpHtml::fromLines(cp1251Lines({"#S=abc", "#C=", "#X=-5", "#I=missing.bmp", "текст", ""}), "/nonexistent");
    EXPECT_TRUE(help.Pictures.empty());
    EXPECT_EQ(help.body("../"), "<p class=\"h1\">текст</p>\n<p class=\"blank\"></p>\n");
    // None of the three numbers was usable, so these are the values in force before the first
    // directive.
    EXPECT_NE(help.Css.find("font-size:1.0em;font-weight:normal;color:#000000;text-align:left;margin-left:0px"),
              std::string::npos);
}

TEST(HelpHtml, ColoursTooLightForTheWhitePageAreDarkenedThere)
{
    // #C= takes the window's 0xBBGGRR: 255 is red, 8421504 grey.
    const HelpHtml help = HelpHtml::fromLines(cp1251Lines({"#C=255", "красный", "#C=8421504", "серый", ""}), {});
    // Red #ff0000 becomes #ee0000 and grey #808080 becomes #767676, each in a class of its own.
    EXPECT_NE(help.Css.find(".h1{font-size:1.0em;font-weight:normal;color:#ee0000;"), std::string::npos) << help.Css;
    EXPECT_NE(help.Css.find(".h2{font-size:1.0em;font-weight:normal;color:#767676;"), std::string::npos) << help.Css;
}
