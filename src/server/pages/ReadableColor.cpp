/*
 * Measures the contrast of two colours and darkens a text colour until it can be read on its
 * background, trying the shades from the lightest down.
 */
#include "ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ChannelMax = 255;

double linear(std::uint32_t channel)
{
    const double c = channel / double(ChannelMax);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb)
{
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

std::uint32_t scaled(std::uint32_t rgb, int factor)
{
    const auto channel = [&](int shift) {
        // Factor 255 keeps a channel as it is; at 128 a channel of 200 becomes 100.
        return std::uint32_t(std::lround(((rgb >> shift) & 0xFF) * factor / double(ChannelMax))) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

double contrastRatio(std::uint32_t first, std::uint32_t second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Sorting the two makes the order of the arguments irrelevant: black and white give 1.05 /
    // 0.05 = 21 either way.
    const double dark = std::min(a, b);
    const double light = std::max(a, b);
    return (light + 0.05) / (dark + 0.05);
}

std::uint32_t readableOn(std::uint32_t color, std::uint32_t background)
{
    // Black reaches the ratio on the page's white, so the loop always finds one there.
    for (int factor = ChannelMax; factor > 0; --factor) {
        // The first factor is 255, so a colour that is already readable comes back unchanged.
        const std::uint32_t candidate = scaled(color, factor);
        if (contrastRatio(candidate, background) >= MinTextContrast)
            return candidate;
    }
    // On a dark background darkening may never reach the ratio; the answer is then black, whatever
    // its contrast.
    return 0;
}
