/*
 * Draws the tracker picture, one small plot for each of the 21 indicators, from lists of sittings
 * and checks its pixels. TrackerGeometry turns an indicator, a day and a percent into a point; the
 * tests first pin it to plain numbers, then use it to find where marks, lines, ticks and labels
 * must be in what drawTracker returns. The cases go from no sitting through one, two on one day
 * and five out of order to six with mixed values. The last test also hands its pictures to
 * saveReportLook.
 */
#include "TrackerPicture.h"

#include "Canvas.h"
#include "Cp1251.h"
#include "Pixels.h"
#include "ReportLooks.h"
#include "ResultGraph.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono;

namespace {

constexpr TColor dataRed = rgbColor(200, 0, 0);

// One percent serves all indicators, so every plot shows the same curve and a loop can check any
// of them against the same numbers.
Sitting sittingOn(year_month_day day, int percent)
{
    Sitting s;
    s.Day = day;
    s.Percents.fill(percent);
    return s;
}

// The short date format belongs to the system locale, so the expected label is made the same way
// here instead of being written out; the tests then hold under any regional setting. The result is
// in Cp1251, like the other non-ASCII texts given to Canvas.
std::string dayText(year_month_day day)
{
    const QDate date(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
    return Cp1251::fromUtf8(QLocale::system().toString(date, QLocale::ShortFormat).toStdString());
}

// A label is where the tracker says when the same text drawn alone on silver there gives the same pixels.
void expectText(const QImage& picture, int x, int y, const std::string& text)
{
    Canvas reference(picture.width(), picture.height());
    reference.setBrushColor(clSilver);
    reference.fillRect(0, 0, reference.width(), reference.height());
    reference.textOut(x, y, text);
    for (int py = y; py < y + reference.textHeight(text); ++py)
        for (int px = x; px < x + reference.textWidth(text); ++px)
            ASSERT_EQ(pixelAt(picture, px, py), pixelAt(reference.image(), px, py))
                << "label " << text << " at " << px << "," << py;
}

// The 3 x 3 mark of a sitting centred on the point.
bool dotAt(const QImage& picture, int x, int y) { return allPixels(picture, x - 1, y - 1, x + 2, y + 2, dataRed); }

} // namespace

TEST(TrackerPicture, LaysOutTwentyOnePlotsInThreeColumns)
{
    const TrackerGeometry g(TrackerSize, {});
    // QRect counts its last column and row as inside: right() is 32 + 197 - 1 = 228 and bottom()
    // is 76. The pixel checks below exclude their end, hence the + 1 wherever the frame itself
    // must be covered.
    EXPECT_EQ(g.plot(1), QRect(32, 18, 197, 59));
    EXPECT_EQ(g.plot(2).left(), 32 + 196 + 16);
    EXPECT_EQ(g.plot(4).top(), 18 + 76);
    // Plot 21 is in the third column and the seventh row: 32 + 2 * 212 = 456 and 18 + 6 * 76 =
    // 474.
    EXPECT_EQ(g.plot(21), QRect(456, 474, 197, 59));
    EXPECT_EQ(g.valueToY(5, 0), g.plot(5).bottom());
    EXPECT_EQ(g.valueToY(5, 100), g.plot(5).top());
    // The scale has 58 steps between the frame's bottom and top rows, so 50 percent is 29 rows
    // above the bottom.
    EXPECT_EQ(g.valueToY(5, 50), g.plot(5).top() + 58 - 29);

    const QImage picture = drawTracker(TrackerSize, {});
    ASSERT_EQ(picture.size(), TrackerSize);
    Canvas measure(1, 1);
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE(i);
        const QRect p = g.plot(i);
        EXPECT_TRUE(allPixels(picture, p.left(), p.top(), p.right() + 1, p.top() + 1, clBlack));
        EXPECT_TRUE(allPixels(picture, p.left(), p.bottom(), p.right() + 1, p.bottom() + 1, clBlack));
        EXPECT_TRUE(allPixels(picture, p.left(), p.top(), p.left() + 1, p.bottom() + 1, clBlack));
        EXPECT_TRUE(allPixels(picture, p.right(), p.top(), p.right() + 1, p.bottom() + 1, clBlack));
        EXPECT_TRUE(allPixels(picture, p.left() + 1, g.valueToY(i, 50), p.right(), g.valueToY(i, 50) + 1, clSilver));
        EXPECT_TRUE(allPixels(picture, p.left() + 1, p.top() + 1, p.right(), g.valueToY(i, 50), clWhite));
        EXPECT_TRUE(allPixels(picture, p.right() + 1, p.top(), p.right() + 8, p.bottom() + 1, clSilver));
        expectText(picture, p.left(), p.top() - 14, std::to_string(i));
        // The value axis stands beside the left column only.
        const bool left = (i - 1) % 3 == 0;
        // The pixel just left of the frame is black only where a value tick stands, so this tells
        // plots 1, 4, 7 and so on from the rest.
        EXPECT_EQ(pixelAt(picture, p.left() - 1, g.valueToY(i, 50)), left ? clBlack : clSilver);
        if (left)
            for (int v : {0, 50, 100}) {
                const std::string s = std::to_string(v);
                expectText(picture, p.left() - 8 - measure.textWidth(s), g.valueToY(i, v) - measure.textHeight(s) / 2,
                           s);
            }
    }
    // With no sittings the plots stay empty: not one pixel has the data colour.
    EXPECT_EQ(countPixels(picture, 0, 0, picture.width(), picture.height(), dataRed), 0);
}

