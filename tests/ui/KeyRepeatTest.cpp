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
