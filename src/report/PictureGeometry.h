#pragma once

#include <QSize>

// The width and height of a picture of the report, which its drawing and its geometry read.
class PictureGeometry {
public:
    explicit PictureGeometry(QSize size)
        : W(size.width())
        , H(size.height())
    {
    }

    const int W, H;
};
