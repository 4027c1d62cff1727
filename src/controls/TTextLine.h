#pragma once

#include "Colors.h"
#include "StaticAllocator.h"
#include "TextLinePool.h"

#include <QImage>
#include <memory>
#include <string>
#include <string_view>

enum class TLineAlign { Left, Center, Justify };

// A line's text, kept in the line pool with the line: the texts of a long help's lines then come
// from a few huge pages instead of one trip each through the general allocator.
using LineText = std::basic_string<char, std::char_traits<char>, StaticAllocator<char, TextLinePool>>;

inline bool operator==(const LineText& text, std::string_view other) { return std::string_view(text) == other; }

// One laid-out line of the viewer: words of one font, or a picture, at a fixed place in the text.
class TTextLine {
public:
    LineText Text; // Windows-1251 words separated by single spaces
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
