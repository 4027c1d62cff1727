#include "ResultGraph.h"

#include "Canvas.h"
#include "CanvasSurface.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QSize windowGraph(465, 329);
constexpr TColor dataRed = rgbColor(200, 0, 0);

ReportIndicators withPercents(const std::vector<int>& percents)
{
    ReportIndicators indicators;
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i].Percent = percents[std::size_t(i - 1) % percents.size()];
    return indicators;
}

// A label is where the graph says when the same text drawn alone on silver at that point gives
// the same pixels.
void expectText(const QImage& picture, int x, int y, const std::string& text)
{
    Canvas reference(picture.width(), picture.height());
    reference.setBrushColor(clSilver);
    reference.fillRect(0, 0, reference.width(), reference.height());
    reference.textOut(x, y, text);
    const int w = reference.textWidth(text);
    const int h = reference.textHeight(text);
    EXPECT_LT(countPixels(reference.image(), x, y, x + w, y + h, clSilver), w * h) << text;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            ASSERT_EQ(pixelAt(picture, px, py), pixelAt(reference.image(), px, py))
                << "label " << text << " at " << px << "," << py;
}

bool isBlend(TColor c)
{
    // Part red, part the white or silver beneath.
    return c != dataRed && greenOf(c) == blueOf(c) && greenOf(c) > 0 && redOf(c) > greenOf(c);
}

} // namespace

TEST(ResultGraph, MapsIndicatorsAndPercentsToPixels)
{
    const GraphGeometry g(windowGraph);
    EXPECT_EQ(g.w, 417);
    EXPECT_EQ(g.h, 281);
    const std::vector<int> xs = {50,  69,  88,  107, 126, 145, 164, 183, 202, 221, 240,
                                 259, 278, 297, 316, 335, 354, 373, 392, 411, 430};
    for (int j = 1; j <= 21; ++j)
        EXPECT_EQ(g.IndexToX(j), xs[std::size_t(j - 1)]) << j;
    const std::vector<int> ys = {297, 269, 241, 213, 185, 157, 129, 101, 73, 45, 16};
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(g.ValueToY(10 * k), ys[std::size_t(k)]) << 10 * k;
    EXPECT_EQ(g.ValueToY(50), 157); // 140.5 is truncated
    EXPECT_EQ(g.IndexToX(11), 240); // 208.5 is truncated

    const GraphGeometry small(QSize(100, 60)); // w 52, h 12
    EXPECT_EQ(small.IndexToX(21), 32 + 52 * 21 / 22);
    EXPECT_EQ(small.ValueToY(50), 16 + 12 - 6);
    const GraphGeometry tiny(QSize(20, 20)); // negative plot sizes truncate toward zero
    EXPECT_EQ(tiny.IndexToX(1), 32 - 1);
    EXPECT_EQ(tiny.ValueToY(50), 16 - 28 + 14);
}

