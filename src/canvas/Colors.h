/*
 * Packs colours into one integer, takes them apart again and converts them to and from Qt's forms.
 * The conversions go through the channel functions, so the byte order is set in one place.
 */
#pragma once

#include <QColor>
#include <cstdint>

// Colours are held as the Windows toolkit stores them: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0;
constexpr TColor clMaroon = 128;
constexpr TColor clNavy = 8388608;
constexpr TColor clGray = 8421504;
constexpr TColor clSilver = 12632256;
constexpr TColor clRed = 255;
constexpr TColor clBlue = 16711680;
constexpr TColor clWhite = 16777215;
constexpr TColor clWindowText = clBlack;

// Channels must lie in 0..255, as nothing is clamped and a larger value would spill into the next
// channel.
constexpr TColor rgbColor(int r, int g, int b) { return TColor(r) | TColor(g) << 8 | TColor(b) << 16; }
constexpr int redOf(TColor c) { return int(c & 0xFF); }
constexpr int greenOf(TColor c) { return int(c >> 8 & 0xFF); }
constexpr int blueOf(TColor c) { return int(c >> 16 & 0xFF); }

// The QImage pixel of a colour (format RGB32) and back.
constexpr std::uint32_t toQRgb(TColor c)
{
    // Red and blue swap places and the top byte is set to opaque: clRed, 0x000000FF, becomes
    // 0xFFFF0000.
    return 0xFF000000u | std::uint32_t(redOf(c)) << 16 | std::uint32_t(greenOf(c)) << 8 | std::uint32_t(blueOf(c));
}
constexpr TColor fromQRgb(std::uint32_t p) { return rgbColor(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)); }
inline QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
