#include "Canvas.h"
#include "Cp1251.h"
#include "Fonts.h"
#include "Pixels.h"
#include "QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Drawing = std::function<void(Canvas&)>;

QImage drawn(int width, int height, int scale, const Drawing& draw)
{
    Canvas canvas(width, height, scale);
    draw(canvas);
    return canvas.image();
}

// The share of a colour in a picture, weighted by how much of the colour each pixel carries on
// white: the area that an anti-aliased figure covers.
double inkArea(const QImage& image, TColor ink)
{
    double area = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            area += double(255 - greenOf(fromQRgb(image.pixel(x, y)))) / (255 - greenOf(ink));
    return area;
}

} // namespace

TEST(CanvasScale, TheImageIsScaleTimesLargerAndCarriesTheScale)
{
    Canvas canvas(7, 5, 3);
    EXPECT_EQ(canvas.width(), 7);
    EXPECT_EQ(canvas.height(), 5);
    EXPECT_EQ(canvas.image().size(), QSize(21, 15));
    EXPECT_EQ(canvas.image().devicePixelRatio(), 3.0);
    EXPECT_TRUE(allPixels(canvas.image(), 0, 0, 21, 15, clWhite));
}

// Every figure of the pixel rules, at every scale, is the classic picture with each pixel
// enlarged to a block: pen dots, wide pens, polygon edges and clipping at the edges included.
TEST(CanvasScale, AliasedFiguresAreTheClassicPictureInBlocks)
{
    struct Case {
        const char* name;
        Drawing draw;
    };
    const Case cases[] = {
        {"fill clipped at the edges",
         [](Canvas& c) {
             c.setBrushColor(clNavy);
             c.fillRect(-3, 2, 9, 30);
         }},
        {"frame",
         [](Canvas& c) {
             c.setBrushColor(clRed);
             c.frameRect(1, 1, 17, 12);
         }},
        {"lines of every slope",
         [](Canvas& c) {
             c.line(0, 0, 19, 7);
             c.line(19, 0, 2, 17);
             c.line(5, 19, 5, 2);
             c.line(1, 15, 18, 15);
         }},
        {"wide pen",
         [](Canvas& c) {
             c.setPenWidth(2);
             c.line(1, 3, 18, 9);
             c.line(12, 1, 12, 18);
         }},
        {"dotted rectangle",
         [](Canvas& c) {
             c.setPenStyle(Canvas::PenStyle::Dot);
             c.setPenColor(clNavy);
             c.setBrushColor(15132390);
             c.rectangle(1, 1, 19, 17);
         }},
        {"wide rectangle",
         [](Canvas& c) {
             c.setPenWidth(2);
             c.setPenColor(clNavy);
             c.setBrushColor(14079702);
             c.rectangle(2, 2, 18, 16);
         }},
        {"button outline",
         [](Canvas& c) {
             c.setPenWidth(2);
             c.setPenColor(clNavy);
             c.setBrushColor(14079702);
             const int W = 20, H = 19;
             c.polygon(
                 {{6, 1}, {W - 6, 1}, {W - 1, 6}, {W - 1, H - 7}, {W - 7, H - 1}, {7, H - 1}, {1, H - 7}, {1, 6}});
         }},
        {"thin outline, clear brush",
         [](Canvas& c) {
             c.setBrushStyle(Canvas::BrushStyle::Clear);
             c.polygon({{3, 1}, {17, 4}, {10, 18}, {-2, 12}});
         }},
        {"single pixels",
         [](Canvas& c) {
             c.setPixel(0, 0, clRed);
             c.setPixel(19, 19, clBlue);
             c.setPixel(20, 3, clBlue);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage classic = drawn(20, 20, 1, c.draw);
        for (int k : {2, 3}) {
            SCOPED_TRACE(k);
            const auto mismatch = firstBlockMismatch(drawn(20, 20, k, c.draw), classic, k);
            EXPECT_FALSE(mismatch) << mismatch->x() << ", " << mismatch->y();
        }
    }
}

// Text at scale 2 is drawn by the font engine at twice the density, exactly as Qt draws the same
// text on a screen of that density, on an opaque box twice the classic one.
TEST(CanvasScale, TextIsDrawnAtTheDensityOfTheImage)
{
    const QFont font = Fonts::pixelFont("Arial", 13);
    const std::string text = Cp1251::fromUtf8("Кординель Ж");
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(toQString(text));
    const int h = metrics.height();

    Canvas canvas(w + 10, h + 10, 2);
    canvas.setFont(font);
    canvas.setBrushColor(15132390);
    canvas.setFontColor(clNavy);
    canvas.textOut(5, 4, text);

    QImage qt(canvas.image().size(), QImage::Format_RGB32);
    qt.setDevicePixelRatio(2);
    qt.fill(Qt::white);
    {
        QPainter painter(&qt);
        painter.fillRect(5, 4, w, h, toQColor(15132390));
        painter.setFont(font);
        painter.setPen(toQColor(clNavy));
        painter.drawText(5, 4 + metrics.ascent(), toQString(text));
    }
    EXPECT_EQ(canvas.image(), qt);

    // The glyphs are not the classic ones enlarged; nothing is drawn beside the box but the
    // little that a glyph such as "Ж" reaches past its advance.
    EXPECT_GT(unevenBlocks(canvas.image(), 2, QRect(5, 4, w, h)), w);
    const Canvas blank(w + 10, h + 10);
    const auto outside = firstBlockMismatch(canvas.image(), blank.image(), 2, {QRect(4, 3, w + 2, h + 2)});
    EXPECT_FALSE(outside) << outside->x() << ", " << outside->y();
    EXPECT_EQ(pixelAt(canvas.image(), 10, 8), TColor(15132390));
    EXPECT_EQ(pixelAt(canvas.image(), 9, 8), clWhite);
}

// The anti-aliased line at scale k covers k * k times the area, and its edges are smoothed at
// the image's density rather than in blocks.
TEST(CanvasScale, AntialiasedLineIsRasterisedAtTheLargerGrid)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{"flat", 3, 10, 36, 10}, {"shallow", 3, 30, 36, 14}, {"steep", 8, 3, 20, 36}};
    const TColor red = rgbColor(200, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing draw = [&](Canvas& canvas) { canvas.antialiasedLine(c.x1, c.y1, c.x2, c.y2, red, 2.0); };
        const double classic = inkArea(drawn(40, 40, 1, draw), red);
        for (int k : {2, 3}) {
            SCOPED_TRACE(k);
            const QImage large = drawn(40, 40, k, draw);
            EXPECT_NEAR(inkArea(large, red) / (k * k), classic, classic * 0.05);
            // The middle of the line is the full colour, on the line's centre at the larger grid.
            const int mx = (c.x1 + c.x2) * k / 2 + (k - 1) / 2;
            const int my = (c.y1 + c.y2) * k / 2 + (k - 1) / 2;
            EXPECT_EQ(pixelAt(large, mx, my), red);
            if (c.y1 != c.y2)
                EXPECT_GT(unevenBlocks(large, k, QRect(0, 0, 40, 40)), 0);
        }
    }
}

