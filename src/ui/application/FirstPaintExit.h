#pragma once

#include <QObject>

class QWidget;

// For timing the start of a program: ends the application as soon as the window has been
// painted and shown for the first time.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_done = false;
};
