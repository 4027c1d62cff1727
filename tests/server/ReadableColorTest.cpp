/*
 * Checks with fixed colours that a text colour is darkened only when it contrasts too little with
 * the page, and that the contrast follows the web's formula. Colours are 0xRRGGBB numbers.
 */
#include "ReadableColor.h"

#include <gtest/gtest.h>

TEST(ReadableColor, TooLightColoursAreDarkenedJustEnoughAndKeepTheirHue)
{
    struct Case {
        const char* name;
        std::uint32_t color;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"red", 0xFF0000, 0xEE0000},
        {"grey", 0x808080, 0x767676},
        {"yellow", 0xFFFF00, 0x7A7A00},
        {"white", 0xFFFFFF, 0x767676},
        {"green, readable already", 0x008000, 0x008000},
        {"the title's blue, readable already", 0x00609F, 0x00609F},
        {"black", 0x000000, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t readable = readableOn(c.color, WebPageBackground);
        EXPECT_EQ(readable, c.expected) << std::hex << readable;
        EXPECT_GE(contrastRatio(readable, WebPageBackground), MinTextContrast);
    }
}

TEST(ReadableColor, ContrastRatioIsTheWebsFormula)
{
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio possible; swapping the two
    // colours must not change it.
    EXPECT_DOUBLE_EQ(contrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_NEAR(contrastRatio(0xFF0000, 0xFFFFFF), 3.998, 0.001);
    EXPECT_NEAR(contrastRatio(0x808080, 0xFFFFFF), 3.949, 0.001);
}
