#pragma once

#include "Colors.h"

#include <QImage>
#include <QSize>
#include <QWidget>

class Canvas;

// The Windows toolkit's custom-control base on a Qt widget. It gives the self-drawn controls what the
// Windows toolkit gave them: mouse enter and leave as the pointer crosses the border (also while
// a pressed control holds the mouse), a click raised on a left release over the control before
// the control's own mouse-up step, the second press of a double click as a press without a
// click, and one-operation painting of a picture that the control builds from its state.
class TCustomControl : public QWidget {
    Q_OBJECT
public:
    explicit TCustomControl(QWidget* owner = nullptr);

    // The whole control as it looks now: a fresh bitmap of its size in its font, filled with its
    // background and drawn by Draw at a whole-number scale (see Canvas); a null image below the
    // control's minimum size.
    QImage picture(int scale = 1) const;
    // Redraws at once, outside the normal paint cycle.
    void Paint();

protected:
    virtual QSize minimumControlSize() const = 0;
    virtual TColor background() const = 0;
    virtual void draw(Canvas& canvas) const = 0;

    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual void mouseDown(Qt::MouseButton Button, int X, int Y) { (void)Button, (void)X, (void)Y; }
    virtual void mouseMove(int X, int Y) { (void)X, (void)Y; }
    virtual void mouseUp(Qt::MouseButton Button, int X, int Y) { (void)Button, (void)X, (void)Y; }
    virtual void click() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pointerCrossed(bool inside);

    bool m_pointerInside = false;
    bool m_clickArmed = false;
};
