/*
 * Compares what the viewer renders, pixel by pixel, with the same words drawn straight onto a
 * canvas. A test sizes a viewer, gives it text, moves it with SetValue and takes the image from
 * picture, which works without a window. Expected draws at positions worked out in the test, using
 * the same face and viewerFont, so a shift of one pixel makes the images differ. Pictures are
 * checked by counting coloured pixels instead, and the repaint test puts the viewer in a host so
 * that its paints can be counted.
 */
#include "Canvas.h"
#include "ControlHost.h"
#include "Fonts.h"
#include "MarkupLayout.h"
#include "Pixels.h"
#include "TKyViewer.h"
#include "TempDataFolder.h"

#include <QApplication>

namespace {

using Strings = std::vector<std::string>;

const QFont face = Fonts::pixelFont("Arial", 13);

// What the viewer should show, drawn with the canvas itself.
struct Expected {
    Canvas canvas;
    Expected(int width, int height, TColor back = clWhite)
        : canvas(width, height)
    {
        canvas.setBrushColor(back);
        canvas.fillRect(0, 0, width, height);
    }
    // Font and colour are set on each call, so one call does not affect the next.
    void text(int x, int y, const std::string& text, int points = 10, bool bold = false, TColor colour = 0)
    {
        canvas.setFont(viewerFont(face, points, bold));
        canvas.setFontColor(colour);
        canvas.textOut(x, y, text);
    }
    int width(const std::string& text, int points = 10)
    {
        canvas.setFont(viewerFont(face, points, false));
        return canvas.textWidth(text);
    }
};

struct Viewer {
    TKyViewer viewer;
    Viewer(int width, int height)
    {
        viewer.setFont(face);
        viewer.resize(width, height);
    }
};

Strings numberedLines(int n)
{
    Strings text;
    for (int i = 0; i < n; ++i) {
        text.push_back("line " + std::to_string(i));
        text.push_back("#A"); // ends the paragraph; its blank line doubles the spacing
    }
    return text;
}

} // namespace

// A view less than 20 pixels wide or high yields a null image; at 20 by 20 there is a picture
// again.
TEST(TKyViewerPaint, BackgroundAndMinimumSize)
{
    Viewer v(60, 40);
    v.viewer.SetColor(13684944);
    EXPECT_TRUE(allPixels(v.viewer.picture(), 0, 0, 60, 40, 13684944));
    v.viewer.resize(19, 40);
    EXPECT_TRUE(v.viewer.picture().isNull());
    v.viewer.resize(60, 19);
    EXPECT_TRUE(v.viewer.picture().isNull());
    v.viewer.resize(20, 20);
    EXPECT_FALSE(v.viewer.picture().isNull());
}

// Lines are 15 pixels high, every other one blank: line k starts at row 30k.
TEST(TKyViewerPaint, OnlyWholeTextLinesInsideTheViewAreDrawn)
{
    struct Case {
        int value;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0, {0, 1, 2}}, // line 3 at row 90 would end on the bottom edge
        {1, {1, 2, 3}}, // line 0 is partly above the top
        {30, {1, 2, 3}}, // line 4 at row 90 again
        {31, {2, 3, 4}}, {1000, {34, 35, 36}},
    };
    Viewer v(120, 105);
    v.viewer.SetLines(numberedLines(40));
    ASSERT_EQ(v.viewer.Lines()[1]->Height, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        v.viewer.SetValue(c.value);
        Expected e(120, 105);
        for (int k : c.shown)
            e.text(0, 30 * k - c.value, "line " + std::to_string(k));
        EXPECT_EQ(v.viewer.picture(), e.canvas.image());
    }
}

TEST(TKyViewerPaint, AlignedLines)
{
    Viewer v(200, 100);
    Expected e(200, 100);
    const int aaa = e.width("aaa");
    const int room = aaa + e.width(" ") + e.width("bbbb") + 3; // right of the indent: two words and a little more
    v.viewer.resize(7 + room, 100);
    v.viewer.SetLines({"#X=7", "#M", "aaa", "#W", "aaa bbbb aaa", "#S=12", "#B+", "#C=255", "#L", "ccc", ""});
    ASSERT_EQ(v.viewer.Lines().size(), 5u);
    Expected expected(7 + room, 100);
    const int w = 7 + room;
    // A centred line is centred in the space right of the indent, not in the whole view.
    expected.text(7 + (w - 7 - aaa) / 2, 0, "aaa");
    const std::vector<int> widths = {aaa, expected.width("bbbb")};
    const auto offsets = justifiedOffsets(room, widths);
    EXPECT_EQ(offsets.back() + widths.back(), room) << "the last word ends at the right edge";
    expected.text(7 + int(offsets[0]), 15, "aaa");
    expected.text(7 + int(offsets[1]), 15, "bbbb");
    // The last line of a justified paragraph is set left, so this word stands at the indent. #S=12
    // ended the paragraph, and the new size holds from the next line on.
    expected.text(7, 30, "aaa");
    expected.text(7, 45, "ccc", 12, true, 255);
    EXPECT_EQ(v.viewer.picture(), expected.canvas.image());
}

