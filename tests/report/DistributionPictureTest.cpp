/*
 * Draws distributions of known values and compares the picture pixel by pixel. The values become
 * sittings, the sittings a GroupStatistics, and its sorted values and summary go to
 * drawDistribution. DistributionGeometry supplies the columns, so a change of its mapping must be
 * checked against the literal numbers in the first test. The last test saves a picture for viewing
 * and compares nothing.
 */
#include "DistributionPicture.h"

#include "Canvas.h"
#include "Pixels.h"
#include "ReportLooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The colour expected of the dots and of the median line; counting its pixels shows whether any
// extra ones were drawn.
constexpr TColor dataRed = rgbColor(200, 0, 0);

std::vector<Sitting> sittingsOf(const std::vector<int>& values)
{
    std::vector<Sitting> sittings;
    for (const int v : values) {
        Sitting s;
        // Fills all indicators of a sitting with one value, so reading indicator 1 later gives
        // exactly the list passed in.
        s.Percents.fill(v);
        sittings.push_back(s);
    }
    return sittings;
}

QImage drawn(const std::vector<int>& values)
{
    const std::vector<Sitting> sittings = sittingsOf(values);
    const GroupStatistics group(sittings);
    return drawDistribution(DistributionSize, group.sorted(1), group[1]);
}

} // namespace

TEST(DistributionPicture, MapsPercentsToColumns)
{
    const DistributionGeometry g(DistributionSize);
    EXPECT_EQ(g.w, 216);
    EXPECT_EQ(g.h, 48);
    EXPECT_EQ(g.valueToX(0), 12);
    EXPECT_EQ(g.valueToX(50), 120);
    EXPECT_EQ(g.valueToX(100), 228);
    // A percent v lies at 12 + v * 216 / 100 with the fraction cut off: 33 gives 71.28, hence
    // column 83, and 37.5 gives exactly 81, hence 93.
    EXPECT_EQ(g.valueToX(33), 12 + 71); // 71.28 truncated
    EXPECT_EQ(g.valueToX(37.5), 12 + 81);
    EXPECT_EQ(g.boxTop(), 40);
    EXPECT_EQ(g.boxBottom(), 49);
    EXPECT_EQ(g.dotsBottom(), 37);
}

TEST(DistributionPicture, DrawsTheScaleAlone)
{
    const QImage picture = drawn({});
    ASSERT_EQ(picture.size(), DistributionSize);
    const DistributionGeometry g(DistributionSize);
    // Right and lower bounds are exclusive: this is the single row 4 over columns 12 to 228.
    EXPECT_TRUE(allPixels(picture, 12, 4, 229, 5, clBlack));
    EXPECT_TRUE(allPixels(picture, 12, 52, 229, 53, clBlack));
    EXPECT_TRUE(allPixels(picture, 12, 4, 13, 53, clBlack));
    EXPECT_TRUE(allPixels(picture, 228, 4, 229, 53, clBlack));
    for (const int v : {25, 50, 75})
        EXPECT_TRUE(allPixels(picture, g.valueToX(v), 5, g.valueToX(v) + 1, 52, clSilver)) << v;
    // The ticks start on the frame's lower row, 52, and go on to row 55, below the grid lines.
    for (const int v : {0, 25, 50, 75, 100})
        EXPECT_TRUE(allPixels(picture, g.valueToX(v), 52, g.valueToX(v) + 1, 56, clBlack)) << v;
    EXPECT_TRUE(allPixels(picture, 13, 5, 66, 52, clWhite));
    EXPECT_TRUE(allPixels(picture, 0, 0, 240, 4, clSilver));
    EXPECT_EQ(countPixels(picture, 0, 0, 240, 72, dataRed), 0);
}

TEST(DistributionPicture, StacksEqualValuesAndBoxesTheQuartiles)
{
    // Q1 = 40, median 40, Q3 = 60 (type 7); 40 twice.
    const QImage picture = drawn({80, 40, 20, 60, 40});
    const DistributionGeometry g(DistributionSize);
    const std::map<TColor, char> legend = {{clWhite, '.'}, {clBlack, 'k'}, {dataRed, 'r'}, {clSilver, 's'}};
    // Columns x(40) - 2 … x(40) + 2 = 96 … 100 (the median and the box's left edge at 98), rows 30 to 50.
    const std::vector<std::string> expected = {
        ".....", // 30
        ".rrr.", ".rrr.", ".rrr.", // the second 40, one step up
        ".....", //
        ".rrr.", ".rrr.", ".rrr.", // the first 40 on the lowest row of dots
        ".....", ".....", //
        "..kkk", // 40: the box's top edge from x(40) to x(60)
        "..r..", "..r..", "..r..", // the median lies over the box's left edge
        "kkr..", // 44: the whisker from x(20) reaches the box
        "..r..", "..r..", "..r..", "..r..", //
        "..kkk", // 49: the bottom edge
        ".....",
    };
    EXPECT_EQ(asciiPicture(picture, g.valueToX(40) - 2, 30, 5, 21, legend), expected);
    EXPECT_TRUE(allPixels(picture, g.valueToX(60), 40, g.valueToX(60) + 1, 50, clBlack));
    EXPECT_TRUE(allPixels(picture, g.valueToX(60), 44, g.valueToX(80) + 1, 45, clBlack));
    for (const int v : {20, 80}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(allPixels(picture, g.valueToX(v), 42, g.valueToX(v) + 1, 48, clBlack));
        EXPECT_TRUE(allPixels(picture, g.valueToX(v) - 1, 35, g.valueToX(v) + 2, 38, dataRed));
        // Row 33 would belong to a second dot in the stack; 20 and 80 occur once, so it stays
        // white.
        EXPECT_EQ(pixelAt(picture, g.valueToX(v), 33), clWhite);
    }
    // Five dots of 3 x 3 pixels make 45, and the median line adds 8, the rows 41 to 48 between the
    // edges of the box.
    EXPECT_EQ(countPixels(picture, 0, 0, 240, 72, dataRed), 5 * 9 + 8);
}

TEST(DistributionPicture, ATallStackStopsAtTheTop)
{
    const QImage picture = drawn(std::vector<int>(30, 50));
    const DistributionGeometry g(DistributionSize);
    const int x = g.valueToX(50);
    // Dots at rows 35, 31, …, 7 and then held at 6 (two below the frame).
    for (int y = 35; y >= 7; y -= 4)
        EXPECT_TRUE(allPixels(picture, x - 1, y, x + 2, y + 3, dataRed)) << y;
    EXPECT_TRUE(allPixels(picture, x - 1, 6, x + 2, 9, dataRed));
    // Looks one column left of the value because the grid line for 50 runs down the column itself.
    EXPECT_EQ(pixelAt(picture, x - 1, 5), clWhite);
    EXPECT_EQ(pixelAt(picture, x - 1, 4), clBlack);
}

TEST(DistributionPicture, SavesALookOfAGroup)
{
    std::vector<int> values;
    unsigned seed = 99;
    // A fixed seed gives the same 40 values in each run, all between 10 and 80 in steps of 7, so
    // that stacks form.
    for (int k = 0; k < 40; ++k)
        values.push_back(int((seed = seed * 1103515245 + 12345) >> 16) % 11 * 7 + 10);
    saveReportLook(drawn(values), "distribution");
}
