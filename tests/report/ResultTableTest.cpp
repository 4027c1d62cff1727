/*
 * Draws the table of indicators with DrawTable at several sizes and checks the resulting pixels.
 * Row positions are taken from TableGeometry, which has its own test against written-out numbers,
 * while column positions stand in the tests as plain numbers. expectText draws each text again on
 * a separate Canvas and compares the two pixel by pixel, so the tests need no stored pictures.
 * sample builds its indicators afresh on each call, so a test may change them without touching
 * another.
 */
#include "ResultTable.h"

#include "Canvas.h"
#include "Cp1251.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

const QSize windowTable(399, 424);

ReportIndicators sample()
{
    ReportIndicators indicators;
    // The percents are 5 * i wrapped after 100: row 3 gets 15, row 20 gets 100 and row 21 gets 105
    // % 101 = 4. Row 20 thus holds 100 without a mark while rows 7 and 12 below hold 100 with one,
    // so a table that chose red by the percent alone would fail.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i] = {Cp1251::fromUtf8("Показатель " + std::to_string(i)), 5 * i % 101, false};
    indicators[1].Percent = 0;
    indicators[7].Percent = 100;
    indicators[7].Marked = true;
    indicators[12].Percent = 100;
    indicators[12].Marked = true;
    return indicators;
}

// The text drawn alone on silver at (x, y) in its colour gives the same pixels as the table.
void expectText(const QImage& table, int x, int y, const std::string& text, TColor color)
{
    Canvas reference(table.width(), table.height());
    reference.setBrushColor(clSilver);
    reference.fillRect(0, 0, reference.width(), reference.height());
    reference.setFontColor(color);
    reference.textOut(x, y, text);
    const int w = reference.textWidth(text);
    const int h = reference.textHeight(text);
    // Fewer silver pixels than the box holds means the reference really shows some text. Without
    // this, two blank boxes would count as a match.
    EXPECT_LT(countPixels(reference.image(), x, y, x + w, y + h, clSilver), w * h) << Cp1251::toUtf8(text);
    // Text may stick out above or below the picture when rows are low, so only rows inside it are
    // compared: a text at y = 92, 12 high, in a 100-pixel table is checked on rows 92 to 99.
    for (int py = std::max(y, 0); py < std::min(y + h, table.height()); ++py)
        for (int px = x; px < x + w; ++px)
            ASSERT_EQ(pixelAt(table, px, py), pixelAt(reference.image(), px, py))
                << Cp1251::toUtf8(text) << " at " << px << "," << py;
}

// Text pixels in red, whole or blended with the silver background.
int reddish(const QImage& image, int l, int t, int r, int b)
{
    // Silver and black have equal red and green parts, so neither they nor black text blended into
    // silver are counted.
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            n += redOf(pixelAt(image, x, y)) > greenOf(pixelAt(image, x, y));
    return n;
}

} // namespace

TEST(ResultTable, RowsShareTheHeight)
{
    const TableGeometry g(windowTable);
    // 424 does not divide by 22, so each top is 424 * i / 22 rounded down: row 4 starts at 1696 /
    // 22 = 77.
    const std::vector<int> tops = {0,   19,  38,  57,  77,  96,  115, 134, 154, 173, 192, 212,
                                   231, 250, 269, 289, 308, 327, 346, 366, 385, 404, 424};
    for (int i = 0; i <= 22; ++i)
        EXPECT_EQ(g.rowTop(i), tops[std::size_t(i)]) << i;
    // These six rows take up the remainder: 6 * 20 + 16 * 19 = 424.
    for (int i : {3, 7, 10, 14, 18, 21})
        EXPECT_EQ(g.rowTop(i + 1) - g.rowTop(i), 20) << i;
    EXPECT_EQ(g.secondColumnLine(), 367);
}

