/*
 * Walks through the test page and the report pages with keys and clicks, checking the recorded
 * answers, the current question and what is shown. A block opens with a message that has to be
 * closed with Space or ContinueBtn before answers count. An answer is stored under its question
 * number and moves the test on, and the last one computes the results and opens the report. From
 * there the tests go back, change an answer and compute again.
 */
#include "MainFormFixture.h"

#include "Scoring.h"

TEST_F(MainFormTest, TheBlockMessageHoldsTheAnswerKeysUntilSpace)
{
    open();
    click(form->TestTag);
    ASSERT_TRUE(form->TestTag->Selected());
    EXPECT_TRUE(form->MsgPan->isVisible());

    // Both keys answer a question elsewhere, but while the message is up neither may record
    // anything or move the test on.
    key(Qt::Key_Y, "y");
    key(Qt::Key_N, "n");
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    // The panel covers the answer buttons.
    click(form->YesBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 1);

    key(Qt::Key_Space, " ");
    EXPECT_FALSE(form->MsgPan->isVisible());
    key(Qt::Key_Y, "y");
    // Answers is indexed by question number, starting at 1; a yes is stored as 1 and a no as 0.
    EXPECT_EQ(form->Progress.Answers[1], 1);
    EXPECT_EQ(form->Progress.CurQuestion, 2);
    EXPECT_EQ(form->QNumLab->Caption(), Cp1251::fromUtf8("Вопрос 2"));
    EXPECT_EQ(form->QuestionLab->Caption(), Cp1251::fromUtf8("Вопрос 2."));

    // Space without the panel does nothing.
    key(Qt::Key_Space, " ");
    EXPECT_FALSE(form->MsgPan->isVisible());
    EXPECT_EQ(form->Progress.CurQuestion, 2);
}

TEST_F(MainFormTest, TypedCharactersAnswerOnlyAsYesOrNo)
{
    open();
    click(form->TestTag);
    click(form->ContinueBtn);
    ASSERT_FALSE(form->MsgPan->isVisible());
    struct Case {
        const char* name;
        Qt::Key code;
        const char* text;
        int expected; // the answer recorded, or -1 for none
    };
    // The key code is that of the physical key, the text what the layout makes of it: Cyrillic "н"
    // lies on Y and means yes, "т" lies on N and means no.
    const Case cases[] = {
        {"Latin y", Qt::Key_Y, "y", 1},      {"Latin Y with Caps Lock", Qt::Key_Y, "Y", 1},
        {"Cyrillic н", Qt::Key_Y, "н", 1},   {"Cyrillic Н", Qt::Key_Y, "Н", 1},
        {"Latin n", Qt::Key_N, "n", 0},      {"Latin N", Qt::Key_N, "N", 0},
        {"Cyrillic т", Qt::Key_N, "т", 0},   {"Cyrillic Т", Qt::Key_N, "Т", 0},
        {"Latin x", Qt::Key_X, "x", -1},     {"Cyrillic д", Qt::Key_L, "д", -1},
        {"Enter", Qt::Key_Return, "\r", -1},
    };
    // The eight accepted characters lead from question 1 to 9, inside block 1, so no block message
    // gets in the way. The last three cases all meet question 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = form->Progress.CurQuestion;
        // 7 is neither yes nor no, so an entry that was left alone can be told from one that was
        // written.
        form->Progress.Answers[before] = 7;
        key(c.code, QString::fromUtf8(c.text));
        if (c.expected < 0) {
            EXPECT_EQ(form->Progress.CurQuestion, before);
            EXPECT_EQ(form->Progress.Answers[before], 7);
        } else {
            EXPECT_EQ(form->Progress.CurQuestion, before + 1);
            EXPECT_EQ(form->Progress.Answers[before], c.expected);
        }
    }
}

TEST_F(MainFormTest, ButtonsAndBlockTagsDriveTheTest)
{
    open();
    click(form->TestTag);
    click(form->ContinueBtn);
    click(form->YesBtn);
    click(form->NoBtn);
    EXPECT_EQ(form->Progress.Answers[1], 1);
    EXPECT_EQ(form->Progress.Answers[2], 0);
    // Two answers have led to question 3, so one step back shows question 2, answered no. The
    // marker stands at 264 for no and at 152 for yes.
    click(form->PrevBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 2);
    EXPECT_TRUE(form->AnswerShp->Visible());
    EXPECT_EQ(form->AnswerShp->Left(), 264);
    click(form->PrevBtn);
    EXPECT_EQ(form->AnswerShp->Left(), 152);
    click(form->NextBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 2);

    // Into block 2, whose message covers the page; the tag of block 1 stays usable.
    for (int k = 3; k <= 25; ++k)
        click(form->YesBtn);
    click(form->YesBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 26);
    EXPECT_TRUE(form->MsgPan->isVisible());
    EXPECT_TRUE(form->BlockTag2->Selected());
    EXPECT_EQ(form->MsgCaption->Caption(), Cp1251::fromUtf8("Блок 2: Вина"));
    click(form->BlockTag1);
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    EXPECT_TRUE(form->BlockTag1->Selected());
    EXPECT_FALSE(form->BlockTag2->Selected());
    EXPECT_EQ(form->MsgCaption->Caption(), Cp1251::fromUtf8("Блок 1: Страх"));
}

