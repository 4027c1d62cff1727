/*
 * Builds the small raster icon from a grid of characters. programIcon walks the output picture,
 * finds the grid character that each pixel falls in and turns it into a colour through
 * programIconColour. The drawn icon in ProgramIconArt.cpp takes its colours from the same
 * function, so changing a key's colour here changes both.
 */
#include "ProgramIcon.h"

#include "Colors.h"

#include <array>

namespace {

// One character per pixel, row 0 at the top. Key: . transparent; N navy; B blue; W white;
// R red; D dark red.
// clang-format off
constexpr std::array<const char*, 32> Rows = {
    "................................",
    "...NNNNNNNNNNNNNNNNNNNNNNNNNN...",
    "...NNNNBBBWWWWWWWWWWWWBBBNNNN...",
    "...NNNNBBBWWWWDDDDWWWWBBBNNNN...",
    "...NNNNBBBWWWWDRRDWWWWBBBNNNN...",
    "...NNNNBBBWWWWDRRDWWWWBBBNNNN...",
    "...NNNNBBBWWWWDRRDWWWWBBBNNNN...",
    "...NNNNBBBDDDWDRRDWDDDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDWDRRDWDRDBBBNNNN...",
    "...NNNNBBBDRDDDRRDDDRDBBBNNNN...",
    "...NNNNBBBDRRRRRRRRRRDBBBNNNN...",
    "...NNNNBBBDRRRRRRRRRRDBBBNNNN...",
    "....NNNBBBDDDDDRRDDDDDBBBNNN....",
    "....NNNBBBWWWWDRRDWWWWBBBNNN....",
    ".....NNBBBWWWWDRRDWWWWBBBNN.....",
    ".....NNBBBWWWDDRRDDWWWBBBNN.....",
    "......NNBBWWWDRRRRDWWWBBNN......",
    ".......NNBWWWDDDDDDWWWBNN.......",
    "........NNWWWWWWWWWWWWNN........",
    ".........NNWWWWWWWWWWNN.........",
    "..........NNWWWWWWWWNN..........",
    "...........NNWWWWWWNN...........",
    "............NNWWWWNN............",
    ".............NNNNNN.............",
    "...............NN...............",
    "................................",
};
// clang-format on

} // namespace

QRgb programIconColour(char key)
{
    switch (key) {
    case 'N': return toQRgb(clNavy);
    case 'B': return toQRgb(clBlue);
    case 'W': return toQRgb(clWhite);
    case 'R': return toQRgb(clRed);
    case 'D': return toQRgb(clMaroon);
    // The dot lands here, as does any key not listed above: alpha 0 makes the pixel fully
    // transparent.
    default: return qRgba(0, 0, 0, 0);
    }
}

QImage programIcon(int scale)
{
    QImage icon(32 * scale, 32 * scale, QImage::Format_ARGB32);
    // Integer division maps a block of pixels to one character: at scale 3 the picture is 96
    // pixels wide, and x from 3 to 5 reads column 1.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            icon.setPixel(x, y, programIconColour(Rows[std::size_t(y / scale)][x / scale]));
    // Qt then lays the picture out as 32 x 32 units at any scale.
    icon.setDevicePixelRatio(scale);
    return icon;
}
