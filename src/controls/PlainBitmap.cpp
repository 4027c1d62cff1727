#include "PlainBitmap.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t u16(std::string_view bytes, std::size_t at)
{
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

constexpr std::int64_t MaxSide = 32767;

// The Windows info headers that Qt's reader (6.4) takes too: version 1, 4 and 5. Any other size
// is left to Qt, which refuses the two short versions 2 and 3 (52 and 56 bytes) as well.
bool knownInfoHeader(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

} // namespace

std::optional<QImage> decodePlainBitmap(std::string_view bytes)
{
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t offset = u32(bytes, 10);
    const std::uint32_t headerSize = u32(bytes, 14);
    const auto width = std::int64_t(std::int32_t(u32(bytes, 18)));
    const auto height = std::int64_t(std::int32_t(u32(bytes, 22)));
    if (!knownInfoHeader(headerSize) || u16(bytes, 26) != 1 || u16(bytes, 28) != 24 || u32(bytes, 30) != 0)
        return std::nullopt;
    const std::int64_t rows = std::llabs(height);
    if (width <= 0 || width > MaxSide || rows == 0 || rows > MaxSide || offset < 14 + headerSize)
        return std::nullopt;
    const std::int64_t stride = (width * 24 + 31) / 32 * 4;
    if (std::int64_t(offset) + stride * rows > std::int64_t(bytes.size()))
        return std::nullopt;
    QImage image(int(width), int(rows), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    for (std::int64_t row = 0; row < rows; ++row) {
        // Rows are stored from the bottom up unless the height is negative.
        const std::int64_t y = height > 0 ? rows - 1 - row : row;
        const auto* source = reinterpret_cast<const unsigned char*>(bytes.data() + offset + row * stride);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x, source += 3)
            target[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}
