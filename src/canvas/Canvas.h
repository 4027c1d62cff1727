#pragma once

#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

// A bitmap with the Windows toolkit's canvas: aliased primitives that follow its pixel rules exactly,
// opaque or transparent text placed by its cell's top-left corner, and the one anti-aliased line
// that the result graph needs. Texts are Windows-1251 byte strings.
//
// A canvas can draw for a screen of higher density at a whole-number scale k: coordinates, sizes
// and pen widths stay those of the classic pixel grid, every pixel of that grid covers k x k
// pixels of the image, text is drawn by the font engine at the density of the image and the
// anti-aliased line is rasterised at it. The image carries k as its device pixel ratio.
class Canvas {
public:
    enum class BrushStyle { Solid, Clear };
    enum class PenStyle { Solid, Dot };
    enum class Resample { Blocks, Smooth };

    Canvas(int width, int height, int scale = 1, TColor background = clWhite);
    // A canvas whose image shows only the given part of the drawing; coordinates stay those of
    // the whole drawing.
    explicit Canvas(QRect area, int scale = 1, TColor background = clWhite);
    explicit Canvas(const QImage& image);

    // The size on the classic grid; the image is scale() times larger.
    int width() const { return m_width; }
    int height() const { return m_height; }
    int scale() const { return m_scale; }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

    // Brush: fills, frames and the box behind text.
    void setBrushColor(TColor color) { m_brushColor = color; }
    void setBrushStyle(BrushStyle style) { m_brushStyle = style; }

    // Pen: lines and the outlines of rectangles and polygons; width 1 or 2.
    void setPenColor(TColor color) { m_penColor = color; }
    void setPenWidth(int width) { m_penWidth = width; }
    void setPenStyle(PenStyle style) { m_penStyle = style; }

    // Font: face, size and weight in the QFont (see Fonts), colour here.
    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }
    void setFontColor(TColor color) { m_fontColor = color; }

    // All pixels with l <= x < r and t <= y < b, in the brush colour.
    void fillRect(int l, int t, int r, int b);
    // A 1-pixel outline on columns l and r - 1 and rows t and b - 1, in the brush colour.
    void frameRect(int l, int t, int r, int b);
    // Pen line from (x1, y1) towards (x2, y2): the start pixel is drawn, the end pixel is not.
    // A width-2 pen adds the neighbour before each pixel across the line's main direction.
    void line(int x1, int y1, int x2, int y2);
    // The Windows toolkit's Rectangle: filled with the brush (unless Clear), outlined with the pen on
    // columns l and r - 1 and rows t and b - 1; a width-2 pen on an edge at c covers c - 1 and c.
    void rectangle(int l, int t, int r, int b);
    // Closed polygon filled with the brush (unless Clear) and outlined with the pen through every vertex.
    void polygon(const std::vector<QPoint>& points);

    // Text with its cell's top-left corner at (x, y), on an opaque box of the brush colour unless
    // the brush is Clear.
    void textOut(int x, int y, std::string_view text);
    int textWidth(const std::string& text) const;
    int textHeight(const std::string& text) const;

    enum class TextAlign { Left, Center };
    enum class TextWrap { None, WordWrap };
    // Text laid out in a rectangle the way labels draw their captions; clipped to the rectangle.
    void textRect(int l, int t, int r, int b, const std::string& text, TextAlign align, TextWrap wrap);

    // Anti-aliased line between pixel centres, flat ends, in an opaque colour.
    void antialiasedLine(int x1, int y1, int x2, int y2, TColor color, double width);

    // A picture with its top-left at (x, y): opaque, or blended by its alpha channel. A picture
    // made for another density than the canvas's is brought to its size on the classic grid,
    // pixel art in whole blocks, photographs smoothly.
    void draw(int x, int y, const QImage& picture, Resample resample = Resample::Blocks);

    // The pixel of the classic grid (the top-left one of its block).
    TColor pixel(int x, int y) const
    {
        return fromQRgb(m_image.pixel((x - m_origin.x()) * m_scale, (y - m_origin.y()) * m_scale));
    }
    void setPixel(int x, int y, TColor color);

private:
    void plot(int x, int y, TColor color);
    void penSegment(int x1, int y1, int x2, int y2, bool includeEnd);
    // In the image's own pixels.
    void antialiasedSegment(double x1, double y1, double x2, double y2, TColor color, double width);

    QPoint m_origin;
    int m_width;
    int m_height;
    int m_scale;
    QImage m_image;
    TColor m_brushColor = clWhite;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    TColor m_penColor = clBlack;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    int m_dotPhase = 0;
    QFont m_font;
    TColor m_fontColor = clWindowText;
};
