#include "TPanel.h"

#include "DeviceScale.h"
#include "GraphicControls.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

TPanel::TPanel(QWidget* parent, TColor color)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

TPanel::~TPanel() = default;

QImage TPanel::renderImage(int scale) const { return renderImage(rect(), scale); }

// Every component draws inside its bounds, so those that lie outside the area are left out.
QImage TPanel::renderImage(QRect area, int scale) const { return renderImage(area, area, scale); }

QImage TPanel::renderImage(QRect area, QRect near, int scale) const
{
    Canvas canvas(area, scale, m_color);
    canvas.setBrushColor(m_color);
    for (const auto& control : m_controls)
        if (control->Visible() && control->boundsRect().intersects(area & near))
            control->Paint(canvas);
    return canvas.image();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The painter is clipped to the event's region already; a clip set again would only cost.
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    const int scale = drawingScale(ratio);
    if (ratio != scale) {
        // Scaled smoothly to a fractional ratio, a device pixel blends the picture's pixels on
        // both sides of it; a picture of a part alone would blend its edges with nothing, and Qt's
        // own scaling gives a pixel a shade that depends on where the clip starts. So the whole
        // panel, with the components near the region drawn, is scaled to the device's pixels here
        // and copied pixel for pixel, and the clip keeps the region: every repaint shows what a
        // fresh paint shows.
        const QRect near = event->region().boundingRect().adjusted(-FractionalMargin, -FractionalMargin,
                                                                   FractionalMargin, FractionalMargin);
        const QSize device(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
        QImage picture =
            renderImage(rect(), near, scale).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), picture);
        return;
    }
    // Only the part that needs painting is drawn: a control's update repaints just its rectangle,
    // and what the panels on top cover is left out of the region.
    for (const QRect& part : event->region()) {
        const QRect area = part & rect();
        if (!area.isEmpty())
            putPicture(painter, area.topLeft(), renderImage(area, scale));
    }
}

void TPanel::updateArea(QRect area)
{
    // At a fractional ratio the smoothly scaled outline of a component reaches into the device
    // pixels just beyond its rectangle, which a repaint of the rectangle alone would leave as
    // they were.
    if (devicePixelRatioF() != drawingScale(devicePixelRatioF()))
        area.adjust(-FractionalMargin, -FractionalMargin, FractionalMargin, FractionalMargin);
    update(area);
}
