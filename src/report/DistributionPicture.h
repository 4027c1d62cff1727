#pragma once

#include "GraphSurface.h"
#include "GroupStatistics.h"
#include "PictureGeometry.h"

#include <QImage>
#include <span>

// Where the distribution picture of one indicator in a group puts a percentage. The scale runs
// from 0 on the left to 100 on the right; each member is a dot above it (members of one value
// stacked upwards), and below the dots a box from the lower to the upper quartile with the median
// in red and whiskers out to the lowest and the highest value.
class DistributionGeometry : public PictureGeometry {
public:
    explicit DistributionGeometry(QSize size)
        : PictureGeometry(size)
        , w(W - 24)
        , h(H - 24)
    {
    }

    // Percentages may lie between whole ones (a quartile); the column is truncated.
    int valueToX(double v) const;

    const int w, h; // the plot area's width and height; its top-left corner is at (12, 4)
    // The rows of the box, and the row on which the lowest dot of a stack stands.
    int boxTop() const { return 4 + h - 12; }
    int boxBottom() const { return 4 + h - 3; }
    int dotsBottom() const { return boxTop() - 3; }
};

// The size of each indicator's picture on a group's page.
inline constexpr QSize DistributionSize(240, 72);

// One indicator's values (ascending) and their statistics.
void paintDistribution(GraphSurface& surface, const DistributionGeometry& g, std::span<const std::int32_t> sorted,
                       const IndicatorStatistics& statistics);

QImage drawDistribution(QSize size, std::span<const std::int32_t> sorted, const IndicatorStatistics& statistics,
                        int scale = 1);
