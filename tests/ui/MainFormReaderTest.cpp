/*
 * Checks keyboard use of the test page and the way a report is named and saved. Key presses change
 * form->Progress, and the tests compare its question, block and answers with the state of the
 * buttons and tags. The saving tests follow the focus of NameEd as the "Сохранить" sub-page comes
 * and goes, and replace SaveDlg to see the offered name or supply a path. Block messages come
 * first: Space has to close one before answers or arrows take effect.
 */
#include "MainFormFixture.h"

#include <QDir>
#include <QLineEdit>

namespace {

class MainFormReaderTest : public MainFormTest {
protected:
    void shortcut(Qt::Key code, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(), modifiers);
    }
};

TEST_F(MainFormReaderTest, LeftAndRightMoveAsThePreviousAndNextButtons)
{
    struct Case {
        const char* name;
        Qt::Key key;
        int question;
    };
    // Starts at question 3 with questions 1 and 2 answered: Left gives 2, 1 and again 1, Right
    // gives 2, 3 and again 3. The rows depend on this order.
    const Case cases[] = {
        {"Left to the answered question 2", Qt::Key_Left, 2},
        {"Left to question 1", Qt::Key_Left, 1},
        {"Left at question 1, where the button is disabled", Qt::Key_Left, 1},
        {"Right to question 2", Qt::Key_Right, 2},
        {"Right to question 3", Qt::Key_Right, 3},
        {"Right at the furthest question, where the button is disabled", Qt::Key_Right, 3},
    };
    open();
    key(Qt::Key_Left);
    EXPECT_EQ(form->SBar->Value(), 0) << "Left scrolls no help";
    click(form->TestTag);
    // Under the block introduction the arrows do nothing.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_TRUE(form->MsgPan->isVisible());
    key(Qt::Key_Space, " ");
    // Y answers question 1 and N question 2, each moving on by one, which leaves question 3 as the
    // furthest reached.
    key(Qt::Key_Y, "y");
    key(Qt::Key_N, "n");
    ASSERT_EQ(form->Progress.CurQuestion, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(c.key);
        EXPECT_EQ(form->Progress.CurQuestion, c.question);
        EXPECT_EQ(form->PrevBtn->Enabled(), c.question > 1);
    }
    // Answers is indexed by question number, from 1, with 1 for yes and 0 for no. Moving with the
    // arrows must leave both values as they were.
    EXPECT_EQ(form->Progress.Answers[1], 1);
    EXPECT_EQ(form->Progress.Answers[2], 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormReaderTest, AltDigitsPressTheEnabledBlockTags)
{
    open();
    click(form->TestTag);
    // Without devmode block 2 is still locked, and the chord obeys that just as a click on its
    // disabled tag would.
    shortcut(Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(form->BlockTag1->Selected()) << "block 2 is not reached yet";
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    form.reset();

    open({"devmode"});
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    shortcut(Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(form->BlockTag3->Selected());
    EXPECT_FALSE(form->BlockTag1->Selected());
    // Block 3 begins at question 51, and entering it brings up the message panel that Space had
    // closed.
    EXPECT_EQ(form->Progress.CurQuestion, 51);
    EXPECT_TRUE(form->MsgPan->isVisible());
    // A digit alone is no block key, and neither is Alt+5.
    key(Qt::Key_1, "1");
    shortcut(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(form->Progress.CurBlock, 3);
    shortcut(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormReaderTest, TheNameBoxTakesTheKeyboardWheneverTheSaveSubPageShows)
{
    open({"devmode"});
    click(form->ReportTag);
    EXPECT_FALSE(form->NameEd->hasFocus());
    // From "Таблица" one step back wraps to "Сохранить", so the box gets the focus without a
    // click.
    shortcut(Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(form->SavePan->isVisible());
    EXPECT_TRUE(form->NameEd->hasFocus());
    type("Ян");
    EXPECT_EQ(form->NameEd->text().toStdString(), "Ян");

    // Away to the test and back to the report, which shows the "Сохранить" sub-page again.
    click(form->TestTag);
    EXPECT_FALSE(form->NameEd->hasFocus());
    // Closes the block message on the test page. The name box has lost the focus by now, so the
    // space does not end up in the name.
    key(Qt::Key_Space, " ");
    // The report returns to the sub-page it was left on, and showing it this way must hand over
    // the focus as well.
    shortcut(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(form->SavePan->isVisible());
    EXPECT_TRUE(form->NameEd->hasFocus());
    click(form->TableTag);
    EXPECT_FALSE(form->NameEd->hasFocus());
    click(form->SaveTag);
    EXPECT_TRUE(form->NameEd->hasFocus());
}

TEST_F(MainFormReaderTest, SaveOffersTheTypedNameMadeSafeAndTellsWhereItSaved)
{
    struct Case {
        const char* name;
        QString typed;
        QString offered;
    };
    // A name of spaces alone counts as empty. In "../Иванов/Иван" the leading "../" is dropped and
    // the inner slash becomes an underscore, so the offered name holds no folder.
    const Case cases[] = {
        {"empty", "", ""},
        {"spaces only", "   ", ""},
        {"a plain name", "Иванов Иван", "Иванов Иван"},
        {"a path", "../Иванов/Иван", "Иванов_Иван"},
    };
    open({"devmode"});
    click(form->ReportTag);
    click(form->SaveTag);
    EXPECT_FALSE(form->SavedLab->Visible());
    const QString out = QString::fromStdString((data.appDir() / "Results").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "none" differs from every expected name, the empty one included, so a row fails if the
        // dialog is never asked for.
        QString offered = "none";
        // Set anew for each row because it writes to that row's own offered variable.
        form->SaveDlg = [&](QWidget*, const SaveDialogSettings& settings) -> std::optional<SaveDialogChoice> {
            offered = settings.InitialName;
            return std::nullopt;
        };
        form->NameEd->setText(c.typed);
        click(form->SaveBtn);
        EXPECT_EQ(offered.toStdString(), c.offered.toStdString());
    }
    EXPECT_FALSE(form->SavedLab->Visible()) << "nothing was saved";

    // Creates the results folder, with any missing parents, before a report is written into it.
    QDir().mkpath(out);
    const QString path = out + "/отчет.html";
    // The handler from the last row refers to a variable that ended with the loop, so it must be
    // replaced before the next click on SaveBtn.
    form->SaveDlg = [&](QWidget*, const SaveDialogSettings&) -> std::optional<SaveDialogChoice> {
        return SaveDialogChoice{path, 0};
    };
    click(form->SaveBtn);
    // errors.front() is evaluated only when the assertion fails, that is, when there is an error
    // to print.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(form->SavedLab->Visible());
    EXPECT_EQ(Cp1251::toUtf8(form->SavedLab->Caption()), ("Отчет сохранен: " + path).toStdString());
    click(form->GraphTag);
    // The notice shows only with its sub-page, yet it is not forgotten: returning to "Сохранить"
    // brings it back.
    EXPECT_FALSE(form->SavedLab->Visible());
    click(form->SaveTag);
    EXPECT_TRUE(form->SavedLab->Visible());
}

} // namespace