TEST(TrackerPicture, OneSittingIsAMarkInTheMiddleWithItsDayUnderIt)
{
    // 30 percent keeps the mark clear of the silver line at 50, so the pixel beside it can be
    // expected to be white.
    const std::vector<Sitting> sittings = {sittingOn(2026y / 3 / 9, 30)};
    const TrackerGeometry g(TrackerSize, sittings);
    const QImage picture = drawTracker(TrackerSize, sittings);
    Canvas measure(1, 1);
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE(i);
        const QRect p = g.plot(i);
        const int x = p.left() + 98, y = g.valueToY(i, 30);
        // A single day has no span to scale by, so it goes to the middle: half of the 196 steps
        // between the frame's sides.
        EXPECT_EQ(g.dayToX(i, 2026y / 3 / 9), x);
        EXPECT_TRUE(dotAt(picture, x, y));
        // The mark alone: no line leaves it.
        EXPECT_EQ(countPixels(picture, p.left(), p.top(), p.right() + 1, p.bottom() + 1, dataRed), 9);
        EXPECT_EQ(pixelAt(picture, x + 2, y), clWhite);
    }
    const std::string day = dayText(2026y / 3 / 9);
    // The day ticks and labels are looked for under the bottom row of plots, 19 to 21.
    for (int i = 19; i <= 21; ++i) {
        const QRect p = g.plot(i);
        EXPECT_TRUE(allPixels(picture, p.left() + 98, p.bottom(), p.left() + 99, p.bottom() + 4, clBlack));
        expectText(picture, p.left() + 98 - measure.textWidth(day) / 2, p.bottom() + 8, day);
    }
}

TEST(TrackerPicture, SittingsOfOneDayShareTheirColumn)
{
    const std::vector<Sitting> sittings = {sittingOn(2026y / 3 / 9, 20), sittingOn(2026y / 3 / 9, 80)};
    const TrackerGeometry g(TrackerSize, sittings);
    const QImage picture = drawTracker(TrackerSize, sittings);
    for (int i : {1, 11, 21}) {
        SCOPED_TRACE(i);
        // Two sittings on one day still make a span of zero days, so both go to the middle column
        // as a single one does.
        const int x = g.plot(i).left() + 98;
        EXPECT_TRUE(dotAt(picture, x, g.valueToY(i, 20)));
        EXPECT_TRUE(dotAt(picture, x, g.valueToY(i, 80)));
        // A vertical line joins them, red at its centre all the way.
        EXPECT_TRUE(allPixels(picture, x, g.valueToY(i, 80), x + 1, g.valueToY(i, 20), dataRed));
        // The marks reach one column either side of x; from x + 3 on, nothing may have the full
        // data colour.
        EXPECT_EQ(countPixels(picture, x + 3, g.plot(i).top(), g.plot(i).right(), g.plot(i).bottom(), dataRed), 0);
    }
}

