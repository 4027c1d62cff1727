/*
 * Checks encodeJpeg from two sides. One walks the marker segments of the output by hand to see
 * tables, sampling and header fields; the other decodes the file with libjpeg and compares pixels
 * with the source. Most tests use the picture from sampleGraph, whose size of 465 x 329 reappears
 * in the expected numbers. The remaining tests compare input formats and check that libjpeg
 * failures arrive as PlatformError.
 */
#include "JpegEncoder.h"

#include "PlatformError.h"
#include "ReportIndicators.h"
#include "ResultGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The body leaves out the marker and the length field, so offsets into it are four less than
// offsets from the start of the segment.
struct Segment {
    int marker;
    std::string body;
};

// The marker segments up to the start of the scan.
std::vector<Segment> headerSegments(const std::string& jpeg)
{
    std::vector<Segment> segments;
    // Starts behind the two bytes of the start-of-image marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && std::uint8_t(jpeg[at]) == 0xFF) {
        const int marker = std::uint8_t(jpeg[at + 1]);
        // The length is big-endian and counts its own two bytes, hence the 2 taken off for the
        // body; the marker's two bytes are not counted, hence the 2 added when stepping on.
        const std::size_t length = std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]);
        segments.push_back({marker, jpeg.substr(at + 4, length - 2)});
        // Compressed data follows the start-of-scan header and has no segment lengths, so the walk
        // has to end here.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// The defaults of the flags and densities differ from what the tests expect, so a field left unset
// fails the check.
struct Decoded {
    int width = 0, height = 0;
    bool progressive = true, jfif = false;
    int densityUnit = -1, xDensity = 0, yDensity = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    QImage image;
};

Decoded decode(const std::string& jpeg, J_COLOR_SPACE output = JCS_RGB)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    // With the standard error manager a fatal decoding error ends the process, so decode expects a
    // readable file.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    Decoded d;
    d.progressive = cinfo.progressive_mode;
    d.jfif = cinfo.saw_JFIF_marker;
    d.densityUnit = cinfo.density_unit;
    d.xDensity = cinfo.X_density;
    d.yDensity = cinfo.Y_density;
    d.colorSpace = cinfo.jpeg_color_space;
    // Has to stand between the two calls: reading the header sets a default output space, and
    // starting the decompression fixes the choice.
    cinfo.out_color_space = output;
    jpeg_start_decompress(&cinfo);
    d.width = int(cinfo.output_width);
    d.height = int(cinfo.output_height);
    d.image = QImage(d.width, d.height, QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The address is asked for row by row because QImage pads rows to four bytes: 465 pixels
        // take 1395 bytes but the next row starts after 1396.
        JSAMPROW row = d.image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return d;
}

// Integer form of the JFIF brightness weights; they add up to 1000, and the 500 rounds to the
// nearest value.
int luma(QRgb p) { return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000; }

// The decoded brightness channel, stored in the first byte of each pixel.
int decodedLuma(const QImage& ycc, int x, int y) { return ycc.constScanLine(y)[3 * x]; }

QImage sampleGraph()
{
    ReportIndicators indicators;
    // Multiplying by 37 and reducing modulo 101 spreads the percents over 0 to 100, starting 37,
    // 74, 10, so that the graph goes up and down.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i].Percent = i * 37 % 101;
    return DrawGraph(QSize(465, 329), indicators);
}

} // namespace

TEST(JpegEncoder, WritesBaselineJfifWithUnitTablesAndStandardSampling)
{
    const std::string jpeg = encodeJpeg(sampleGraph());
    ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    ASSERT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");

    std::map<int, int> count;
    int tables = 0;
    for (const Segment& s : headerSegments(jpeg)) {
        ++count[s.marker];
        if (s.marker == 0xE0) {
            EXPECT_EQ(s.body.substr(0, 5), std::string("JFIF\0", 5));
            // Five bytes of identifier and two of version come first, so the unit is at 7 and the
            // two 16-bit densities at 8 to 11.
            EXPECT_EQ(s.body[7], 0); // density unit
            EXPECT_EQ(s.body.substr(8, 4), std::string("\0\1\0\1", 4));
        }
        if (s.marker == 0xDB) {
            // One segment may hold several tables, each being a byte of precision and number
            // followed by 64 entries, hence the step of 65.
            for (std::size_t at = 0; at < s.body.size(); at += 65, ++tables) {
                EXPECT_EQ(std::uint8_t(s.body[at]) >> 4, 0) << "8-bit entries";
                // Divisors of 1 keep the coefficients as fine as 8-bit tables allow, which the
                // small tolerances of the decoding test rely on.
                for (int k = 1; k <= 64; ++k)
                    ASSERT_EQ(std::uint8_t(s.body[at + std::size_t(k)]), 1) << "table entry " << k;
            }
        }
        if (s.marker == 0xC0) {
            // Six bytes of precision, height, width and component count, then three bytes for each
            // of three components.
            ASSERT_EQ(s.body.size(), 15u);
            EXPECT_EQ(std::uint8_t(s.body[0]), 8);
            EXPECT_EQ((std::uint8_t(s.body[1]) << 8) | std::uint8_t(s.body[2]), 329);
            EXPECT_EQ((std::uint8_t(s.body[3]) << 8) | std::uint8_t(s.body[4]), 465);
            EXPECT_EQ(std::uint8_t(s.body[5]), 3);
            // Component entries begin at 6, 9 and 12 with the sampling factors in their second
            // byte: brightness is sampled 2 x 2 and both colour channels 1 x 1, so colour has half
            // the resolution each way.
            EXPECT_EQ(std::uint8_t(s.body[7]), 0x22);
            EXPECT_EQ(std::uint8_t(s.body[10]), 0x11);
            EXPECT_EQ(std::uint8_t(s.body[13]), 0x11);
        }
    }
    EXPECT_EQ(count[0xE0], 1);
    EXPECT_EQ(count[0xC0], 1);
    // Asking the map for a marker that did not occur gives 0, so a progressive frame header would
    // show up here.
    EXPECT_EQ(count[0xC2], 0);
    EXPECT_EQ(count[0xDD], 0) << "no restart markers";
    EXPECT_EQ(count[0xDA], 1);
    EXPECT_EQ(tables, 2);

    const Decoded d = decode(jpeg);
    EXPECT_FALSE(d.progressive);
    EXPECT_TRUE(d.jfif);
    EXPECT_EQ(d.colorSpace, JCS_YCbCr);
    EXPECT_EQ(d.densityUnit, 0);
    EXPECT_EQ(d.xDensity, 1);
    EXPECT_EQ(d.yDensity, 1);
}

