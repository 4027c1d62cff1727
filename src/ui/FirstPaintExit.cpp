#include "FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaintExit::FirstPaintExit(QWidget& window)
    : QObject(&window)
{
    window.installEventFilter(this);
}

bool FirstPaintExit::eventFilter(QObject*, QEvent* event)
{
    if (m_armed && event->type() == QEvent::Paint) {
        m_armed = false;
        // The children are painted and the picture reaches the screen before the queue is read again.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
}
