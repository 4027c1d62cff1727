#include "TCustomControl.h"

#include "AssignIfDifferent.h"
#include "Canvas.h"
#include "DeviceScale.h"
#include <QEnterEvent>
#include <QMouseEvent>

#include <QPainter>
#include <QPointer>

TCustomControl::TCustomControl(QWidget* owner)
    : QWidget(owner)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void TCustomControl::Paint() { repaint(); }

QImage TCustomControl::picture(int scale) const
{
    const QSize minimum = minimumControlSize();
    if (width() < minimum.width() || height() < minimum.height())
        return {};
    Canvas canvas(width(), height(), scale, background());
    canvas.setFont(font());
    canvas.setBrushColor(background());
    draw(canvas);
    return canvas.image();
}

void TCustomControl::paintEvent(QPaintEvent*)
{
    const QImage image = picture(drawingScale(devicePixelRatioF()));
    if (image.isNull())
        return;
    QPainter painter(this);
    putPicture(painter, {0, 0}, image);
}

// A control of its minimum size or larger covers every pixel of its rectangle, so what lies
// beneath need not be painted first; a smaller one draws nothing and shows what lies beneath.
void TCustomControl::resizeEvent(QResizeEvent* event)
{
    const QSize minimum = minimumControlSize();
    setAttribute(Qt::WA_OpaquePaintEvent, width() >= minimum.width() && height() >= minimum.height());
    QWidget::resizeEvent(event);
}

// Qt holds back enter and leave while a button is down and sends them after the release; the
// controls need them as the pointer crosses the border, so moves decide them too, and the late
// notifications that repeat what the moves already told are dropped.
void TCustomControl::pointerCrossed(bool inside)
{
    if (!assignIfDifferent(m_pointerInside, inside))
        return;
    if (inside)
        mouseEnter();
    else
        mouseLeave();
}

void TCustomControl::enterEvent(QEnterEvent*) { pointerCrossed(true); }

void TCustomControl::leaveEvent(QEvent*) { pointerCrossed(false); }

void TCustomControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    mouseDown(event->button(), pos.x(), pos.y());
}

// The second press of a double click is a press like any other, except that its release
// completes no click.
void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_clickArmed = false;
    mouseDown(event->button(), pos.x(), pos.y());
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPointer<TCustomControl> alive(this);
    pointerCrossed(rect().contains(pos));
    if (alive)
        mouseMove(pos.x(), pos.y());
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool clicked = event->button() == Qt::LeftButton && m_clickArmed && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        m_clickArmed = false;
    if (clicked) {
        const QPointer<TCustomControl> alive(this);
        click();
        if (!alive)
            return;
    }
    mouseUp(event->button(), pos.x(), pos.y());
}
