/*
 * Draws one indicator's distribution in layers, later shapes covering earlier ones: background,
 * grid, frame and scale, then the dots, then the quartile box with its whiskers and median.
 * Everything is placed through DistributionGeometry. With no values the empty scale is left and
 * the statistics are not read.
 */
#include "DistributionPicture.h"

#include "CanvasSurface.h"
#include "ResultGraph.h"

#include <cmath>

namespace {

constexpr int Dot = 3;
constexpr int DotStep = Dot + 1;

} // namespace

// In a picture 240 wide w is 216, so 25 falls on column 66 and 100 on column 228.
int DistributionGeometry::valueToX(double v) const { return 12 + int(std::trunc(w * v / 100)); }

void paintDistribution(GraphSurface& surface, const DistributionGeometry& g, std::span<const std::int32_t> sorted,
                       const IndicatorStatistics& statistics)
{
    const int l = 12, t = 4, r = 12 + g.w, b = 4 + g.h;
    surface.fill(0, 0, g.W, g.H, clSilver);
    surface.fill(l, t, r, b, clWhite);
    for (const int v : {25, 50, 75})
        surface.line(g.valueToX(v), t, g.valueToX(v), b, clSilver);
    // The frame leaves out its right and bottom bounds, so the added 1 puts the outline on column
    // r, where 100 falls, and on row b.
    surface.frame(l, t, r + 1, b + 1, clBlack);
    for (const int v : {0, 25, 50, 75, 100})
        surface.line(g.valueToX(v), b, g.valueToX(v), b + 4, clBlack);
    for (const int v : {0, 50, 100}) {
        const std::string s = std::to_string(v);
        surface.text(g.valueToX(v) - surface.textWidth(s) / 2, b + 8, s, clSilver);
    }
    if (sorted.empty())
        return;

    // A stack taller than the plot keeps its highest dot at the top.
    const int highest = t + 2;
    int stacked = 0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        // Equal values must be neighbours for this count, hence the ascending order.
        stacked = k > 0 && sorted[k] == sorted[k - 1] ? stacked + 1 : 0;
        const int x = g.valueToX(sorted[k]);
        // At height 72 the first dot's top row is 35, the next 31; from the ninth on, dots share
        // row 6.
        const int y = std::max(highest, g.dotsBottom() - Dot + 1 - stacked * DotStep);
        surface.fill(x - Dot / 2, y, x - Dot / 2 + Dot, y + Dot, GraphLineColor);
    }

    const int middle = (g.boxTop() + g.boxBottom()) / 2;
    const int low = g.valueToX(statistics.LowerQuartile), high = g.valueToX(statistics.UpperQuartile);
    surface.line(g.valueToX(statistics.Minimum), middle, low, middle, clBlack);
    // A line's end pixel is not drawn; the added 1 makes the whisker reach the maximum's column.
    surface.line(high, middle, g.valueToX(statistics.Maximum) + 1, middle, clBlack);
    surface.line(g.valueToX(statistics.Minimum), g.boxTop() + 2, g.valueToX(statistics.Minimum), g.boxBottom() - 1,
                 clBlack);
    surface.line(g.valueToX(statistics.Maximum), g.boxTop() + 2, g.valueToX(statistics.Maximum), g.boxBottom() - 1,
                 clBlack);
    surface.frame(low, g.boxTop(), high + 1, g.boxBottom() + 1, clBlack);
    const int median = g.valueToX(statistics.Median);
    surface.fill(median, g.boxTop() + 1, median + 1, g.boxBottom(), GraphLineColor);
}

QImage drawDistribution(QSize size, std::span<const std::int32_t> sorted, const IndicatorStatistics& statistics,
                        int scale)
{
    Canvas canvas(size.width(), size.height(), scale);
    CanvasSurface surface(canvas);
    // The geometry uses the unscaled size; only the canvas is given the scale.
    paintDistribution(surface, DistributionGeometry(size), sorted, statistics);
    return canvas.image();
}
