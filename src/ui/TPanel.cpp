/*
 * A panel that paints its own light controls into one picture and then puts that picture on the
 * screen.
 */
#include "TPanel.h"

#include "DeviceScale.h"
#include "GraphicControls.h"

#include <QPaintEvent>
#include <QPainter>

TPanel::TPanel(QWidget* parent, TColor color)
    : QWidget(parent)
    , m_color(color)
{
    // Qt no longer clears the background, so Render has to fill the whole area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

TPanel::~TPanel() = default;

QImage TPanel::Render(int scale) const
{
    Canvas canvas(width(), height(), scale);
    canvas.setBrushColor(m_color);
    canvas.fillRect(0, 0, width(), height());
    // Later controls are painted over earlier ones.
    for (const auto& control : m_controls)
        if (control->Visible())
            control->Paint(canvas);
    return canvas.image();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PutPicture(painter, {0, 0}, Render(DrawingScale(devicePixelRatioF())));
}
