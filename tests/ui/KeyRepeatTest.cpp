#include "MainFormFixture.h"

namespace {

// A key held down: its press, the repeats the system sends while it is held, and its release,
// each a real key event through the window.
void holdKey(QWindow* window, Qt::Key code, const QString& text, int repeats,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::simulateEvent(window, true, code, modifiers, text, false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(window, false, code, modifiers, text, true);
        QTest::simulateEvent(window, true, code, modifiers, text, true);
    }
    QTest::simulateEvent(window, false, code, modifiers, text, false);
}

} // namespace

TEST_F(MainFormTest, AHeldAnswerKeyAnswersOnce)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    struct Case {
        const char* name;
        Qt::Key code;
        const char* text;
        int answer;
    };
    const Case cases[] = {
        {"y", Qt::Key_Y, "y", 1}, {"Y", Qt::Key_Y, "Y", 1}, {"н", Qt::Key_Y, "н", 1}, {"Н", Qt::Key_Y, "Н", 1},
        {"n", Qt::Key_N, "n", 0}, {"N", Qt::Key_N, "N", 0}, {"т", Qt::Key_N, "т", 0}, {"Т", Qt::Key_N, "Т", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = form->Progress.CurQuestion;
        holdKey(window(), c.code, QString::fromUtf8(c.text), 20);
        EXPECT_EQ(form->Progress.CurQuestion, before + 1);
        EXPECT_EQ(form->Progress.Answers[before], c.answer);
    }
}

// On a busy machine Qt can miss that a press repeats the release before it; the key's code and
// the instant, the same in both, still tell.
TEST_F(MainFormTest, ARepeatThatQtTookForAPressDoesNotAnswer)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    constexpr quint32 KeyY = 29; // the keyboard's own code of Y
    auto send = [this](QEvent::Type type, quint32 scanCode, quint64 time) {
        QKeyEvent event(type, Qt::Key_Y, Qt::NoModifier, scanCode, 0, 0, "y");
        event.setTimestamp(time);
        QApplication::sendEvent(form.get(), &event);
    };
    send(QEvent::KeyPress, KeyY, 1000);
    for (quint64 time = 1500; time < 2000; time += 33) {
        send(QEvent::KeyRelease, KeyY, time);
        send(QEvent::KeyPress, KeyY, time);
    }
    send(QEvent::KeyRelease, KeyY, 2100);
    EXPECT_EQ(form->Progress.CurQuestion, 2);

    // Two quick presses of one key, or one key at the instant another was let go, answer twice each.
    send(QEvent::KeyPress, KeyY, 2200);
    send(QEvent::KeyRelease, KeyY, 2210);
    send(QEvent::KeyPress, KeyY, 2215);
    send(QEvent::KeyRelease, KeyY + 1, 2300);
    send(QEvent::KeyPress, KeyY, 2300);
    EXPECT_EQ(form->Progress.CurQuestion, 5);
}

TEST_F(MainFormTest, AHeldSpacePassesOneBlockMessageOnly)
{
    open();
    click(form->TestTag);
    ASSERT_TRUE(form->MsgPan->isVisible());
    // A repeat alone, as when the key went down before the panel came up, does nothing.
    QTest::simulateEvent(window(), true, Qt::Key_Space, Qt::NoModifier, " ", true);
    EXPECT_TRUE(form->MsgPan->isVisible());
    holdKey(window(), Qt::Key_Space, " ", 10);
    EXPECT_FALSE(form->MsgPan->isVisible());
    EXPECT_EQ(form->Progress.CurQuestion, 1);
}

TEST_F(MainFormTest, AHeldScrollKeyKeepsScrollingTheHelp)
{
    open();
    ASSERT_GT(form->SBar->DataLen(), 200);
    key(Qt::Key_Down);
    const int line = form->SBar->Value();
    ASSERT_GT(line, 0);
    holdKey(window(), Qt::Key_Down, {}, 4);
    EXPECT_EQ(form->SBar->Value(), 6 * line);
    holdKey(window(), Qt::Key_PageDown, {}, 2);
    const int afterPages = form->SBar->Value();
    EXPECT_GT(afterPages, 6 * line + 2 * line);
    holdKey(window(), Qt::Key_Up, {}, 2);
    EXPECT_EQ(form->SBar->Value(), afterPages - 3 * line);
}

TEST_F(MainFormTest, LettersWithAltOrCtrlDoNotAnswer)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    struct Case {
        const char* name;
        Qt::Key code;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt+Y", Qt::Key_Y, "y", Qt::AltModifier},
        {"Alt+N", Qt::Key_N, "n", Qt::AltModifier},
        {"Alt+Н", Qt::Key_Y, "н", Qt::AltModifier},
        {"Ctrl+Y", Qt::Key_Y, "y", Qt::ControlModifier},
        {"Ctrl+N", Qt::Key_N, "\x0e", Qt::ControlModifier},
        {"Alt+Shift+Y", Qt::Key_Y, "Y", Qt::AltModifier | Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::sendKeyEvent(QTest::Click, window(), c.code, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_EQ(form->Progress.CurQuestion, 1);
        EXPECT_EQ(form->Progress.MaxQuestion, 1);
    }
    // Shift is no command: it types the capital letter.
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_Y, "Y", Qt::ShiftModifier);
    EXPECT_EQ(form->Progress.CurQuestion, 2);
}
