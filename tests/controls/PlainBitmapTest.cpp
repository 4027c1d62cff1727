/*
 * Checks decodePlainBitmap against Qt's own BMP reader on the same bytes. Most pictures come from
 * Qt's BMP writer, and some are then patched byte by byte into a different row order or header
 * size. One test asks for equal pixels in Format_RGB32; the other asks for an empty result and
 * notes beside each input whether Qt can still read it.
 */
#include "PlainBitmap.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string bmpBytes(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return data.toStdString();
}

// A failed read gives a null image, which stays null through the conversion, so a caller can test
// isNull() on the result.
QImage qtDecoded(const std::string& bytes)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

QImage noise(int width, int height)
{
    // Seeding from the size gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(unsigned(width * 1000 + height));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

// The same file with its rows stored from the top down, as a negative height says.
std::string topDown(std::string bytes, int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) / 4 * 4 = 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::size_t offset = 54;
    std::string flipped = bytes;
    for (int row = 0; row < height; ++row)
        flipped.replace(offset + std::size_t(row) * stride, std::size_t(stride), bytes,
                        offset + std::size_t(height - 1 - row) * stride, std::size_t(stride));
    // The height is stored at offset 22, low byte first: 7 becomes -7 and is written as F9 FF FF
    // FF.
    const std::int32_t negative = -height;
    for (int i = 0; i < 4; ++i)
        flipped[22 + std::size_t(i)] = char((std::uint32_t(negative) >> (8 * i)) & 0xFF);
    return flipped;
}

// The same file with a longer info header of the given size: the pixels move along by as much.
std::string withInfoHeaderSize(const std::string& bytes, std::uint32_t size)
{
    // The size must be at least 40, as the unsigned subtraction below would wrap; 108 inserts 68
    // zero bytes.
    std::string longer = bytes;
    longer.insert(54, std::string(size - 40, '\0'));
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            longer[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    // Total size, pixel offset and header size must agree with the inserted bytes, so they are
    // written after the insertion.
    put(2, std::uint32_t(longer.size()));
    put(10, 14 + size);
    put(14, size);
    return longer;
}

} // namespace

TEST(PlainBitmap, SamePixelsAsQtsReader)
{
    QFile shipped(qEnvironmentVariable("KORDINEL_SOURCE_DIR") + "/data/Data/graph.bmp");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    struct Case {
        std::string name, bytes;
    };
    std::vector<Case> cases = {{"the shipped picture", shipped.readAll().toStdString()}};
    // The widths vary the row padding: 1, 5 and 33 need one byte, 3 needs three and 280 needs
    // none.
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7), QSize(33, 1), QSize(280, 100)})
        cases.push_back({std::to_string(size.width()) + "x" + std::to_string(size.height()),
                         bmpBytes(noise(size.width(), size.height()))});
    cases.push_back({"top down", topDown(bmpBytes(noise(5, 7)), 5, 7)});
    for (const std::uint32_t size : {108u, 124u})
        cases.push_back(
            {"an info header of " + std::to_string(size) + " bytes", withInfoHeaderSize(bmpBytes(noise(3, 2)), size)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> plain = decodePlainBitmap(c.bytes);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->format(), QImage::Format_RGB32);
        EXPECT_EQ(*plain, qtDecoded(c.bytes));
    }
}

TEST(PlainBitmap, OtherFilesAreLeftToQt)
{
    const std::string plain = bmpBytes(noise(4, 4));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    indexed.fill(1);
    struct Case {
        std::string name, bytes;
        bool readByQt;
    };
    const Case cases[] = {
        {"eight bits with a palette", bmpBytes(indexed), true},
        {"cut short", plain.substr(0, plain.size() - 1), true},
        {"no header", "BM", false},
        {"not a bitmap", std::string(100, 'x'), false},
        {"zero width", std::string(plain).replace(18, 4, std::string(4, '\0')), false},
        {"an info header of a size Qt refuses", withInfoHeaderSize(plain, 42), false},
        {"an info header of version 2", withInfoHeaderSize(plain, 52), false},
        {"an info header of version 3", withInfoHeaderSize(plain, 56), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodePlainBitmap(c.bytes));
        EXPECT_EQ(!qtDecoded(c.bytes).isNull(), c.readByQt);
    }
}
