/*
 * Sends key chords to the main window and checks which page tag, report sub-page and panel become
 * active. The helpers turn the window's state into tag captions in UTF-8, so a table row needs one
 * string to check both the selected tag and the visible panel. The window exists only after
 * open(), and a table's rows share that window, so a row starts where the one before it stopped.
 * The last test compares whole pictures of the window instead.
 */
#include "MainFormFixture.h"

#include <QLineEdit>

namespace {

class MainFormKeyboardTest : public MainFormTest {
protected:
    // QTest::Click sends both press and release. The text is empty, so the window can recognise a
    // chord only by its key code and modifiers.
    void shortcut(Qt::Key code, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(), modifiers);
    }
    // Returns the first selected tag in row order, or "none", which equals no caption and so fails
    // a comparison readably.
    std::string selectedPage()
    {
        for (TKyPageTag* tag : {form->AboutTag, form->TestTag, form->ReportTag})
            if (tag->Selected())
                return Cp1251::toUtf8(tag->Caption());
        return "none";
    }
    std::string selectedSubPage()
    {
        for (TKyPageTag* tag : {form->TableTag, form->GraphTag, form->SaveTag})
            if (tag->Selected())
                return Cp1251::toUtf8(tag->Caption());
        return "none";
    }
    // Joins the names of the visible panels instead of stopping at the first. Two pages shown
    // together give "О программеТест" and no page gives an empty string, and neither matches an
    // expected name.
    std::string shownPage()
    {
        std::string shown;
        if (form->AboutPan->isVisible())
            shown += "О программе";
        if (form->TestPan->isVisible())
            shown += "Тест";
        if (form->ReportPan->isVisible())
            shown += "Отчет";
        return shown;
    }
};

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

