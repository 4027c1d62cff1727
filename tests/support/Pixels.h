#pragma once

// Pixel helpers for tests of pictures and controls (header-only: only Qt tests include it).

#include "Colors.h"

#include <QImage>
#include <map>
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
