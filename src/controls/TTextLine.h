#pragma once

#include "Colors.h"

#include <QImage>
#include <memory>
#include <string>

enum class TLineAlign { Left, Center, Justify };

// One laid-out line of the viewer: words of one font, or a picture, at a fixed place in the text.
class TTextLine {
public:
    std::string Text; // Windows-1251 words separated by single spaces
    std::unique_ptr<QImage> Bitmap;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    TColor FontColor = 0;
    int FontSize = 10; // points
    bool Bold = false;
    TLineAlign Align = TLineAlign::Left;

    static void* operator new(std::size_t size);
    static void operator delete(void* line, std::size_t size) noexcept;
};