TEST(ResultGraph, DrawsBackgroundGridFrameTicksAndLabels)
{
    // The data line runs along row ValueToY(95) = 31, away from every grid row.
    const QImage picture = DrawGraph(windowGraph, withPercents({95}));
    const GraphGeometry g(windowGraph);
    ASSERT_EQ(picture.size(), windowGraph);

    EXPECT_TRUE(allPixels(picture, 0, 0, 465, 10, clSilver));
    EXPECT_TRUE(allPixels(picture, 450, 0, 465, 329, clSilver));
    EXPECT_TRUE(allPixels(picture, 25, 0, 28, 329, clSilver));
    EXPECT_TRUE(allPixels(picture, 33, 301, 465, 305, clSilver));

    // Frame on columns 32 and 449, rows 16 and 297.
    EXPECT_TRUE(allPixels(picture, 32, 16, 450, 17, clBlack));
    EXPECT_TRUE(allPixels(picture, 32, 297, 450, 298, clBlack));
    EXPECT_TRUE(allPixels(picture, 32, 16, 33, 298, clBlack));
    EXPECT_TRUE(allPixels(picture, 449, 16, 450, 298, clBlack));

    // White plot between the grid lines, silver grid rows and columns inside the frame.
    EXPECT_TRUE(allPixels(picture, 33, 46, 50, 73, clWhite));
    EXPECT_TRUE(allPixels(picture, 431, 46, 449, 73, clWhite));
    for (int v = 10; v <= 90; v += 10)
        EXPECT_TRUE(allPixels(picture, 33, g.ValueToY(v), 449, g.ValueToY(v) + 1, clSilver)) << v;
    for (int j = 1; j <= 21; ++j) {
        const int x = g.IndexToX(j);
        EXPECT_TRUE(allPixels(picture, x, 34, x + 1, 297, clSilver)) << j;
        EXPECT_EQ(pixelAt(picture, x - 1, 100), clWhite) << j;
        EXPECT_EQ(pixelAt(picture, x + 1, 100), clWhite) << j;
    }

    // Value ticks cover columns 29 to 32 on each grid row, index ticks rows 297 to 300.
    for (int v = 0; v <= 100; v += 10) {
        const int y = g.ValueToY(v);
        EXPECT_TRUE(allPixels(picture, 29, y, 33, y + 1, clBlack)) << v;
        EXPECT_EQ(pixelAt(picture, 28, y), clSilver) << v;
    }
    for (int j = 1; j <= 21; ++j) {
        const int x = g.IndexToX(j);
        EXPECT_TRUE(allPixels(picture, x, 297, x + 1, 301, clBlack)) << j;
        EXPECT_EQ(pixelAt(picture, x, 301), clSilver) << j;
        EXPECT_EQ(pixelAt(picture, x + 1, 299), clSilver) << j;
    }

    // Labels: value labels end at column 24, centred on their row; index labels centred under
    // their column, their top at row 305.
    Canvas measure(1, 1);
    for (int v = 0; v <= 100; v += 10) {
        const std::string s = std::to_string(v);
        expectText(picture, 24 - measure.textWidth(s), g.ValueToY(v) - measure.textHeight(s) / 2, s);
    }
    for (int j = 1; j <= 21; ++j) {
        const std::string s = std::to_string(j);
        expectText(picture, g.IndexToX(j) - measure.textWidth(s) / 2, 305, s);
    }
}

TEST(ResultGraph, DataLineIsAntialiasedAndRedAtItsCentre)
{
    // Indicator 1 at 0 and 2 at 7 give a falling diagonal from (50, 297) to (69, 278); 2 to 3
    // rises gently from 7 to 30 over 19 columns.
    const QImage picture = DrawGraph(windowGraph, withPercents({0, 7, 30}));
    const GraphGeometry g(windowGraph);
    ASSERT_EQ(g.ValueToY(7), 278);
    for (int k = 1; k < 19; ++k)
        EXPECT_EQ(pixelAt(picture, 50 + k, 297 - k), dataRed) << k;
    int blends = 0;
    for (int x = 70; x < 88; ++x)
        for (int y = g.ValueToY(30); y <= g.ValueToY(7); ++y)
            blends += isBlend(pixelAt(picture, x, y));
    EXPECT_GT(blends, 19);
    EXPECT_EQ(pixelAt(picture, 88, g.ValueToY(30)), dataRed);

    // No red reaches beyond the line's ends, and nothing but the line is red.
    EXPECT_EQ(countPixels(picture, 0, 0, 48, 329, dataRed), 0);
    EXPECT_EQ(countPixels(picture, 433, 0, 465, 329, dataRed), 0);
}

