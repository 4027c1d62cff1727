/*
 * Checks what the about, test and report pages show at the start, while the help is scrolled and
 * after tags are clicked. The help's offset is kept in both SBar and HelpViewer, and the scrolling
 * tests check that the two agree. Offsets run from 0 to DataLen, with 33 for a line and 302 for
 * Page Down, and stop at either end. The scrolling tables use one window from top to bottom, so
 * their expected values build on the rows before.
 */
#include "MainFormFixture.h"

TEST_F(MainFormTest, StartsOnTheAboutPageWithTheHelpText)
{
    open();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->size(), QSize(545, 569));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Кординель"));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);

    EXPECT_TRUE(form->AboutPan->isVisible());
    EXPECT_FALSE(form->TestPan->isVisible());
    EXPECT_FALSE(form->ReportPan->isVisible());
    EXPECT_TRUE(form->AboutTag->Selected());
    EXPECT_TRUE(form->TestTag->Enabled());
    EXPECT_FALSE(form->ReportTag->Enabled());

    EXPECT_FALSE(form->HelpViewer->Lines().empty());
    EXPECT_GT(form->HelpViewer->DataLen(), 0);
    // DataLen is the furthest offset, not the height of the text: End scrolls exactly to it.
    EXPECT_EQ(form->SBar->DataLen(), form->HelpViewer->DataLen());
    EXPECT_TRUE(form->SBar->isEnabled());

    // The test page waits, hidden, at question 1 with the message of block 1.
    EXPECT_EQ(form->QNumLab->Caption(), Cp1251::fromUtf8("Вопрос 1"));
    EXPECT_EQ(form->MsgCaption->Caption(), Cp1251::fromUtf8("Блок 1: Страх"));
    // isHidden() tells the message panel's own state. isVisible() would be false here in any case,
    // because the parent TestPan is hidden.
    EXPECT_FALSE(form->MsgPan->isHidden());
    EXPECT_TRUE(form->BlockTag1->Selected());
    // The report page shows the empty table sub-page.
    EXPECT_TRUE(form->TableTag->Selected());
    EXPECT_TRUE(form->TableImg->Visible());
    EXPECT_TRUE(form->TableImg->picture().isNull());
}

