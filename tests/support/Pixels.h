#pragma once

// Pixel helpers for tests of pictures and controls (header-only: only Qt tests include it).

#include "Colors.h"

#include <QImage>
#include <QRect>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The pixels of a region as rows of characters, one character per pixel, by a legend of
// colours; a colour missing from the legend shows as '?'.
inline std::vector<std::string> asciiPicture(const QImage& image, int left, int top, int width, int height,
                                             const std::map<TColor, char>& legend)
{
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const auto found = legend.find(fromQRgb(image.pixel(x, y)));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

inline TColor pixelAt(const QImage& image, int x, int y) { return fromQRgb(image.pixel(x, y)); }

// Every pixel of the rectangle l <= x < r, t <= y < b has the colour.
inline bool allPixels(const QImage& image, int l, int t, int r, int b, TColor color)
{
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (pixelAt(image, x, y) != color)
                return false;
    return true;
}

// Number of pixels of the rectangle l <= x < r, t <= y < b with the colour.
inline int countPixels(const QImage& image, int l, int t, int r, int b, TColor color)
{
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            n += pixelAt(image, x, y) == color;
    return n;
}

// The first pixel (in the small picture's coordinates) whose k x k block of the large picture is
// not all of its colour, leaving out the pixels inside any of the excluded rectangles; none when
// the large picture is the small one enlarged in blocks.
inline std::optional<QPoint> firstBlockMismatch(const QImage& large, const QImage& small, int k,
                                                const std::vector<QRect>& excluded = {})
{
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            bool skip = false;
            for (const QRect& rect : excluded)
                skip = skip || rect.contains(x, y);
            if (skip)
                continue;
            const QRgb expected = small.pixel(x, y);
            for (int by = 0; by < k; ++by)
                for (int bx = 0; bx < k; ++bx)
                    if (large.pixel(x * k + bx, y * k + by) != expected)
                        return QPoint(x, y);
        }
    return std::nullopt;
}

// Number of k x k blocks of the rectangle (in block coordinates) whose pixels are not all alike.
inline int unevenBlocks(const QImage& large, int k, QRect blocks)
{
    int n = 0;
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x) {
            const QRgb first = large.pixel(x * k, y * k);
            bool uneven = false;
            for (int by = 0; by < k; ++by)
                for (int bx = 0; bx < k; ++bx)
                    uneven = uneven || large.pixel(x * k + bx, y * k + by) != first;
            n += uneven;
        }
    return n;
}
