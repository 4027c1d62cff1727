/*
 * Holds the drawn icon against the 32 by 32 grid picture from programIcon, and checks the SVG text
 * as a document. Drawings are compared through a colour distance with tolerances, because soft
 * edges rule out exact equality with the grid. The SVG is parsed and searched for its colours, not
 * rendered.
 */
#include "ProgramIconArt.h"
#include "ProgramIcon.h"

#include <QXmlStreamReader>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// Sums the channel differences, alpha included, so the result runs from 0 to 1020; opaque navy (0,
// 0, 128) against opaque blue (0, 0, 255) gives 127.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

// The mean colour of a square of the picture, unpremultiplied.
QRgb mean(const QImage& picture, int left, int top, int side)
{
    long r = 0, g = 0, b = 0, a = 0;
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Weighting by alpha keeps transparent pixels from darkening the colour: one opaque
            // red pixel among three clear ones gives red 255 and alpha 255 / 4 = 63.
            r += qRed(p) * qAlpha(p);
            g += qGreen(p) * qAlpha(p);
            b += qBlue(p) * qAlpha(p);
            a += qAlpha(p);
        }
    if (a == 0)
        return qRgba(0, 0, 0, 0);
    return qRgba(int(r / a), int(g / a), int(b / a), int(a / (side * side)));
}

} // namespace

TEST(ProgramIconArtTest, EverySizeIsTheShieldOfTheGridDrawnForThatSize)
{
    const QImage grid = programIcon();
    for (int size : {16, 24, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = programIconArt(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        std::set<QRgb> colours;
        int asymmetric = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                colours.insert(icon.pixel(x, y));
                // A mismatched pair is counted from both sides, so the limit of size / 2 allows
                // four such pairs at size 16.
                asymmetric += distance(icon.pixel(x, y), icon.pixel(size - 1 - x, y)) > 96;
            }
        // Soft edges, not the grid's six colours enlarged; the drawing stays its own mirror image.
        EXPECT_GT(colours.size(), 24u);
        EXPECT_LE(asymmetric, size / 2);
    }
    // Seen at the grid's scale, the large drawing is the grid's picture.
    const QImage large = programIconArt(256);
    // As 256 / 32 = 8, a grid pixel is held against the mean of an 8 by 8 block; up to 101 of the
    // 1024 may differ.
    int unlike = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            unlike += distance(mean(large, x * 8, y * 8, 8), grid.pixel(x, y)) > 160;
    EXPECT_LT(unlike, 32 * 32 / 10) << unlike << " of the grid's pixels look different";
    // The trident's shaft and a blue band where the grid has them.
    EXPECT_LT(distance(large.pixel(16 * 8, 10 * 8), programIconColour('R')), 16);
    EXPECT_LT(distance(large.pixel(8 * 8 + 4, 10 * 8), programIconColour('B')), 16);
}

TEST(ProgramIconArtTest, TheScalableIconIsAnSvgDocumentInTheIconsColours)
{
    const std::string svg = programIconSvg();
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QStringLiteral("svg"));
    EXPECT_EQ(reader.attributes().value("viewBox"), QStringLiteral("0 0 32 32"));
    // Starts at 1 because the root element is already read. A parse error ends the loop too, so
    // hasError is checked after it.
    int elements = 1;
    while (!reader.atEnd())
        elements += reader.readNext() == QXmlStreamReader::StartElement;
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_GT(elements, 5);
    for (const char* colour : {"#000080", "#0000ff", "#ffffff", "#ff0000", "#800000"})
        EXPECT_NE(svg.find(colour), std::string::npos) << colour;
}
