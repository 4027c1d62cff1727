#include "WindowGrabber.h"

#include <QDir>
#include <QKeyEvent>
#include <QSaveFile>
#include <QWidget>

WindowGrabber::WindowGrabber(QWidget& window, QString folder)
    : QObject(&window)
    , m_window(window)
    , m_folder(std::move(folder))
{
}

bool WindowGrabber::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F12)
        return false;
    if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
        return true;
    // Written under a temporary name and renamed, so a reader never sees half a file.
    QSaveFile file(QDir(m_folder).filePath(QString::number(++m_count) + QStringLiteral(".png")));
    if (file.open(QIODevice::WriteOnly) && m_window.grab().toImage().save(&file, "PNG"))
        file.commit();
    return true;
}
