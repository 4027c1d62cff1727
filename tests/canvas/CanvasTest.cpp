/*
 * Draws small figures on a Canvas and compares the outcome with pictures written as rows of
 * characters, one character to a pixel, which fix the rows and columns that a fill, frame, line,
 * rectangle or polygon covers. Text is checked by counting and sampling pixels, since its exact
 * shape depends on the font. Anti-aliased lines are sampled too, and then compared whole with a
 * plain reference that blends the same line over a copy of the same ground. The last test takes
 * Windows-1251 text to Qt and back.
 */
#include "Canvas.h"
#include "Fonts.h"
#include "Pixels.h"
#include "QtText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const std::map<TColor, char> legend = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};

std::vector<std::string> picture(const Canvas& canvas)
{
    // The canvas size serves as the image size here, which holds because no canvas in these tests
    // is given a scale.
    return asciiPicture(canvas.image(), 0, 0, canvas.width(), canvas.height(), legend);
}

using Rows = std::vector<std::string>;

} // namespace

TEST(Canvas, FillCoversLeftTopButNotRightBottom)
{
    Canvas canvas(6, 5);
    canvas.setBrushColor(clBlack);
    // Right and bottom are exclusive: (1, 1, 4, 3) paints columns 1 to 3 of rows 1 and 2.
    canvas.fillRect(1, 1, 4, 3);
    EXPECT_EQ(picture(canvas), (Rows{"......", ".###..", ".###..", "......", "......"}));
}

TEST(Canvas, FillAndFrameAreClippedToTheBitmap)
{
    Canvas canvas(3, 3);
    canvas.setBrushColor(clBlack);
    canvas.fillRect(-5, -5, 2, 1);
    // The frame is cut off, not shrunk to fit: its right and bottom sides would lie at column and
    // row 9, so pixel (2, 2) stays white.
    canvas.frameRect(1, 1, 10, 10);
    EXPECT_EQ(picture(canvas), (Rows{"##.", ".##", ".#."}));
}

TEST(Canvas, FrameIsOnePixelOnTheInnerBorder)
{
    Canvas canvas(6, 5);
    canvas.setBrushColor(clRed);
    // The frame takes the brush colour, not the pen's, and its right and bottom are exclusive as
    // in a fill: the sides lie at columns 1 and 4.
    canvas.frameRect(1, 0, 5, 4);
    EXPECT_EQ(picture(canvas), (Rows{".rrrr.", ".r..r.", ".r..r.", ".rrrr.", "......"}));
}