TEST(ResultGraph, LineOnTheFrameLiesBetweenFrameAndTicks)
{
    struct Case {
        const char* name;
        int percent;
        int row;
    };
    const GraphGeometry g(windowGraph);
    for (const Case& c : {Case{"0 on the bottom row", 0, 297}, Case{"100 on the top row", 100, 16}}) {
        SCOPED_TRACE(c.name);
        const QImage picture = DrawGraph(windowGraph, withPercents({c.percent}));
        std::string row;
        for (int x = 46; x <= 434; ++x) {
            const TColor pixel = pixelAt(picture, x, c.row);
            row += pixel == dataRed ? 'r' : pixel == clBlack ? 'k' : '?';
        }
        // The ticks of the index axis are drawn after the line and stand on the bottom row.
        std::string expected(4, 'k');
        for (int x = 50; x <= 430; ++x) {
            bool tick = false;
            for (int j = 1; j <= 21; ++j)
                tick = tick || (c.percent == 0 && x == g.IndexToX(j));
            expected += tick ? 'k' : 'r';
        }
        expected += std::string(4, 'k');
        EXPECT_EQ(row, expected);
    }
}

TEST(ResultGraph, EqualPercentsGiveOneHorizontalLine)
{
    const QImage picture = DrawGraph(windowGraph, withPercents({50}));
    EXPECT_TRUE(allPixels(picture, 50, 157, 431, 158, dataRed));
    EXPECT_EQ(countPixels(picture, 0, 0, 465, 329, dataRed), 431 - 50);
    for (int x = 50; x <= 430; ++x) {
        EXPECT_TRUE(isBlend(pixelAt(picture, x, 156))) << x;
        EXPECT_TRUE(isBlend(pixelAt(picture, x, 158))) << x;
    }
}

TEST(ResultGraph, FollowsTheSizeAndRedrawsFromScratch)
{
    const ReportIndicators indicators = withPercents({10, 40, 90, 60});
    const QImage first = DrawGraph(windowGraph, indicators);
    EXPECT_EQ(DrawGraph(windowGraph, indicators), first);
    EXPECT_NE(DrawGraph(windowGraph, withPercents({20})), first);

    const QSize other(300, 200);
    const GraphGeometry g(other);
    const QImage picture = DrawGraph(other, indicators);
    ASSERT_EQ(picture.size(), other);
    EXPECT_TRUE(allPixels(picture, 32, 16, 32 + g.w + 1, 17, clBlack));
    EXPECT_TRUE(allPixels(picture, 32 + g.w, 16, 33 + g.w, 17 + g.h, clBlack));
    EXPECT_TRUE(allPixels(picture, 33 + g.w, 0, 300, 200, clSilver));
    EXPECT_TRUE(allPixels(picture, g.IndexToX(5), 16 + g.h, g.IndexToX(5) + 1, 20 + g.h, clBlack));
}

// Every graph is its unchanging part drawn once and copied, with the data line over it: the same
// pixels as the whole graph drawn in order, for lines at the edges, the corners and anywhere.
TEST(ResultGraph, CopiedGroundGivesThePixelsOfTheWholeDrawing)
{
    std::vector<std::vector<int>> cases = {{0}, {100}, {0, 100}, {100, 0, 0}, {50}, {1, 99, 2, 98}, {0, 0, 100, 100}};
    unsigned seed = 12345;
    for (int i = 0; i < 20; ++i) {
        std::vector<int> percents;
        for (int j = 0; j < ReportIndicators::Count; ++j)
            percents.push_back(int((seed = seed * 1103515245 + 12345) >> 16) % 101);
        cases.push_back(percents);
    }
    for (int scale : {1, 2, 3})
        for (QSize size : {windowGraph, QSize(120, 90)})
            for (const std::vector<int>& percents : cases) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << size.width() << " x " << size.height()
                                                << ", first " << percents[0]);
                const ReportIndicators indicators = withPercents(percents);
                Canvas whole(size.width(), size.height(), scale);
                CanvasSurface surface(whole);
                paintGraph(surface, GraphGeometry(size), indicators);
                ASSERT_EQ(DrawGraph(size, indicators, scale), whole.image());
            }
}