TEST(TrackerPicture, PlacesManySittingsAtTheirTrueDistances)
{
    // Out of order on purpose: the line joins them by day.
    std::vector<Sitting> sittings = {sittingOn(2025y / 4 / 11, 90), sittingOn(2025y / 1 / 1, 10),
                                     sittingOn(2025y / 1 / 2, 50), sittingOn(2025y / 1 / 11, 0),
                                     sittingOn(2025y / 2 / 20, 100)};
    const TrackerGeometry g(TrackerSize, sittings);
    const QImage picture = drawTracker(TrackerSize, sittings);
    // The geometry sorts the sittings by day, whatever their order in the vector.
    ASSERT_EQ(g.ordered().front()->Day, 2025y / 1 / 1);
    ASSERT_EQ(g.ordered().back()->Day, 2025y / 4 / 11);
    // 100 days span the plot's width less 6 pixels at each end: 184 pixels.
    const std::vector<std::pair<int, int>> days = {{0, 10}, {1, 50}, {10, 0}, {50, 100}, {100, 90}};
    for (int i : {1, 2, 20}) {
        SCOPED_TRACE(i);
        const QRect p = g.plot(i);
        for (const auto& [offset, value] : days) {
            // Distances are rounded down: day 1 is 184 / 100 = 1 pixel from the first, day 10 is
            // 18, day 50 is 92 and day 100 is 184. Values 0 and 100 put marks on the frame, so a
            // whole 3 x 3 square there needs the marks drawn over it.
            const int x = p.left() + 6 + offset * 184 / 100;
            EXPECT_TRUE(dotAt(picture, x, g.valueToY(i, value))) << offset;
        }
        // Between the second and the third sitting the line falls from 50 to 0 across 17 columns.
        int red = 0;
        // The marks at offsets 7 and 24 cover columns up to 8 and from 23 on. The 14 columns
        // between, 9 to 22, must each hold a red pixel, which shows that the line has no gap.
        for (int x = p.left() + 6 + 1 + 2; x < p.left() + 6 + 18 - 1; ++x)
            red += countPixels(picture, x, p.top(), x + 1, p.bottom(), dataRed) > 0;
        EXPECT_EQ(red, 18 - 1 - 1 - 2);
    }
    Canvas measure(1, 1);
    const QRect last = g.plot(21);
    // The first day's label starts at the plot's left side and the last day's ends at its right
    // side, instead of being centred on their ticks, 6 pixels further in.
    expectText(picture, last.left(), last.bottom() + 8, dayText(2025y / 1 / 1));
    expectText(picture, last.right() + 1 - measure.textWidth(dayText(2025y / 4 / 11)), last.bottom() + 8,
               dayText(2025y / 4 / 11));
    for (const auto& [offset, value] : days)
        EXPECT_EQ(pixelAt(picture, last.left() + 6 + offset * 184 / 100, last.bottom() + 3), clBlack) << offset;

    // The same sittings in reverse must give the same picture, so the input order has no
    // influence.
    std::reverse(sittings.begin(), sittings.end());
    EXPECT_EQ(drawTracker(TrackerSize, sittings), picture);
}

TEST(TrackerPicture, SavesALookOfAPersonTestedSixTimes)
{
    std::vector<Sitting> sittings;
    // Two of the six sittings share a day, so the picture includes a vertical step as well as
    // sloping lines.
    const std::vector<year_month_day> days = {2025y / 1 / 15, 2025y / 2 / 1, 2025y / 2 / 1,
                                              2025y / 5 / 20, 2025y / 9 / 3, 2025y / 12 / 30};
    unsigned seed = 7;
    for (const year_month_day day : days) {
        Sitting s = sittingOn(day, 0);
        // A fixed seed gives the same percents on each run. Unsigned arithmetic may wrap without
        // harm, the shift drops the low bits, which vary least in such a generator, and % 101
        // leaves 0 to 100.
        for (int& p : s.Percents)
            p = int((seed = seed * 1103515245 + 12345) >> 16) % 101;
        sittings.push_back(s);
    }
    const QImage picture = drawTracker(TrackerSize, sittings);
    // The marks alone give at most 21 * 6 * 9 = 1134 red pixels, so a higher count proves that
    // lines were drawn too.
    EXPECT_EQ(countPixels(picture, 0, 0, picture.width(), picture.height(), dataRed) > 21 * 6 * 9, true);
    saveReportLook(picture, "tracker");
    saveReportLook(drawTracker(TrackerSize, sittings, 2), "tracker@2x");
}
