#pragma once

#include "Colors.h"

#include <string>

// What the result graph is drawn on: the operations of its drawing in the picture's pixel
// coordinates, each with the platform's canvas rules. The bitmap follows them pixel for pixel;
// the PDF page draws the same shapes as vector paths.
class GraphSurface {
public:
    virtual ~GraphSurface() = default;

    // All pixels with l <= x < r and t <= y < b.
    virtual void fill(int l, int t, int r, int b, TColor color) = 0;
    // A 1-pixel outline on columns l and r - 1 and rows t and b - 1.
    virtual void frame(int l, int t, int r, int b, TColor color) = 0;
    // A 1-pixel line from (x1, y1) towards (x2, y2): the start pixel drawn, the end pixel not.
    virtual void line(int x1, int y1, int x2, int y2, TColor color) = 0;
    // An anti-aliased segment between the centres of two pixels.
    virtual void smoothLine(int x1, int y1, int x2, int y2, TColor color, double width) = 0;
    // A label in the new canvas's font and colour, its cell's top-left at (x, y), on an opaque box.
    virtual void text(int x, int y, const std::string& text, TColor box) = 0;
    virtual int textWidth(const std::string& text) const = 0;
    virtual int textHeight(const std::string& text) const = 0;
};
