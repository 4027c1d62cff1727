#pragma once

// Helpers for the tests of the self-drawn controls: a shown window that hosts a control and
// sends it real mouse input through the window, a paint counter, and the looks written as PNGs.

#include "PaintCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

// A top-level window with the control at (Offset, Offset). Positions are the control's own.
class ControlHost {
public:
    static constexpr int Offset = 10;

    explicit ControlHost(QWidget& control, QSize size = {400, 400})
    {
        m_window.resize(size);
        control.setParent(&m_window);
        control.move(Offset, Offset);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // The pointer starts outside every control.
        QTest::mouseMove(handle(), corner());
    }

    // Buttons left down would still be down for the next window.
    ~ControlHost()
    {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & button)
                QTest::mouseRelease(handle(), button, {}, corner());
        QTest::mouseMove(handle(), corner() - QPoint(1, 1));
    }

    QWidget& window() { return m_window; }
    QWindow* handle() { return m_window.windowHandle(); }

    void move(int x, int y) { QTest::mouseMove(handle(), at(x, y)); }
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(handle(), button, {}, at(x, y));
    }
    void release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(handle(), button, {}, at(x, y));
    }
    void click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        move(x, y);
        press(x, y, button);
        release(x, y, button);
    }
    // Press, release, double-click press, release: what the windowing system sends.
    void doubleClick(int x, int y) { QTest::mouseDClick(handle(), Qt::LeftButton, {}, at(x, y)); }

private:
    QPoint corner() const { return {m_window.width() - 1, m_window.height() - 1}; }
    static QPoint at(int x, int y) { return {x + Offset, y + Offset}; }

    QWidget m_window;
};

// Writes a look into <build>/control-looks/<name>.png for people to look at side by side; run
// outside ctest, into the folder of the test program.
inline void saveLook(const QImage& image, const std::string& name)
{
    const QByteArray build = qgetenv("KORDINEL_BUILD_DIR");
    const QString root = build.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(build);
    const QDir dir(root + "/control-looks");
    dir.mkpath(".");
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_TRUE(image.save(dir.filePath(QString::fromStdString(name) + ".png"), "PNG")) << name;
}
