#pragma once

#include "ReportIndicators.h"

#include <QImage>
#include <QSize>

// Where the result graph puts an indicator number and a percentage, for a picture of a given size.
class GraphGeometry {
public:
    explicit GraphGeometry(QSize size)
        : W(size.width())
        , H(size.height())
        , w(W - 48)
        , h(H - 48)
    {
    }

    int IndexToX(int j) const;
    int ValueToY(int v) const;

    const int W, H;
    const int w, h; // the plot area's width and height; its top-left corner is at (32, 16)
};

// The line chart of the 21 percentages, drawn afresh into a picture of the given size.
QImage DrawGraph(QSize size, const ReportIndicators& indicators);