TEST(Canvas, LinePaintsItsStartAndStopsOneShortOfItsEnd)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Rows expected;
    };
    // For the shallow tie, the line from (0, 0) to (4, 1) is at height 0.5 in column 2 and stays
    // on row 0; at 0.75 in column 3 it moves to row 1. A line whose ends coincide paints nothing,
    // since its start is also the end left out.
    const Case cases[] = {
        {"rightwards", 0, 1, 4, 1, {".....", "####.", ".....", ".....", "....."}},
        {"leftwards", 4, 1, 0, 1, {".....", ".####", ".....", ".....", "....."}},
        {"downwards", 2, 0, 2, 3, {"..#..", "..#..", "..#..", ".....", "....."}},
        {"diagonal", 0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
        {"single point", 2, 2, 2, 2, {".....", ".....", ".....", ".....", "....."}},
        {"shallow, a tie stays on the row", 0, 0, 4, 1, {"###..", "...#.", ".....", ".....", "....."}},
        {"steep, a tie stays in the column", 0, 0, 1, 4, {"#....", "#....", "#....", ".#...", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(5, 5);
        canvas.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(canvas), c.expected);
    }
}

TEST(Canvas, WidePenCoversTheRowOrColumnBeforeTheEdge)
{
    Canvas canvas(5, 5);
    canvas.setPenWidth(2);
    canvas.line(0, 2, 4, 2);
    // A single step upwards paints only (4, 4), and the pen widens it to the column before, giving
    // columns 3 and 4.
    canvas.line(4, 4, 4, 3);
    EXPECT_EQ(picture(canvas), (Rows{".....", "####.", "####.", ".....", "...##"}));
}

TEST(Canvas, RectangleIsFilledAndOutlinedWithThePen)
{
    Canvas canvas(6, 5);
    canvas.setBrushColor(clRed);
    // The outline lies inside the exclusive right and bottom, at columns and rows 1 and 4, which
    // leaves a 2 x 2 interior for the brush.
    canvas.rectangle(1, 1, 5, 5);
    EXPECT_EQ(picture(canvas), (Rows{"......", ".####.", ".#rr#.", ".#rr#.", ".####."}));
}

TEST(Canvas, RectangleWithWidePenLiesOnTheShapesOuterTwoPixels)
{
    // A shape of 6 x 6 with a 2-pixel pen draws the rectangle (1, 1, 6, 6).
    Canvas canvas(6, 6);
    canvas.setBrushColor(clRed);
    canvas.setPenWidth(2);
    // The edges run at 1 and 5, and each also covers the row or column before it: 0 and 1, 4 and
    // 5. Only 2 and 3 are left to the brush.
    canvas.rectangle(1, 1, 6, 6);
    EXPECT_EQ(picture(canvas), (Rows{"######", "######", "##rr##", "##rr##", "######", "######"}));
}

TEST(Canvas, DottedRectangleLeavesGapsInTheBrushColour)
{
    Canvas canvas(8, 3);
    canvas.setBrushColor(clRed);
    canvas.setPenStyle(Canvas::PenStyle::Dot);
    // The pattern is three pixels of pen and three of brush, running clockwise from the top left
    // corner. The outline has 18 pixels, three whole periods: the dash begun at (6, 0) turns the
    // corner through (7, 0) and (7, 1), and the gap after it starts at (7, 2).
    canvas.rectangle(0, 0, 8, 3);
    const Rows rows = picture(canvas);
    EXPECT_EQ(rows[0], "###rrr##");
    EXPECT_EQ(rows[1][1], 'r');
    // The pattern runs on around the corners rather than starting again on each edge.
    EXPECT_EQ(rows, (Rows{"###rrr##", "rrrrrrr#", "rr###rrr"}));
}

TEST(Canvas, ClearBrushDrawsOnlyTheOutline)
{
    Canvas canvas(4, 4);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    // The colour is set after the style on purpose: choosing a colour must not turn a clear brush
    // solid again.
    canvas.setBrushColor(clRed);
    canvas.rectangle(0, 0, 4, 4);
    EXPECT_EQ(picture(canvas), (Rows{"####", "#..#", "#..#", "####"}));
}

TEST(Canvas, PolygonIsFilledAndOutlinedThroughEveryVertex)
{
    Canvas canvas(8, 6);
    canvas.setBrushColor(clRed);
    // The last vertex is not repeated, yet the edge from (0, 2) back to (2, 0) is drawn, painting
    // (1, 1).
    canvas.polygon({{2, 0}, {5, 0}, {7, 2}, {7, 5}, {0, 5}, {0, 2}});
    EXPECT_EQ(picture(canvas), (Rows{"..####..", ".#rrrr#.", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", "########"}));
}

TEST(Canvas, PolygonWithWidePenCoversTheRowBeforeAHorizontalEdge)
{
    Canvas canvas(6, 6);
    canvas.setBrushColor(clRed);
    canvas.setPenWidth(2);
    // Vertices name the pixels of the edges themselves, so these four give the same edges as the
    // rectangle (1, 1, 6, 6), whose wide outline, unlike this one, also paints the corner (0, 0).
    canvas.polygon({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    // The outer corner where two wide edges meet stays as it was, as under a round join.
    EXPECT_EQ(picture(canvas), (Rows{".#####", "######", "##rr##", "##rr##", "######", "######"}));
}

TEST(Canvas, TextCellIsFilledWithTheBrushAndPlacedByItsTopLeftCorner)
{
    Canvas canvas(60, 30);
    canvas.setBrushColor(clBlue);
    canvas.setFontColor(clRed);
    const std::string text = "Ab";
    const int w = canvas.textWidth(text);
    const int h = canvas.textHeight(text);
    EXPECT_EQ(h, QFontMetrics(Fonts::defaultFont()).height());
    canvas.textOut(5, 7, text);
    // The cell is blue except where the glyphs are; nothing outside it changes.
    EXPECT_EQ(pixelAt(canvas.image(), 5, 7), clBlue);
    // The count is exact, so a glyph reaching outside the cell, or a pure white pixel within it,
    // would fail the test.
    EXPECT_EQ(countPixels(canvas.image(), 0, 0, 60, 30, clWhite), 60 * 30 - w * h);
    EXPECT_GT(countPixels(canvas.image(), 5, 7, 5 + w, 7 + h, clRed), 0);
    EXPECT_EQ(countPixels(canvas.image(), 5, 7, 5 + w, 7 + h, clBlue) +
                      countPixels(canvas.image(), 0, 0, 60, 30, clWhite) <
                  60 * 30,
              true);
}

TEST(Canvas, TextWithClearBrushLeavesTheBackground)
{
    Canvas canvas(40, 20);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    canvas.setBrushColor(clBlue);
    canvas.textOut(2, 2, "W");
    EXPECT_EQ(countPixels(canvas.image(), 0, 0, 40, 20, clBlue), 0);
    EXPECT_LT(countPixels(canvas.image(), 0, 0, 40, 20, clWhite), 40 * 20);
}

TEST(Canvas, DefaultFontIsElevenPixelSansSerif)
{
    // The sizes agree with 96 dots to the inch: 8 * 96 / 72 = 10.67 becomes 11, and 13.33 becomes
    // 13.
    EXPECT_EQ(Fonts::pointsToPixels(8), 11);
    EXPECT_EQ(Fonts::pointsToPixels(10), 13);
    EXPECT_EQ(Fonts::pointsToPixels(12), 16);
    const QFont font = Fonts::defaultFont();
    EXPECT_EQ(font.pixelSize(), 11);
    // QFontInfo tells which font was really found, not the one asked for, so the test needs
    // Liberation Sans to be available, also in answer to Arial.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(Fonts::pixelFont("Arial", 13)).family(), QStringLiteral("Liberation Sans"));
}

TEST(Canvas, AntialiasedLineHasFullColourAtItsCentreAndBlendedEdges)
{
    Canvas canvas(40, 40);
    const TColor lineColor = rgbColor(200, 0, 0);
    canvas.antialiasedLine(5, 5, 35, 20, lineColor, 2.0);
    // The segment passes through the centres of (5, 5), (21, 13) and (35, 20).
    EXPECT_EQ(pixelAt(canvas.image(), 21, 13), lineColor);
    EXPECT_EQ(pixelAt(canvas.image(), 5, 5), lineColor);
    // This pixel lies about 2.2 pixels past the end point along the line, beyond the one pixel
    // that the end may reach.
    EXPECT_EQ(pixelAt(canvas.image(), 37, 21), clWhite);
    int blended = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor c = pixelAt(canvas.image(), x, y);
            blended += c != lineColor && c != clWhite;
        }
    EXPECT_GT(blended, 20);
}

// The line's rule as plainly stated, every pixel of the segment's box weighed: coverage across the
// pen times coverage along it, the ends reaching one pixel past the end points.
QImage plainAntialiasedLine(QImage image, int x1, int y1, int x2, int y2, QRgb color, double width)
{
    // The end points must differ, or the direction would be a division by zero.
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length, half = width / 2;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The pixel's offset from the start, projected on the line's direction; it is negative
            // before the start and exceeds the length past the end.
            const double along = (x - x1) * ux + (y - y1) * uy;
            const double across = std::abs((x - x1) * uy - (y - y1) * ux);
            // With width 2 a pixel is full up to 0.5 from the centre line, half covered at 1 and
            // untouched from 1.5 on. Along the line an end point is still full, and the coverage
            // falls to zero one pixel further out.
            const double coverage =
                std::clamp(half + 0.5 - across, 0.0, 1.0) * std::clamp(std::min(along, length - along) + 1.0, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            const QRgb old = image.pixel(x, y);
            // Rounds to the nearest value, halves away from zero: from 255 to 0 at coverage 0.5
            // gives 128. The canvas must round alike, as the images are compared exactly.
            const auto mix = [coverage](int from, int to) { return int(std::lround(from + (to - from) * coverage)); };
            image.setPixel(
                x, y,
                qRgb(mix(qRed(old), qRed(color)), mix(qGreen(old), qGreen(color)), mix(qBlue(old), qBlue(color))));
        }
    return image;
}

TEST(Canvas, AntialiasedLineFollowsItsRuleAtEverySlope)
{
    // Slopes from flat to upright and back, in both directions, thin and wide pens, over a ground
    // already drawn on, so that every blend shows.
    for (double width : {1.0, 2.0, 3.5})
        for (int angle = 0; angle < 360; angle += 7) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", angle " << angle);
            const double radians = angle * 3.14159265358979 / 180;
            // The end is rounded to whole pixels, so the real slope differs a little from the
            // angle. It is never more than 24 pixels away on either axis, which leaves room for
            // the widest pen inside the 61 x 61 picture.
            const int x2 = 30 + int(std::lround(24 * std::cos(radians)));
            const int y2 = 30 + int(std::lround(24 * std::sin(radians)));
            Canvas canvas(61, 61);
            canvas.setBrushColor(rgbColor(90, 160, 220));
            canvas.fillRect(0, 0, 30, 61);
            // Taken before the line is drawn, because the reference has to blend over the
            // untouched ground.
            const QImage before = canvas.image().copy();
            canvas.antialiasedLine(30, 30, x2, y2, rgbColor(200, 0, 0), width);
            const QImage expected = plainAntialiasedLine(before, 30, 30, x2, y2, qRgb(200, 0, 0), width);
            // Both are brought to one format so that only colours can differ. The first mismatch
            // ends the test, and the trace names its width and angle.
            ASSERT_EQ(canvas.image().convertToFormat(QImage::Format_RGB32),
                      expected.convertToFormat(QImage::Format_RGB32));
        }
}

TEST(QtText, WindowsTextRoundTripsThroughQt)
{
    const std::string text = "\xCA\xEE\xF0\xE4\xE8\xED\xE5\xEB\xFC \xA8\xB8 \xB9 7";
    EXPECT_EQ(toQString(text), QString::fromUtf8("Кординель Ёё № 7"));
    EXPECT_EQ(fromQString(toQString(text)), text);
    // The way back can lose text: a character that Windows-1251 lacks becomes a question mark.
    EXPECT_EQ(fromQString(QString::fromUtf8("Łx")), "?x");
}