TEST_F(MainFormTest, ScrollKeysMoveTheHelpTextOnTheAboutPage)
{
    open();
    const int dataLen = form->SBar->DataLen();
    // The help must reach beyond one page and one line. With a shorter text the offset would stop
    // at DataLen before the 335 expected after Page Down and Down.
    ASSERT_GT(dataLen, 302 + 33);
    struct Case {
        const char* name;
        Qt::Key key;
        int expected;
    };
    // The offsets follow from each other: 0 + 302 = 302, then 302 + 33 = 335, and 335 - 33 = 302
    // again. Page Up returns to 0, and a further step at either end changes nothing.
    const Case cases[] = {
        {"Page Down", Qt::Key_PageDown, 302},
        {"Down", Qt::Key_Down, 335},
        {"Up", Qt::Key_Up, 302},
        {"Left does nothing", Qt::Key_Left, 302},
        {"Right does nothing", Qt::Key_Right, 302},
        {"Space does nothing", Qt::Key_Space, 302},
        {"Page Up", Qt::Key_PageUp, 0},
        {"Page Up at the top", Qt::Key_PageUp, 0},
        {"End", Qt::Key_End, dataLen},
        {"Down at the end", Qt::Key_Down, dataLen},
        {"Home", Qt::Key_Home, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Space is sent with its character, as typing would do; the other keys carry no text.
        key(c.key, c.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        EXPECT_EQ(form->SBar->Value(), c.expected);
        EXPECT_EQ(form->HelpViewer->Value(), c.expected);
    }
    // Space on the about page leaves the hidden test page's message alone.
    EXPECT_FALSE(form->MsgPan->isHidden());
}

// A long help is laid out past its first screen after the window shows; End, the first key, still
// goes to its very last line.
TEST_F(MainFormTest, EndShowsTheLastLineOfALongHelpFromTheFirstKey)
{
    std::vector<std::string> help = {"#W"};
    // Each turn adds a paragraph and an empty line, which makes a text far taller than the viewer.
    for (int i = 1; i <= 900; ++i) {
        help.push_back("Абзац " + std::to_string(i) + " длинной справки, в котором достаточно слов для двух строк текста.");
        help.push_back("");
    }
    // The file has to be written before open() for this window to show it.
    data.writeLines("help.txt", help);
    open();
    key(Qt::Key_End);
    ASSERT_TRUE(form->HelpViewer->laidOut());
    const TTextLine& last = *form->HelpViewer->Lines().back();
    // The offset at which the bottom of the last line meets the bottom of the viewer. With a
    // viewer 336 high, a text ending at 30336 would give 30000.
    const int end = last.Y + last.Height - form->HelpViewer->height();
    // Guards the test itself: a short text would not show whether the later part was laid out in
    // time.
    EXPECT_GT(end, 20000);
    EXPECT_EQ(form->HelpViewer->Value(), end);
    EXPECT_EQ(form->SBar->Value(), end);
    EXPECT_EQ(form->SBar->DataLen(), end);
}

TEST_F(MainFormTest, TheWheelScrollsOneLinePerTurnOverAnyPartOfTheAboutPage)
{
    open();
    const QPoint overViewer = centreOf(form->HelpViewer);
    // A point beside the viewer, to show that the wheel works without the help under the pointer.
    const QPoint overFrame(20, 300);
    wheel(-120, overViewer);
    EXPECT_EQ(form->SBar->Value(), 33);
    // Only the sign of the turn counts: -960 moves one line, 33 to 66, and so does -1 below, 66 to
    // 99.
    wheel(-960, overFrame);
    EXPECT_EQ(form->SBar->Value(), 66);
    wheel(-1, overViewer);
    EXPECT_EQ(form->SBar->Value(), 99);
    wheel(120, overViewer);
    EXPECT_EQ(form->HelpViewer->Value(), 66);
}

TEST_F(MainFormTest, OnlyAnUpOrDownTurnOfTheWheelScrollsTheHelp)
{
    open();
    // Starts one line down, so that a wrong move could show in either direction.
    wheel(-120);
    ASSERT_EQ(form->SBar->Value(), 33);
    struct Case {
        const char* name;
        QPoint angleDelta;
        Qt::ScrollPhase phase;
        int expected;
    };
    // Only the vertical part counts. An upward 40 takes 33 back to 0, and {30, -120} goes down one
    // line to 33 despite its sideways part. The begin and end of a gesture carry no turn and move
    // nothing.
    const Case cases[] = {
        {"sideways", {120, 0}, Qt::NoScrollPhase, 33},
        {"touchpad gesture begins", {0, 0}, Qt::ScrollBegin, 33},
        {"touchpad gesture moves up", {0, 40}, Qt::ScrollUpdate, 0},
        {"touchpad gesture ends", {0, 0}, Qt::ScrollEnd, 0},
        {"down and a little sideways", {30, -120}, Qt::NoScrollPhase, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wheelTurn(c.angleDelta, c.phase);
        EXPECT_EQ(form->SBar->Value(), c.expected);
        EXPECT_EQ(form->HelpViewer->Value(), c.expected);
    }
}

TEST_F(MainFormTest, OnTheTestPageScrollKeysAndTheWheelLeaveTheHelpAlone)
{
    open();
    // Leaves the help away from the top, so that a stray Page Up, Home or upward wheel turn would
    // change the offset.
    key(Qt::Key_PageDown);
    ASSERT_EQ(form->SBar->Value(), 302);
    click(form->TestTag);
    ASSERT_TRUE(form->TestPan->isVisible());
    for (Qt::Key code : {Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down})
        key(code);
    wheel(120);
    wheel(-120);
    EXPECT_EQ(form->SBar->Value(), 302);

    click(form->AboutTag);
    EXPECT_TRUE(form->AboutPan->isVisible());
    // Leaving the page and coming back keeps the reading position.
    EXPECT_EQ(form->HelpViewer->Value(), 302);
    key(Qt::Key_Home);
    EXPECT_EQ(form->HelpViewer->Value(), 0);
}

TEST_F(MainFormTest, PageTagsShowOnePageAndSelectOneTag)
{
    // Without devmode the report tag is disabled and its rows could not be clicked.
    open({"devmode"});
    struct Case {
        const char* name;
        // Pointers to members let a row name a tag and its page without a form; they are applied
        // to the open one with ->*.
        TKyPageTag* TMainForm::*tag;
        TPanel* TMainForm::*page;
    };
    const Case cases[] = {
        {"test", &TMainForm::TestTag, &TMainForm::TestPan},
        {"report", &TMainForm::ReportTag, &TMainForm::ReportPan},
        {"about", &TMainForm::AboutTag, &TMainForm::AboutPan},
        {"report again", &TMainForm::ReportTag, &TMainForm::ReportPan},
        {"test again", &TMainForm::TestTag, &TMainForm::TestPan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(form.get()->*c.tag);
        // All three pairs are checked after a click, so a second selected tag or a page left
        // visible fails too.
        for (auto [tag, page] : {std::pair{form->AboutTag, form->AboutPan}, std::pair{form->TestTag, form->TestPan},
                                 std::pair{form->ReportTag, form->ReportPan}}) {
            EXPECT_EQ(tag->Selected(), tag == form.get()->*c.tag);
            EXPECT_EQ(page->isVisible(), page == form.get()->*c.page);
        }
    }
}

TEST_F(MainFormTest, TheDevmodeArgumentUnlocksTheReportFromTheStart)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool unlocked;
    };
    // The word may stand anywhere among the arguments and in any mix of case, but it must be the
    // whole argument: "-devmode" unlocks nothing.
    const Case cases[] = {
        {"none", {}, false},
        {"devmode", {"devmode"}, true},
        {"DevMode after another", {"other", "DevMode"}, true},
        {"-devmode", {"-devmode"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row opens the window with its own arguments, so these rows do not build on one
        // another.
        open(c.arguments);
        EXPECT_TRUE(form->AboutPan->isVisible());
        EXPECT_EQ(form->ReportTag->Enabled(), c.unlocked);
        EXPECT_EQ(form->NextBtn->Enabled(), c.unlocked);
        EXPECT_EQ(form->BlockTag4->Enabled(), c.unlocked);
        if (c.unlocked) {
            click(form->ReportTag);
            EXPECT_TRUE(form->ReportPan->isVisible());
        }
    }
}
