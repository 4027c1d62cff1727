#include "ProgramIcon.h"

#include <gtest/gtest.h>
#include <set>

TEST(ProgramIconTest, AShieldInBandsBearingARedTrident)
{
    const QImage icon = programIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            colours.insert(icon.pixel(x, y));
            // The drawing is the same seen in a mirror.
            EXPECT_EQ(icon.pixel(x, y), icon.pixel(31 - x, y)) << x << ", " << y;
        }
    EXPECT_EQ(colours, (std::set<QRgb>{qRgba(0, 0, 0, 0), qRgb(0, 0, 128), qRgb(0, 0, 255), qRgb(255, 255, 255),
                                       qRgb(255, 0, 0), qRgb(128, 0, 0)}));
    // Transparent corners around the pointed bottom; navy edges, blue bands and white in the middle.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(3, 30)), 0);
    EXPECT_EQ(icon.pixel(15, 30), qRgb(0, 0, 128));
    EXPECT_EQ(icon.pixel(3, 10), qRgb(0, 0, 128));
    EXPECT_EQ(icon.pixel(8, 10), qRgb(0, 0, 255));
    EXPECT_EQ(icon.pixel(13, 5), qRgb(255, 255, 255));
    EXPECT_EQ(icon.pixel(15, 10), qRgb(255, 0, 0));
}