// A word wider than the view stands alone on its line, so there is no gap to stretch. It starts at
// the indent of 3 and is cut off at the right edge.
TEST(TKyViewerPaint, AJustifiedLineOfOneWordStandsAtItsIndent)
{
    Viewer v(60, 60);
    v.viewer.SetLines({"#X=3", "#W", "aaaaaaaaaaaaaaaaaaa bb", "#L"});
    ASSERT_EQ(v.viewer.Lines()[0]->Align, TLineAlign::Justify);
    Expected e(60, 60);
    e.text(3, 0, "aaaaaaaaaaaaaaaaaaa");
    e.text(3, 15, "bb");
    EXPECT_EQ(v.viewer.picture(), e.canvas.image());
}

// A justified line of more than 257 words is drawn left-aligned.
TEST(TKyViewerPaint, AVeryLongJustifiedLineIsDrawnLeftAligned)
{
    Expected measure(1, 1);
    std::string words = "a";
    for (int i = 1; i < 258; ++i)
        words += " a";
    // The slack is less than the width of " a", so the 259th word goes to a second line. The 258
    // words are then not the last line of their paragraph, which would be set left whatever its
    // length.
    const int slack = 5;
    ASSERT_GT(measure.width(" a"), slack);
    const int w = measure.width(words) + slack;
    Viewer v(w, 40);
    v.viewer.SetLines({"#W", words + " a", "#L"});
    ASSERT_EQ(v.viewer.Lines()[0]->Text, words);
    ASSERT_EQ(v.viewer.Lines()[0]->Align, TLineAlign::Justify);
    Expected e(w, 40);
    e.text(0, 0, words);
    e.text(0, 15, "a");
    EXPECT_EQ(v.viewer.picture(), e.canvas.image());
}

// 257 words are still justified: each word at its own offset, the last ending at the right edge.
TEST(TKyViewerPaint, AJustifiedLineOf257WordsIsJustified)
{
    Expected measure(1, 1);
    std::string words = "a";
    for (int i = 1; i < 257; ++i)
        words += " a";
    const int w = measure.width(words) + 5;
    Viewer v(w, 40);
    v.viewer.SetLines({"#W", words + " a", "#L"});
    ASSERT_EQ(v.viewer.Lines()[0]->Text, words);
    ASSERT_EQ(v.viewer.Lines()[0]->Align, TLineAlign::Justify);
    Expected e(w, 40);
    // The indent is 0, so the whole width w is the room to share out, and the 257 words have 256
    // gaps between them.
    const std::vector<int> widths(257, e.width("a"));
    for (std::int64_t offset : justifiedOffsets(w, widths))
        e.text(int(offset), 0, "a");
    e.text(0, 15, "a");
    EXPECT_EQ(v.viewer.picture(), e.canvas.image());
}

// A picture under #W is centred like one under #M: in the 90 pixels right of the indent it stands
// at 10 + (90 - 30) / 2 = 40. Unlike text lines, pictures cut by an edge are shown in part: at 5
// the first loses the top 5 of its 20 rows, and the third shows 15 rows above the bottom edge.
TEST(TKyViewerPaint, PicturesAreCentredOrLeftAndClippedAtTheTop)
{
    TempDataFolder folder;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((folder.dataDir() / "red.bmp").string()), "BMP"));
    folder.write("help.txt", "#X=10\r\n#I=red.bmp\r\n#M\r\n#I=red.bmp\r\n#W\r\n#I=red.bmp\r\n");
    struct Case {
        int value;
        std::vector<QRect> red;
    };
    const Case cases[] = {
        {0, {{10, 0, 30, 20}, {10 + (100 - 10 - 30) / 2, 20, 30, 20}, {40, 40, 30, 10}}},
        {5, {{10, 0, 30, 15}, {40, 15, 30, 20}, {40, 35, 30, 15}}},
    };
    Viewer v(100, 50);
    v.viewer.LoadFromFile(folder.dataDir() / "help.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        v.viewer.SetValue(c.value);
        const QImage picture = v.viewer.picture();
        int reds = 0;
        for (const QRect& r : c.red) {
            // QRect's right and bottom are the last column and row inside it, so 1 is added to get
            // the end of the range.
            EXPECT_TRUE(allPixels(picture, r.left(), r.top(), r.right() + 1, r.bottom() + 1, clRed));
            reds += r.width() * r.height();
        }
        // The total equals the area of the expected rectangles, so no red may appear anywhere
        // else.
        EXPECT_EQ(countPixels(picture, 0, 0, 100, 50, clRed), reds);
    }
    saveLook(v.viewer.picture(), "viewer-pictures");
}