TEST_F(MainFormKeyboardTest, CtrlTabAndCtrlPageKeysGoRoundTheEnabledPageTags)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* page;
    };
    // "Отчет" is disabled until the test is finished, so the row is "О программе", "Тест".
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Ctrl, "Тест"},
        {"Ctrl+Tab past the disabled tag, round to the first", Qt::Key_Tab, Ctrl, "О программе"},
        {"Ctrl+Shift+Tab round to the last enabled", Qt::Key_Tab, CtrlShift, "Тест"},
        {"Ctrl+Shift+Tab as Backtab", Qt::Key_Backtab, CtrlShift, "О программе"},
        {"Ctrl+Page Down", Qt::Key_PageDown, Ctrl, "Тест"},
        {"Ctrl+Page Up", Qt::Key_PageUp, Ctrl, "О программе"},
        {"Tab alone is no page key", Qt::Key_Tab, Qt::NoModifier, "О программе"},
        {"Ctrl+Alt moves within the report only", Qt::Key_Tab, CtrlAlt, "О программе"},
    };
    open();
    // The order of the rows matters. The window opens on "О программе", the first Ctrl+Tab goes to
    // "Тест", and the second skips "Отчет" and wraps to "О программе".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shortcut(c.key, c.modifiers);
        EXPECT_EQ(selectedPage(), c.page);
        EXPECT_EQ(shownPage(), c.page);
    }
    // The page keys do not scroll the help; Page Down alone still does.
    EXPECT_EQ(form->SBar->Value(), 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(form->SBar->Value(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormKeyboardTest, PageKeysRunTheTagsOwnHandler)
{
    open({"devmode"});
    click(form->TestTag);
    // Space closes the block's message first; Y then answers question 1 and moves on to question
    // 2.
    key(Qt::Key_Space, " ");
    key(Qt::Key_Y, "y");
    ASSERT_EQ(form->Progress.CurQuestion, 2);
    // "Отчет" computes the results afresh, exactly as a click does.
    shortcut(Qt::Key_PageDown, Ctrl);
    EXPECT_EQ(selectedPage(), "Отчет");
    EXPECT_EQ(shownPage(), "Отчет");
    // Merely swapping the panels would fill neither the rows nor the picture, so these show that
    // the tag's handler ran.
    EXPECT_EQ(form->TableImg->descriptionRows().size(), 21u);
    EXPECT_FALSE(form->TableImg->picture().isNull());

    // The walk starts from "Таблица". The third step wraps forward from "Сохранить" and the fourth
    // wraps back to it, with Tab and the page keys mixed because both move along the same row.
    const std::pair<Qt::Key, const char*> subPages[] = {{Qt::Key_Tab, "График"},
                                                        {Qt::Key_PageDown, "Сохранить"},
                                                        {Qt::Key_Tab, "Таблица"},
                                                        {Qt::Key_PageUp, "Сохранить"}};
    for (const auto& [code, expected] : subPages) {
        SCOPED_TRACE(expected);
        shortcut(code, CtrlAlt);
        EXPECT_EQ(selectedSubPage(), expected);
        EXPECT_EQ(selectedPage(), "Отчет");
    }
    EXPECT_TRUE(form->SavePan->isVisible());
    EXPECT_FALSE(form->TableImg->Visible());
    EXPECT_FALSE(form->GraphImg->Visible());
}

TEST_F(MainFormKeyboardTest, PageKeysReachTheWindowFromTheNameBox)
{
    open({"devmode"});
    click(form->ReportTag);
    click(form->SaveTag);
    click(form->NameEd);
    // Without the focus here, the chord below would not show that page keys work while the box is
    // being edited.
    ASSERT_TRUE(form->NameEd->hasFocus());
    type("Ян");
    shortcut(Qt::Key_Tab, CtrlAlt);
    EXPECT_EQ(selectedSubPage(), "Таблица");
    EXPECT_FALSE(form->NameEd->hasFocus());
    EXPECT_EQ(form->NameEd->text().toStdString(), "Ян");

    click(form->SaveTag);
    click(form->NameEd);
    // "Отчет" is the last tag, so Ctrl+Tab wraps to the first one.
    shortcut(Qt::Key_Tab, Ctrl);
    EXPECT_EQ(selectedPage(), "О программе");
    EXPECT_FALSE(form->NameEd->hasFocus());
}

TEST_F(MainFormKeyboardTest, EnterInTheNameBoxSaves)
{
    int dialogs = 0;
    open({"devmode"});
    // Replaces the save dialog with a counter. Returning nullopt means that no file was chosen, so
    // Enter can be counted without writing anything. It has to be set after open(), which creates
    // the form.
    form->SaveDlg = [&](QWidget*, const SaveDialogSettings&) -> std::optional<SaveDialogChoice> {
        ++dialogs;
        return std::nullopt;
    };
    click(form->ReportTag);
    // Enter elsewhere saves nothing; the "Сохранить" sub-page gives the name box the keyboard.
    key(Qt::Key_Return, "\r");
    EXPECT_EQ(dialogs, 0);
    click(form->SaveTag);
    click(form->NameEd);
    type("Ян");
    key(Qt::Key_Return, "\r");
    EXPECT_EQ(dialogs, 1);
    // Qt::Key_Enter is the keypad key and Qt::Key_Return the main one; both have to save.
    key(Qt::Key_Enter, "\r");
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(form->NameEd->text().toStdString(), "Ян");
}

TEST_F(MainFormKeyboardTest, PageKeyLeavesTheSameWindowAsAClick)
{
    open();
    click(form->TestTag);
    // The click leaves the pointer over the tag. Parking it in the window's bottom right corner
    // keeps any hover look out of the picture.
    QTest::mouseMove(window(), QPoint(540, 565));
    const QImage clicked = form->grab().toImage();
    // The picture is held apart from the form, so it outlives the first window.
    form.reset();

    open();
    shortcut(Qt::Key_Tab, Ctrl);
    EXPECT_EQ(form->grab().toImage(), clicked);
}

} // namespace
