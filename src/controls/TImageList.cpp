/*
 * Keeps pictures whose pixels are either opaque or absent: add clears every pixel that is not
 * fully opaque, and draw copies the others without blending.
 */
#include "TImageList.h"

#include "Canvas.h"

TImageList::TImageList(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

void TImageList::add(const QImage& picture)
{
    // Both this loop and draw read rows as QRgb, which needs this 32-bit format.
    QImage stored = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stored.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(stored.scanLine(y));
        for (int x = 0; x < stored.width(); ++x)
            if (qAlpha(row[x]) != 255)
                row[x] = 0;
    }
    m_pictures.push_back(stored);
}

void TImageList::draw(Canvas& canvas, int x, int y, int index) const
{
    // An index out of range throws here, from vector::at.
    const QImage& image = picture(index);
    for (int row = 0; row < image.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int column = 0; column < image.width(); ++column)
            if (qAlpha(pixels[column]) == 255)
                canvas.setPixel(x + column, y + row, fromQRgb(pixels[column]));
    }
}
