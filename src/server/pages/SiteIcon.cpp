/*
 * Packs three square pictures into one ICO file in memory. The pictures are made first, because
 * the directory entries written before them must already state their sizes and offsets. Entries
 * and pictures follow the order of one array of sizes.
 */
#include "SiteIcon.h"

#include "PngBytes.h"
#include "ProgramIcon.h"
#include "ProgramIconArt.h"

#include <QImage>
#include <array>
#include <cstdint>

namespace {

// Appends the lowest `bytes` bytes, least significant first, whatever the machine's own byte
// order: 48 in 2 bytes gives 30 00 in hex.
void little(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string siteIcon()
{
    constexpr std::array<int, 3> sizes = {16, 32, 48};
    std::array<std::string, sizes.size()> pictures;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        pictures[i] = pngBytes(sizes[i] == 32 ? programIcon() : programIconArt(sizes[i]));
    // The directory (reserved, type 1: icon, count), an entry of 16 bytes for each picture, then
    // the pictures.
    constexpr std::uint32_t directory = 6, entry = 16;
    std::string ico;
    little(ico, 0, 2);
    little(ico, 1, 2);
    little(ico, sizes.size(), 2);
    // Offsets count from the start of the file: the first picture begins at 6 + 16 * 3 = 54, the
    // next where it ends.
    std::uint32_t offset = directory + entry * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        little(ico, std::uint32_t(sizes[i]), 1); // width
        little(ico, std::uint32_t(sizes[i]), 1); // height
        little(ico, 0, 1); // no palette
        little(ico, 0, 1);
        little(ico, 1, 2); // planes
        little(ico, 32, 2); // bits a pixel
        little(ico, std::uint32_t(pictures[i].size()), 4);
        little(ico, offset, 4);
        offset += std::uint32_t(pictures[i].size());
    }
    for (const std::string& picture : pictures)
        ico += picture;
    return ico;
}
