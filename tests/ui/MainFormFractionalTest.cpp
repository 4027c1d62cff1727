// The window on screens of a fractional density: after every step, what the window shows is what
// a fresh paint of the same page gives, so no repaint leaves a trace of what was there before. Qt
// reads QT_SCALE_FACTOR only when the application starts, so each density runs as a program of its
// own, started by the test at the classic density.
#include "AtDensities.h"
#include "MainFormFixture.h"

#include <QBackingStore>
#include <QProcess>
#include <qpa/qplatformbackingstore.h>

namespace {

constexpr const char* ScaleVariable = "KORDINEL_FRACTIONAL_SCALE";

class FractionalTest : public MainFormTest {
protected:
    // What the window's backing store holds, the pixels that go to the screen, device pixel for
    // device pixel.
    QImage shown()
    {
        QApplication::processEvents();
        return form->backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The window painted afresh, every widget from its whole rectangle.
    QImage fresh() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void expectClean(const char* step)
    {
        SCOPED_TRACE(step);
        const QImage screen = shown();
        const QImage paint = fresh();
        ASSERT_EQ(screen.size(), paint.size());
        int mismatches = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) != paint.pixel(x, y) && mismatches++ < 5)
                    ADD_FAILURE() << "device pixel " << x << ", " << y << " shows " << std::hex << screen.pixel(x, y)
                                  << ", a fresh paint " << paint.pixel(x, y);
        EXPECT_EQ(mismatches, 0);
    }

    void chord(Qt::Key code, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(), modifiers);
    }
};

} // namespace

// Runs only as the second program, started by the test below.
TEST_F(FractionalTest, PagesShowWhatAFreshPaintShows)
{
    if (qEnvironmentVariableIsEmpty(ScaleVariable))
        GTEST_SKIP() << "started by RepaintsLeaveNoTraceAtFractionalDensities";
    open({"devmode"});
    expectClean("about");
    chord(Qt::Key_Tab, Qt::ControlModifier);
    expectClean("test");
    chord(Qt::Key_Tab, Qt::ControlModifier);
    expectClean("report: table");
    chord(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    expectClean("report: graph");
    chord(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    expectClean("report: save");
    chord(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    expectClean("report: table again");
    chord(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    expectClean("report: save again");
    chord(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    expectClean("test again");
}

TEST_F(FractionalTest, RepaintsLeaveNoTraceAtFractionalDensities)
{
    if (!qEnvironmentVariableIsEmpty(ScaleVariable))
        GTEST_SKIP();
    expectPassesAtDensities(ScaleVariable, QStringLiteral("FractionalTest.PagesShowWhatAFreshPaintShows"));
}
