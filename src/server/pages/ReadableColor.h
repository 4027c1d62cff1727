#pragma once

#include <cstdint>

// Text colours of the help file made readable on a web page: a colour whose contrast against the
// page's background is below what the web's accessibility rules ask for normal text is darkened
// (all three channels scaled alike, so the hue stays) just enough to reach it. Colours are
// 0xRRGGBB.
constexpr std::uint32_t WebPageBackground = 0xFFFFFF;
constexpr double MinTextContrast = 4.5;

double contrastRatio(std::uint32_t first, std::uint32_t second);
std::uint32_t readableOn(std::uint32_t color, std::uint32_t background);