TEST_F(MainFormTest, AnsweringTheLastQuestionOpensTheReport)
{
    open();
    click(form->TestTag);
    answerAll();
    ASSERT_TRUE(form->ReportPan->isVisible());
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form->TestPan->isVisible());
    EXPECT_TRUE(form->ReportTag->Enabled());
    EXPECT_TRUE(form->ReportTag->Selected());
    EXPECT_FALSE(form->AboutTag->Selected());
    EXPECT_FALSE(form->TestTag->Selected());
    EXPECT_EQ(form->Progress.CurQuestion, 99);
    // One past the last question: this is how a finished test differs from one that merely stands
    // at question 99.
    EXPECT_EQ(form->Progress.MaxQuestion, 100);
    EXPECT_EQ(form->TableImg->picture().size(), QSize(399, 424));
    EXPECT_EQ(form->GraphImg->picture().size(), QSize(465, 329));
    // All yes: every indicator but the last at 100, the last counting the "no" key.
    EXPECT_EQ(form->Results[1].Percent, 100);
    EXPECT_EQ(form->Results[21].Percent, 50);

    // Back on the test page question 99 shows its answer.
    click(form->TestTag);
    EXPECT_EQ(form->QNumLab->Caption(), Cp1251::fromUtf8("Вопрос 99"));
    EXPECT_TRUE(form->AnswerShp->Visible());
    EXPECT_FALSE(form->NextBtn->Enabled());
}

TEST_F(MainFormTest, EveryClickOnTheReportTagComputesAgainAndKeepsTheSubPage)
{
    open();
    click(form->TestTag);
    answerAll();
    click(form->GraphTag);
    EXPECT_TRUE(form->GraphImg->Visible());
    EXPECT_TRUE(form->GraphShp->Visible());
    EXPECT_FALSE(form->TableImg->Visible());
    EXPECT_FALSE(form->TableShp->Visible());
    // Kept for the end of the test, where a different picture proves that the graph was drawn
    // again and not just shown again.
    const QImage graphBefore = form->GraphImg->picture();

    // Answer question 1 with no instead of yes.
    click(form->TestTag);
    click(form->BlockTag1);
    // Going back through the block tag brings up the message of block 1 again, so it must be
    // closed before "n" counts.
    key(Qt::Key_Space, " ");
    key(Qt::Key_N, "n");
    ASSERT_EQ(form->Progress.Answers[1], 0);
    click(form->ReportTag);

    EXPECT_TRUE(form->ReportPan->isVisible());
    EXPECT_TRUE(form->GraphTag->Selected());
    EXPECT_FALSE(form->TableTag->Selected());
    EXPECT_TRUE(form->GraphImg->Visible());
    EXPECT_FALSE(form->TableImg->Visible());
    // It was 100 while the answers were all yes; the one changed answer takes it down to 66.
    EXPECT_EQ(form->Results[1].Percent, 66);
    TResults expected;
    // Scores the same answers and keys separately, so that results left over from the first visit
    // would show up as a difference.
    ComputeResults(form->Progress.Answers, form->Content.Keys, expected);
    EXPECT_EQ(form->Results, expected);
    EXPECT_NE(form->GraphImg->picture(), graphBefore);
}

TEST_F(MainFormTest, ReportSubPagesShowTheirPart)
{
    open({"devmode"});
    click(form->ReportTag);
    struct Case {
        const char* name;
        // A pointer to a member, so the table can name a tag without a form at hand; it is applied
        // to the open form at the click.
        TKyPageTag* TMainForm::*tag;
        bool table, graph, save;
    };
    // The order matters: the save page is entered from the graph and from the table, so what
    // either of them showed has to be hidden again.
    const Case cases[] = {
        {"graph", &TMainForm::GraphTag, false, true, false},
        {"save", &TMainForm::SaveTag, false, false, true},
        {"table", &TMainForm::TableTag, true, false, false},
        {"save again", &TMainForm::SaveTag, false, false, true},
        {"graph again", &TMainForm::GraphTag, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(form.get()->*c.tag);
        EXPECT_EQ(form->TableTag->Selected(), c.table);
        EXPECT_EQ(form->GraphTag->Selected(), c.graph);
        EXPECT_EQ(form->SaveTag->Selected(), c.save);
        EXPECT_EQ(form->TableImg->Visible() && form->TableShp->Visible(), c.table);
        EXPECT_EQ(form->GraphImg->Visible() && form->GraphShp->Visible(), c.graph);
        EXPECT_EQ(form->SavePan->isVisible(), c.save);
    }
}
