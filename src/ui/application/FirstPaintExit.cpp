#include "FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaintExit::FirstPaintExit(QWidget& window)
    : QObject(&window)
    , m_window(&window)
{
    qApp->installEventFilter(this);
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_done) {
        // What the program would do next (such as asking about a kept test) is not start-up:
        // calls and timers queued behind the first paint are dropped.
        return event->type() == QEvent::MetaCall || event->type() == QEvent::Timer;
    }
    if (watched == m_window && event->type() == QEvent::Paint) {
        // The children are painted and the picture reaches the screen before the queue is read again.
        QTimer::singleShot(0, qApp, [this] {
            m_done = true;
            QCoreApplication::exit(0);
        });
    }
    return false;
}
