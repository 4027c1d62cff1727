#include "DeviceScale.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

int DrawingScale(double devicePixelRatio)
{
    // Ratios a rounding error away from a whole number count as that number.
    return std::max(int(std::ceil(devicePixelRatio - 1e-6)), 1);
}

void PutPicture(QPainter& painter, QPoint at, const QImage& picture)
{
    const bool exact = painter.device() && painter.device()->devicePixelRatio() == picture.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.drawImage(at, picture);
}
