/*
 * Draws the program's 32 by 32 icon from a picture kept as text, one letter for each pixel.
 * ProgramIcon walks the rows and ProgramIconColour turns each letter into a colour, so the drawing
 * can be changed by editing the strings alone. Each string has to keep its 32 characters, since
 * the loops do not check lengths.
 */
#include "ProgramIcon.h"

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

QRgb ProgramIconColour(char key)
{
    switch (key) {
    case 'N': return qRgb(0, 0, 128);
    case 'B': return qRgb(0, 0, 255);
    case 'W': return qRgb(255, 255, 255);
    case 'R': return qRgb(255, 0, 0);
    case 'D': return qRgb(128, 0, 0);
    // The dot, like any letter without a colour of its own, gives a fully transparent pixel.
    default: return qRgba(0, 0, 0, 0);
    }
}

QImage ProgramIcon()
{
    // The format needs an alpha channel for the transparent corners. The pixels start
    // uninitialised, and the loops set every one of them.
    QImage icon(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon.setPixel(x, y, ProgramIconColour(Rows[std::size_t(y)][x]));
    return icon;
}
