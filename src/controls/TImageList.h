#pragma once

#include <QImage>
#include <vector>

class Canvas;

// Pictures of one size, each with a transparency mask, drawn by index.
class TImageList {
public:
    TImageList(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_pictures.size()); }

    // A picture of the list's size; pixels with an alpha below 255 are transparent.
    void add(const QImage& picture);
    const QImage& picture(int index) const { return m_pictures.at(std::size_t(index)); }
    // Draws the opaque pixels of a picture with its top-left corner at (x, y).
    void draw(Canvas& canvas, int x, int y, int index) const;

private:
    int m_width;
    int m_height;
    std::vector<QImage> m_pictures;
};
