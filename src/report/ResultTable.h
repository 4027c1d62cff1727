#pragma once

#include "PictureGeometry.h"
#include "ReportIndicators.h"

#include <QImage>

// The rows and columns of the result table for a picture of a given size.
class TableGeometry : public PictureGeometry {
public:
    using PictureGeometry::PictureGeometry;

    static constexpr int RowCount = 22; // the header row 0 and the indicator rows 1 to 21
    int rowTop(int i) const; // i = 0 to 22; RowTop(22) is the bottom edge
    static constexpr int FirstColumnLine = 24;
    int secondColumnLine() const { return W - 32; }
};

// The table's size in the window and in the tool's pictures.
inline constexpr QSize TableSize(399, 424);

// The table of numbers, titles and percentages, marked rows in red, drawn afresh into a picture
// of the given size (at a whole-number scale for a denser screen, see Canvas).
QImage DrawTable(QSize size, const ReportIndicators& indicators, int scale = 1);
