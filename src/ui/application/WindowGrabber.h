#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A debugging aid for tests that drive the program from outside: each press of F12 writes the
// window's own rendering to the next numbered PNG file (1.png, 2.png, ...) in a folder, so that
// it can be compared with what the screen shows.
class WindowGrabber : public QObject {
public:
    WindowGrabber(QWidget& window, QString folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QString m_folder;
    int m_count = 0;
};
