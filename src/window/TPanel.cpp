#include "TPanel.h"

#include "DeviceScale.h"
#include "GraphicControls.h"

#include <QPaintEvent>
#include <QPainter>

TPanel::TPanel(QWidget* parent, TColor color)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

TPanel::~TPanel() = default;

QImage TPanel::Render(int scale) const { return Render(rect(), scale); }

// Every component draws inside its bounds, so those that lie outside the area are left out.
QImage TPanel::Render(QRect area, int scale) const
{
    Canvas canvas(area, scale, m_color);
    canvas.setBrushColor(m_color);
    for (const auto& control : m_controls)
        if (control->Visible() && control->BoundsRect().intersects(area))
            control->Paint(canvas);
    return canvas.image();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The painter is clipped to the event's region already; a clip set again would only cost.
    QPainter painter(this);
    // Only the part that needs painting is drawn: a control's update repaints just its rectangle,
    // and what the panels on top cover is left out of the region.
    const int scale = DrawingScale(devicePixelRatioF());
    for (const QRect& part : event->region()) {
        const QRect area = part & rect();
        if (!area.isEmpty())
            PutPicture(painter, area.topLeft(), Render(area, scale));
    }
}