TEST(TKyViewerPaint, FarOffIndentsAndAbsurdSizesDrawNothingAstray)
{
    TempDataFolder folder;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((folder.dataDir() / "red.bmp").string()), "BMP"));
    // Joins four extreme indents with three alignments, each with a wrapped paragraph, a blank
    // line and a picture: 4 * 3 * 6 = 72 strings.
    Strings text;
    for (const char* indent : {"#X=2147483647", "#X=-2147483648", "#X=-100000", "#X=4294967"})
        for (const char* align : {"#L", "#M", "#W"})
            for (const std::string& line : Strings{indent, align, "aa bb cc dd", "ee ff", "", "#I=red.bmp"})
                text.push_back(line);
    folder.write("help.txt", "");
    Viewer v(100, 400);
    v.viewer.LoadFromFile(folder.dataDir() / "help.txt");
    v.viewer.SetLines(text);
    // A position that overflowed 32 bits could wrap round into the view and leave ink there.
    EXPECT_TRUE(allPixels(v.viewer.picture(), 0, 0, 100, 400, clWhite));
    for (const char* size : {"#S=2147483647", "#S=-2147483648", "#S=0"}) {
        SCOPED_TRACE(size);
        v.viewer.SetLines({size, "aa bb", ""});
        EXPECT_GT(v.viewer.Lines().at(0)->Height, 0);
        EXPECT_FALSE(v.viewer.picture().isNull());
    }
}

TEST(TKyViewerPaint, ValueIsClampedAndShownAtOnce)
{
    Viewer v(120, 100);
    ControlHost host(v.viewer);
    // The size is set again after hosting, so that the range below is worked out for a height of
    // 100 whatever the host did to it.
    v.viewer.resize(120, 100);
    v.viewer.SetLines(numberedLines(10));
    ASSERT_EQ(v.viewer.DataLen(), 300 - 100);
    QApplication::processEvents();
    PaintCounter paints(v.viewer);
    // Starting from 0, the positions become 50, 50, 0, 200 and 200. A repaint is due just where
    // the clamped position changes, which makes three for the five calls.
    const std::pair<int, int> cases[] = {{50, 50}, {50, 50}, {-5, 0}, {1000, 200}, {200, 200}};
    int expectedPaints = 0;
    int previous = 0;
    for (const auto& [given, value] : cases) {
        v.viewer.SetValue(given);
        expectedPaints += value != previous;
        previous = value;
        EXPECT_EQ(v.viewer.Value(), value) << given;
        EXPECT_EQ(paints.count, expectedPaints) << given;
    }
    // A Qt parent deletes its children, and the host is destroyed before v. The viewer was not
    // made with new, so it must leave its parent first.
    v.viewer.setParent(nullptr);
}

TEST(TKyViewerPaint, AHelpLikeTextIsCentredJustifiedAndScrolls)
{
    Viewer v(393, 336);
    Strings text = {"#W", "#B+", "#S=12", "#M", "\xca\xee\xf0\xe4\xe8\xed\xe5\xeb\xfc", "", "#B-", "#S=10", "#W"};
    for (int i = 0; i < 12; ++i) {
        text.push_back(
            "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore "
            "et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation.");
        text.push_back("");
    }
    v.viewer.SetLines(text);
    const QImage top = v.viewer.picture();
    saveLook(top, "viewer-top");
    // The ink of some rows: the leftmost and rightmost column that is not all background.
    const auto ink = [](const QImage& image, int top, int bottom) {
        // The start values lie outside the image on opposite sides, so the first inked pixel sets
        // both; rows without ink return the width and -1.
        int left = image.width(), right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixelAt(image, x, y) != clWhite) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left, right);
    };
    const TTextLine& title = *v.viewer.Lines()[0];
    const auto [titleLeft, titleRight] = ink(top, title.Y, title.Y + title.Height);
    // Compares the margins left and right of the ink; when the space left over is odd they can't
    // be equal, hence the 1.
    EXPECT_LE(std::abs(titleLeft - (393 - 1 - titleRight)), 1) << "the title is centred";
    const TTextLine& body = *v.viewer.Lines()[2];
    ASSERT_EQ(body.Align, TLineAlign::Justify);
    const auto [bodyLeft, bodyRight] = ink(top, body.Y, body.Y + body.Height);
    // The ink of a letter need not begin or end exactly at the edge of its measured width, so a
    // pixel or two is allowed on either side.
    EXPECT_LE(bodyLeft, 1);
    EXPECT_GE(bodyRight, 393 - 3) << "a justified line ends at the right edge";

    v.viewer.SetValue(v.viewer.DataLen() / 2);
    EXPECT_EQ(v.viewer.Value(), v.viewer.DataLen() / 2);
    const QImage middle = v.viewer.picture();
    EXPECT_NE(middle, top);
    saveLook(middle, "viewer-middle");
}