TEST(CanvasScale, PicturesAreEnlargedInBlocksOrSmoothly)
{
    QImage checker(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));

    Canvas classic(6, 6);
    classic.draw(1, 1, checker);
    Canvas blocks(6, 6, 2);
    blocks.draw(1, 1, checker);
    EXPECT_FALSE(firstBlockMismatch(blocks.image(), classic.image(), 2));

    Canvas smooth(6, 6, 2);
    smooth.draw(1, 1, checker, Canvas::Resample::Smooth);
    EXPECT_GT(countPixels(smooth.image(), 2, 2, 10, 10, rgbColor(255, 255, 255)) +
                  countPixels(smooth.image(), 2, 2, 10, 10, clBlack),
              0);
    EXPECT_LT(countPixels(smooth.image(), 2, 2, 10, 10, clWhite) + countPixels(smooth.image(), 2, 2, 10, 10, clBlack),
              64);

    // A picture drawn for this density is put pixel for pixel.
    QImage dense(8, 8, QImage::Format_RGB32);
    dense.fill(Qt::white);
    dense.setPixel(3, 4, qRgb(0, 0, 0));
    dense.setDevicePixelRatio(2);
    Canvas exact(6, 6, 2);
    exact.draw(1, 1, dense, Canvas::Resample::Smooth);
    EXPECT_EQ(pixelAt(exact.image(), 5, 6), clBlack);
    EXPECT_EQ(countPixels(exact.image(), 0, 0, 12, 12, clBlack), 1);
}
