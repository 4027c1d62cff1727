/*
 * Builds the scroll bar's arrow pictures from four character grids, one grid per look. Each
 * character is looked up in a colour table, and each grid is read twice: downwards for the up
 * arrow and upwards for the down arrow. The order in which the pictures are added is their index,
 * which the scroll bar works out from the arrow's state.
 */
#include "SBarImgs.h"

#include "Palette.h"

#include <array>
#include <map>

namespace {

// Each grid row needs this many characters: picture reads 15 from it without looking for the
// string's end.
constexpr int PictureWidth = 15;
constexpr int PictureHeight = 11;
using Grid = std::array<const char*, PictureHeight>;

// The up arrows, one character per pixel; the down arrows are these turned upside down.
// clang-format off
constexpr std::array<Grid, 4> UpArrows{{
    {".......N.......",  // normal
     "......NNN......",
     ".....NNNNN.....",
     "....NNNLNNN....",
     "...NNNLLLNNN...",
     "..NNNLLLLLNNN..",
     ".NNNLLLLLLLNNN.",
     "NNNLLLLLLLLLNNN",
     "NNLLLLLLLLLLLNN",
     "NNNNNHHHHHNNNNN",
     "NNNNNDDDDDNNNNN"},
    {".......U.......",  // hot
     "......UUU......",
     ".....UUUUU.....",
     "....UUUGUUU....",
     "...UUUGGGUUU...",
     "..UUUGGGGGUUU..",
     ".UUUGGGGGGGUUU.",
     "UUUGGGGGGGGGUUU",
     "UUGGGGGGGGGGGUU",
     "UUUUULLLLLUUUUU",
     "UUUUUDDDDDUUUUU"},
    {".......N.......",  // pressed
     "......NNN......",
     ".....NNNNN.....",
     "....NNNBNNN....",
     "...NNNBBBNNN...",
     "..NNNBBBBBNNN..",
     ".NNNBBBBBBBNNN.",
     "NNNBBBBBBBBBNNN",
     "NNBBBBBBBBBBBNN",
     "NNNNNBBBBBNNNNN",
     "NNNNNDDDDDNNNNN"},
    {".......B.......",  // disabled
     "......BLB......",
     ".....BLLLB.....",
     "....BLLLLLB....",
     "...BLLLLLLLB...",
     "..BLLLLLLLLLB..",
     ".BLLLLLLLLLLLB.",
     "BLLLLLLLLLLLLLB",
     "BLLLLLLLLLLLLLB",
     "BLLLLLLLLLLLLLB",
     "BBBBLLLLLLLBBBB"},
}};
// clang-format on

const std::map<char, TColor> Key{
    {'N', clNavy},
    {'U', clBlue},
    {'L', ArrowFaceColor},
    {'G', ArrowHotFaceColor},
    {'B', clGray},
    {'D', ArrowStemShadowColor},
    {'H', ArrowStemColor},
};

enum class Direction { Up, Down };

QImage picture(const Grid& grid, Direction direction)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_ARGB32);
    for (int row = 0; row < PictureHeight; ++row) {
        // For the down arrow, row 0 comes from grid row 10, so the tip lands at the bottom; left
        // and right stay as they are.
        const char* line = grid[std::size_t(direction == Direction::Up ? row : PictureHeight - 1 - row)];
        for (int x = 0; x < PictureWidth; ++x) {
            const auto colour = Key.find(line[x]);
            // A character without an entry, such as '.', becomes 0, a fully transparent pixel that
            // TImageList::draw skips.
            image.setPixel(x, row, colour == Key.end() ? 0u : toQRgb(colour->second));
        }
    }
    return image;
}

} // namespace

TImageList createSBarImgs()
{
    TImageList list(PictureWidth, PictureHeight);
    // The direction has to be the outer loop: the pressed down arrow is looked for at 4 + 2 = 6.
    for (Direction direction : {Direction::Up, Direction::Down})
        for (const Grid& grid : UpArrows)
            list.add(picture(grid, direction));
    return list;
}