TEST(JpegEncoder, DecodesToThePictureWithinASmallTolerance)
{
    const QImage source = sampleGraph();
    const std::string jpeg = encodeJpeg(source);
    const Decoded d = decode(jpeg);
    // The second decoding skips the conversion to RGB, so brightness can be judged without the
    // error that shared colour samples bring into the RGB values.
    const QImage ycc = decode(jpeg, JCS_YCbCr).image;
    ASSERT_EQ(d.width, 465);
    ASSERT_EQ(d.height, 329);
    // Brightness is kept per pixel; colour is sampled per 2 x 2 block, so the grey areas come
    // back exact and the red line only on average.
    long long total = 0;
    int worstLuma = 0;
    for (int y = 0; y < 329; ++y)
        for (int x = 0; x < 465; ++x) {
            const QRgb a = source.pixel(x, y);
            const QRgb b = d.image.pixel(x, y);
            worstLuma = std::max(worstLuma, std::abs(luma(a) - decodedLuma(ycc, x, y)));
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LE(worstLuma, 2);
    // The mean difference per colour value, hence the division by three channels as well as by the
    // pixel count.
    EXPECT_LT(double(total) / (465 * 329 * 3), 1.5);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{40, 40}, std::pair{300, 50}, std::pair{32, 200}}) {
        const QRgb a = source.pixel(x, y);
        const QRgb b = d.image.pixel(x, y);
        EXPECT_NEAR(qRed(a), qRed(b), 2) << x << "," << y;
        EXPECT_NEAR(qGreen(a), qGreen(b), 2) << x << "," << y;
        EXPECT_NEAR(qBlue(a), qBlue(b), 2) << x << "," << y;
    }
    // Feeding the rows bottom to top would put the plot's white near the bottom edge.
    EXPECT_NEAR(qRed(d.image.pixel(200, 320)), 192, 2);
}

// A 32-bit picture is read straight from its rows; the file must be the very one that its copy of
// three bytes a pixel gives.
TEST(JpegEncoder, ReadsA32BitPictureAsItsThreeByteCopy)
{
    // Neither side is a multiple of the 16-pixel blocks that 2 x 2 sampling needs, so the right
    // and lower edges are filled up by the encoder; 37 = 2 * 16 + 5.
    QImage noise(37, 21, QImage::Format_RGB32);
    std::srand(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(std::rand() % 256, std::rand() % 256, std::rand() % 256));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(qRgb(200, 10, 90));
    const std::pair<const char*, QImage> cases[] = {{"graph", sampleGraph()}, {"noise", noise}, {"one pixel", single}};
    for (const auto& [name, picture] : cases) {
        SCOPED_TRACE(name);
        // Guards the point of the comparison: if the graph came in another format, the path for
        // 32-bit rows would go untested.
        ASSERT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(encodeJpeg(picture), encodeJpeg(picture.convertToFormat(QImage::Format_RGB888)));
    }
}

TEST(JpegEncoder, LibjpegErrorsBecomePlatformErrors)
{
    struct Case {
        const char* name;
        QImage picture;
        const char* message;
    };
    const Case cases[] = {
        {"empty picture", QImage(), "Empty JPEG image"},
        {"too wide", QImage(70000, 1, QImage::Format_RGB32), "Maximum supported image dimension is 65500 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            encodeJpeg(c.picture);
            // Without this, a call that returned normally would leave the case with nothing
            // checked.
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // An encoding after two failed ones has to work as usual.
    EXPECT_EQ(encodeJpeg(QImage(1, 1, QImage::Format_RGB32)).substr(0, 2), "\xFF\xD8");
}
