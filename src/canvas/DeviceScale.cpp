#include "DeviceScale.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

int drawingScale(double devicePixelRatio)
{
    // Ratios a rounding error away from a whole number count as that number.
    return std::max(int(std::ceil(devicePixelRatio - 1e-6)), 1);
}

void putPicture(QPainter& painter, QPoint at, const QImage& picture)
{
    const bool exact = painter.device() && painter.device()->devicePixelRatio() == picture.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    if (!exact) {
        painter.drawImage(at, picture);
        return;
    }
    // Through a clip of several rectangles Qt copies a picture of many rows with helper threads,
    // and waking them costs more than the copy; bands of at most 48 rows go in the calling thread.
    const int scale = std::max(int(picture.devicePixelRatio()), 1);
    const int bandRows = scale * std::max(48 / scale, 1);
    for (int top = 0; top < picture.height(); top += bandRows) {
        const QRect band(0, top, picture.width(), std::min(bandRows, picture.height() - top));
        painter.drawImage(at + QPoint(0, top / scale), picture, band);
    }
}
