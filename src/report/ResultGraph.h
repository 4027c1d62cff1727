#pragma once

#include "GraphSurface.h"
#include "PictureGeometry.h"
#include "ReportIndicators.h"

#include <QImage>

// Where the result graph puts an indicator number and a percentage, for a picture of a given size.
class GraphGeometry : public PictureGeometry {
public:
    explicit GraphGeometry(QSize size)
        : PictureGeometry(size)
        , w(W - 48)
        , h(H - 48)
    {
    }

    int IndexToX(int j) const;
    int ValueToY(int v) const;

    const int w, h; // the plot area's width and height; its top-left corner is at (32, 16)
};

// The data line's pen.
inline constexpr TColor GraphLineColor = rgbColor(200, 0, 0);
inline constexpr double GraphLineWidth = 2.0;

// The line chart of the 21 percentages on a surface of the geometry's size.
void paintGraph(GraphSurface& surface, const GraphGeometry& g, const ReportIndicators& indicators);

// The graph's size in the window and in every report.
inline constexpr QSize GraphSize(465, 329);

// The graph drawn afresh into a picture of the given size (at a whole-number scale for a denser
// screen, see Canvas).
QImage DrawGraph(QSize size, const ReportIndicators& indicators, int scale = 1);