TEST(ResultTable, DrawsLinesAndEveryTextInItsPlaceAndColour)
{
    const ReportIndicators indicators = sample();
    const QImage table = DrawTable(windowTable, indicators);
    const TableGeometry g(windowTable);
    ASSERT_EQ(table.size(), windowTable);

    EXPECT_TRUE(allPixels(table, 24, 0, 25, 424, clBlack));
    EXPECT_TRUE(allPixels(table, 367, 0, 368, 424, clBlack));
    for (int i = 1; i <= 21; ++i)
        EXPECT_TRUE(allPixels(table, 0, g.rowTop(i), 399, g.rowTop(i) + 1, clBlack)) << i;
    // No line along the top or the bottom edge, and none at either side.
    EXPECT_EQ(countPixels(table, 0, 0, 399, 1, clBlack), 2);
    // The two black pixels are the column lines at 24 and 367, which run the full height.
    EXPECT_EQ(countPixels(table, 0, 423, 399, 424, clBlack), 2);
    EXPECT_TRUE(allPixels(table, 0, 0, 1, 19, clSilver));
    EXPECT_TRUE(allPixels(table, 398, 0, 399, 19, clSilver));

    Canvas measure(1, 1);
    const int th = measure.textHeight("N");
    for (int i = 0; i <= 21; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Centres the text in its own row: row 1 runs from 19 to 38, so a text 12 high starts at
        // 19 + 7 / 2 = 22.
        const int ty = g.rowTop(i) + (g.rowTop(i + 1) - g.rowTop(i) - th) / 2;
        const std::string number = i == 0 ? "N" : std::to_string(i);
        const std::string title = i == 0 ? Cp1251::fromUtf8("Показатель") : indicators[i].Title;
        const std::string value = i == 0 ? "%" : std::to_string(indicators[i].Percent);
        const TColor color = i > 0 && indicators[i].Marked ? clRed : clBlack;
        // Numbers are aligned right and end 4 pixels before the line at 24, so their start depends
        // on their width; titles and values start 4 pixels after a line.
        expectText(table, 20 - measure.textWidth(number), ty, number, color);
        expectText(table, 28, ty, title, color);
        expectText(table, 371, ty, value, color);
    }
}

TEST(ResultTable, AllEqualPercentsMakeEveryRowRed)
{
    ReportIndicators indicators;
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i] = {"", 40, true};
    const QImage table = DrawTable(windowTable, indicators);
    const TableGeometry g(windowTable);
    EXPECT_EQ(reddish(table, 0, 0, 399, 19), 0);
    // The two column lines alone take 19 * 2 pixels from the silver, so a count below the rest
    // shows that the heading is drawn too.
    EXPECT_LT(countPixels(table, 0, 0, 399, 19, clSilver), 399 * 19 - 19 * 2);
    for (int i = 1; i <= 21; ++i) {
        EXPECT_GT(reddish(table, 0, g.rowTop(i) + 1, 24, g.rowTop(i + 1)), 0) << i;
        EXPECT_GT(reddish(table, 368, g.rowTop(i) + 1, 399, g.rowTop(i + 1)), 0) << i;
        // An empty title leaves the title cell silver.
        EXPECT_TRUE(allPixels(table, 25, g.rowTop(i) + 1, 367, g.rowTop(i + 1), clSilver)) << i;
    }
}

TEST(ResultTable, LongTitleRunsOnUnderTheValueAndTheColumnLine)
{
    ReportIndicators indicators = sample();
    indicators[3].Title = Cp1251::fromUtf8(std::string(60, 'W') + " очень длинное название");
    const QImage table = DrawTable(windowTable, indicators);
    const TableGeometry g(windowTable);
    Canvas measure(1, 1);
    const int ty = g.rowTop(3) + (g.rowTop(4) - g.rowTop(3) - measure.textHeight("3")) / 2;
    // The box is 67 columns by 12 rows; any pixel in it that is not silver shows that the title
    // gets as far as column 300.
    EXPECT_LT(countPixels(table, 300, ty, 367, ty + measure.textHeight("W"), clSilver), 67 * 12);
    EXPECT_TRUE(allPixels(table, 367, g.rowTop(3), 368, g.rowTop(4), clBlack));
    // The match with text alone on silver also proves that no part of the long title shows through
    // behind the value.
    expectText(table, 371, ty, std::to_string(indicators[3].Percent), clBlack);
}

TEST(ResultTable, FollowsTheSize)
{
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {Case{"wide", QSize(600, 300)}, Case{"low rows", QSize(200, 100)}}) {
        SCOPED_TRACE(c.name);
        const QImage table = DrawTable(c.size, sample());
        const TableGeometry g(c.size);
        ASSERT_EQ(table.size(), c.size);
        EXPECT_TRUE(allPixels(table, 24, 0, 25, c.size.height(), clBlack));
        // The second line keeps 32 pixels from the right edge at any width: column 568 of 600,
        // column 168 of 200.
        EXPECT_TRUE(allPixels(table, c.size.width() - 32, 0, c.size.width() - 31, c.size.height(), clBlack));
        EXPECT_EQ(pixelAt(table, c.size.width() - 33, 0), clSilver);
        EXPECT_EQ(pixelAt(table, 0, g.rowTop(21)), clBlack);
        // A second drawing from equal input must be identical, so nothing may carry over between
        // calls.
        EXPECT_EQ(DrawTable(c.size, sample()), table);
    }
    // In rows lower than the text the difference truncates toward zero: row 21 of a 100-pixel
    // table is 5 pixels high, so its texts start 3 pixels above its top (not 4).
    const QImage low = DrawTable(QSize(200, 100), sample());
    Canvas measure(1, 1);
    ASSERT_EQ(measure.textHeight("21"), 12);
    expectText(low, 20 - measure.textWidth("21"), 95 - 3, "21", clBlack);
    expectText(low, 172, 95 - 3, std::to_string(sample()[21].Percent), clBlack);
}
