/*
 * Drives TestProgress through its click handlers and checks both its own position and what it
 * tells a fake page to show. CurQuestion is the question on display and MaxQuestion the furthest
 * one reached; 100 there means that the last question has been answered. A test calls startUp
 * first, which clears the answers and shows question 1, and then clicks its way on. The report
 * step is a callback, which the fixture replaces by a recorder so that tests can see when it runs
 * and what state it meets.
 */
#include "TestProgress.h"
#include "Cp1251.h"
#include "FakeTestPage.h"
#include "PlatformError.h"
#include "ThrowMsg.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Lines = std::vector<std::string>;

// Holds a questionnaire with short ASCII texts and the usual four blocks. A test may still change
// the blocks with setBlocks before startUp, because progress reads the content it was given and
// not a copy.
class TestProgressTest : public ::testing::Test {
protected:
    TestProgressTest()
    {
        for (int k = 1; k <= QuestionCount; ++k)
            content.Questions[k] = "Q" + std::to_string(k);
        setBlocks({{1, 25}, {26, 50}, {51, 75}, {76, 99}});
        // Copies the state at the moment of the call, since YesBtnClick and NoBtnClick go on to
        // change the position after the report step returns.
        progress.ReportTagClick = [this] {
            ++reportRuns;
            reportSawQuestion = progress.CurQuestion;
            reportSawMax = progress.MaxQuestion;
            reportSawTag = page.reportTagEnabled && page.reportTagSelected;
        };
    }

    // Needs a pair for each of the BlockCount blocks; a shorter list would be read past its end.
    void setBlocks(std::vector<std::pair<int, int>> ranges)
    {
        for (int i = 1; i <= BlockCount; ++i) {
            content.Blocks[i] = {ranges[i - 1].first, ranges[i - 1].second, "Intro " + std::to_string(i)};
        }
    }

    // Stops with the given question on display and not yet answered: answerUpTo(99) from the start
    // clicks 98 times and does not finish the test.
    void answerUpTo(int question)
    {
        while (progress.MaxQuestion < question)
            progress.YesBtnClick();
    }

    std::string caption(PageLabel label) { return Cp1251::toUtf8(page.captions[label]); }
    bool prevEnabled() { return page.buttonEnabled.at(PageButton::PrevBtn); }
    bool nextEnabled() { return page.buttonEnabled.at(PageButton::NextBtn); }

    TestContent content;
    FakeTestPage page;
    // Must be declared after content and page, because members are initialised in the order of
    // declaration and this one is built from both.
    TestProgress progress{content, page};
    int reportRuns = 0;
    int reportSawQuestion = 0;
    int reportSawMax = 0;
    bool reportSawTag = false;
};

} // namespace

TEST_F(TestProgressTest, StartShowsQuestionOneAndTheFirstBlock)
{
    // An answer left from before, to show that startUp clears it.
    progress.Answers[5] = 1;
    progress.startUp({});
    EXPECT_EQ(progress.Answers, TAnswers{});
    EXPECT_EQ(progress.CurQuestion, 1);
    EXPECT_EQ(progress.MaxQuestion, 1);
    EXPECT_EQ(progress.CurBlock, 1);
    EXPECT_EQ(caption(PageLabel::QNumLab), "Вопрос 1");
    EXPECT_EQ(page.captions[PageLabel::QuestionLab], "Q1");
    EXPECT_FALSE(prevEnabled());
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(page.markerVisible);
    EXPECT_FALSE(page.tagEnabled[2] || page.tagEnabled[3] || page.tagEnabled[4]);
    EXPECT_TRUE(page.tagSelected[1]);
    EXPECT_FALSE(page.tagSelected[2]);
    EXPECT_FALSE(page.reportTagEnabled);
    EXPECT_EQ(page.viewerLines[PageViewer::BlockViewer], (Lines{"#W", "Intro 1", ""}));
    // Both viewers receive the block's intro, but the message panel has two more lines ahead of
    // it.
    EXPECT_EQ(page.viewerLines[PageViewer::MsgViewer], (Lines{"#W", "#B+", "#S=12", "Intro 1", ""}));
    // The name after the colon does not come from the content, whose block texts are just "Intro
    // 1" to "Intro 4" here.
    EXPECT_EQ(caption(PageLabel::MsgCaption), "Блок 1: Страх");
    EXPECT_TRUE(page.msgPanVisible);
    EXPECT_EQ(reportRuns, 0);
}

TEST_F(TestProgressTest, AnsweringAndGoingBack)
{
    progress.startUp({});
    progress.ContinueBtnClick();
    EXPECT_FALSE(page.msgPanVisible);

    progress.YesBtnClick();
    EXPECT_EQ(progress.Answers[1], 1);
    EXPECT_EQ(caption(PageLabel::QNumLab), "Вопрос 2");
    EXPECT_EQ(page.captions[PageLabel::QuestionLab], "Q2");
    EXPECT_TRUE(prevEnabled());
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(page.markerVisible);

    progress.PrevBtnClick();
    EXPECT_EQ(progress.CurQuestion, 1);
    EXPECT_FALSE(prevEnabled());
    // Next is enabled because question 1 now lies before the furthest question, 2.
    EXPECT_TRUE(nextEnabled());
    EXPECT_TRUE(page.markerVisible);
    // The marker is centred under the button of the recorded answer: 40 is the left edge for yes,
    // 105 the button's width and 21 the marker's, giving 40 + 42 = 82.
    EXPECT_EQ(page.markerLeft, 40 + (105 - 21) / 2);
    EXPECT_FALSE(page.msgPanVisible) << "moving within a block shows no panel";
    // The single update came from startUp; moves inside a block do not fill the viewer again.
    EXPECT_EQ(page.viewerUpdates[PageViewer::BlockViewer], 1);
}

TEST_F(TestProgressTest, AnsweringAgainOverwritesWithoutMovingTheFurthestQuestion)
{
    progress.startUp({});
    // Records yes, no, yes, yes for questions 1 to 4, which brings question 5 up.
    progress.YesBtnClick();
    progress.NoBtnClick();
    progress.YesBtnClick();
    progress.YesBtnClick();
    ASSERT_EQ(progress.MaxQuestion, 5);
    for (int k = 0; k < 4; ++k)
        progress.PrevBtnClick();
    ASSERT_EQ(progress.CurQuestion, 1);

    // Changes answer 1 and moves on to question 2, which already has an answer, so the furthest
    // question stays at 5 and the marker is visible at once.
    progress.NoBtnClick();
    EXPECT_EQ(progress.Answers[1], 0);
    EXPECT_EQ(progress.CurQuestion, 2);
    EXPECT_EQ(progress.MaxQuestion, 5);
    EXPECT_TRUE(page.markerVisible);
    EXPECT_EQ(page.markerLeft, 300 + (105 - 21) / 2) << "under the recorded no of question 2";
    progress.NextBtnClick();
    EXPECT_EQ(page.markerLeft, 40 + (105 - 21) / 2);
}

TEST_F(TestProgressTest, MarkerOffsetTruncatesTowardZero)
{
    // Makes the marker wider than the button: (105 - 120) / 2 is -7 in integer division, while
    // rounding down would give -8.
    page.markerWidth = 120;
    progress.startUp({});
    progress.YesBtnClick();
    progress.PrevBtnClick();
    EXPECT_EQ(page.markerLeft, 40 - 7);
}

TEST_F(TestProgressTest, ReachingTheNextBlock)
{
    progress.startUp({});
    // Question 25 is on display but unanswered, so block 2 is still locked; the next answer
    // reaches question 26 and opens it.
    answerUpTo(25);
    EXPECT_FALSE(page.tagEnabled[2]);
    // Closes the panel left open by startUp, so that finding it visible later proves it was opened
    // again.
    progress.ContinueBtnClick();

    progress.YesBtnClick();
    EXPECT_EQ(progress.CurQuestion, 26);
    EXPECT_TRUE(page.tagEnabled[2]);
    EXPECT_FALSE(page.tagEnabled[3]);
    EXPECT_TRUE(page.tagSelected[2]);
    EXPECT_FALSE(page.tagSelected[1]);
    EXPECT_EQ(progress.CurBlock, 2);
    EXPECT_TRUE(page.msgPanVisible);
    EXPECT_EQ(caption(PageLabel::MsgCaption), "Блок 2: Вина");
    EXPECT_EQ(page.viewerLines[PageViewer::BlockViewer], (Lines{"#W", "Intro 2", ""}));

    // A tag leads to the first question of its block. Which tags are enabled depends on
    // MaxQuestion, here 26, and not on the question shown.
    progress.BlockTag1Click(1);
    EXPECT_EQ(progress.CurQuestion, 1);
    EXPECT_TRUE(page.tagSelected[1]);
    EXPECT_FALSE(page.tagSelected[2]);
    EXPECT_EQ(caption(PageLabel::MsgCaption), "Блок 1: Страх");
    EXPECT_TRUE(page.tagEnabled[2]) << "the furthest question still lies in block 2";

    progress.ContinueBtnClick();
    // The count of page calls shows that the click changes nothing, not even by setting the same
    // values again.
    const int calls = page.calls;
    progress.BlockTag1Click(1);
    EXPECT_EQ(page.calls, calls) << "the tag of the current block does nothing";

    progress.BlockTag1Click(2);
    progress.ContinueBtnClick();
    progress.PrevBtnClick();
    EXPECT_EQ(progress.CurQuestion, 25);
    EXPECT_EQ(progress.CurBlock, 1) << "moving back into a block selects it again";
    EXPECT_TRUE(page.msgPanVisible);
}

TEST_F(TestProgressTest, FinishingRunsTheReportStep)
{
    progress.startUp({});
    answerUpTo(99);
    EXPECT_EQ(reportRuns, 0);
    progress.NoBtnClick();
    EXPECT_EQ(reportRuns, 1);
    EXPECT_TRUE(reportSawTag) << "the report tag is enabled and selected first";
    EXPECT_EQ(reportSawQuestion, 99);
    // The report step runs before the position is updated: it still sees 99, and MaxQuestion
    // becomes 100 only after it returns.
    EXPECT_EQ(reportSawMax, 99);
    EXPECT_EQ(progress.CurQuestion, 99);
    EXPECT_EQ(progress.MaxQuestion, 100);
    EXPECT_TRUE(progress.finished());
    EXPECT_EQ(caption(PageLabel::QNumLab), "Вопрос 99");
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(page.markerVisible);
    EXPECT_EQ(page.markerLeft, 300 + (105 - 21) / 2);

    // The handler works although the button is disabled: going on from 99 would lead to question
    // 100, which counts as finishing.
    progress.NextBtnClick();
    EXPECT_EQ(reportRuns, 2) << "moving past question 99 finishes again";
    // Goes back to 98 and answers it, which shows question 99 again without a report. Only the
    // following answer, to question 99 itself, runs the step a third time.
    progress.PrevBtnClick();
    progress.YesBtnClick();
    EXPECT_EQ(progress.CurQuestion, 99);
    EXPECT_EQ(reportRuns, 2);
    progress.YesBtnClick();
    EXPECT_EQ(reportRuns, 3);
    EXPECT_EQ(progress.Answers[99], 1);
}

TEST_F(TestProgressTest, AFailingReportStepLeavesThePositionUnchanged)
{
    progress.ReportTagClick = [] { throw EInvalidOp(); };
    progress.startUp({});
    answerUpTo(99);
    const int calls = page.calls;
    EXPECT_THROW_MSG(progress.YesBtnClick(), EInvalidOp, "Invalid floating point operation");
    // The answer is recorded before the report step, so it survives the exception, unlike the
    // move.
    EXPECT_EQ(progress.Answers[99], 1);
    EXPECT_TRUE(page.reportTagEnabled);
    EXPECT_TRUE(page.reportTagSelected);
    // The two calls are the enabling and the selecting of the report tag.
    EXPECT_EQ(page.calls, calls + 2) << "nothing after the report step is refreshed";
    EXPECT_EQ(progress.CurQuestion, 99);
    EXPECT_EQ(progress.MaxQuestion, 99);
}

TEST_F(TestProgressTest, ShowQuestionClamps)
{
    progress.startUp({});
    answerUpTo(10);
    // The order of the requests matters. The upper limit is one past the furthest question, and
    // reaching it raises that: from 10, asking for 50 gives 11, and INT_MAX then gives 12.
    for (const auto& [asked, shown] :
         std::vector<std::pair<int, int>>{{-5, 1}, {0, 1}, {50, 11}, {INT_MAX, 12}, {INT_MIN, 1}}) {
        SCOPED_TRACE(asked);
        progress.ShowQuestion(asked);
        EXPECT_EQ(progress.CurQuestion, shown);
    }
    EXPECT_EQ(progress.MaxQuestion, 12);
}

TEST_F(TestProgressTest, DevModeSwitch)
{
    struct Case {
        const char* name;
        Lines arguments;
        bool on;
    };
    // The whole argument must match, ignoring the case of ASCII letters only. The literal with the
    // Cyrillic letter is split because the "de" after \xBE would otherwise be read as more
    // hexadecimal digits.
    const Case cases[] = {
        {"none", {}, false},
        {"lower case", {"devmode"}, true},
        {"upper case", {"DEVMODE"}, true},
        {"mixed case, after another argument", {"file.txt", "DevMode"}, true},
        {"leading dash", {"-devmode"}, false},
        {"trailing equals", {"devmode="}, false},
        {"Cyrillic o",
         {"devm\xD0\xBE"
          "de"},
         false},
        {"Windows-1251 letters are not folded", {"DEVMOD\xC5"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTestPage fresh;
        TestProgress run(content, fresh);
        run.startUp(c.arguments);
        // The switch sets MaxQuestion to 100, which unlocks every tag and the Next button, while
        // question 1 stays on display. Its marker shows because it already has an answer.
        EXPECT_EQ(run.MaxQuestion, c.on ? 100 : 1);
        EXPECT_EQ(fresh.reportTagEnabled, c.on);
        EXPECT_EQ(fresh.tagEnabled[4], c.on);
        EXPECT_EQ(fresh.buttonEnabled.at(PageButton::NextBtn), c.on);
        EXPECT_EQ(fresh.markerVisible, c.on);
        EXPECT_EQ(run.CurQuestion, 1);
        EXPECT_TRUE(fresh.msgPanVisible);
        EXPECT_EQ(Cp1251::toUtf8(fresh.captions[PageLabel::MsgCaption]), "Блок 1: Страх");
    }
}

TEST_F(TestProgressTest, DevModeAnswersAtRandom)
{
    progress.startUp({"devmode"});
    int yes = 0;
    for (const std::int32_t answer : progress.Answers) {
        EXPECT_TRUE(answer == 0 || answer == 1);
        yes += answer;
    }
    // Only a draw of nothing but yes or nothing but no fails here, so the test does not depend on
    // particular random values.
    EXPECT_GT(yes, 0);
    EXPECT_LT(yes, QuestionCount);
    EXPECT_EQ(reportRuns, 0) << "the report is unlocked, not run";
}

TEST_F(TestProgressTest, WithoutBlocksEveryQuestionIsInBlockOne)
{
    setBlocks({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    progress.startUp({});
    // A tag is enabled once MaxQuestion reaches the block's First, and 0 is below question 1 from
    // the start. No question lies in 0 to 0, so the current block falls back to 1.
    EXPECT_TRUE(page.tagEnabled[2] && page.tagEnabled[3] && page.tagEnabled[4]);
    EXPECT_EQ(progress.CurBlock, 1);
    EXPECT_TRUE(page.tagSelected[1]);
    progress.YesBtnClick();
    EXPECT_EQ(progress.CurBlock, 1);
    progress.BlockTag1Click(3);
    EXPECT_EQ(progress.CurQuestion, 1) << "a First of 0 is clamped to question 1";
    EXPECT_EQ(progress.CurBlock, 1);
}

TEST_F(TestProgressTest, QuestionsOutsideEveryRangeCountAsBlockOne)
{
    // Leaves questions 30 and 61 without a block. Tag 4 is enabled because its First of -10 is
    // already passed, tag 3 stays locked because 200 is never reached.
    setBlocks({{1, 25}, {40, 60}, {200, 300}, {-10, -1}});
    progress.startUp({});
    answerUpTo(30);
    EXPECT_EQ(progress.CurBlock, 1);
    EXPECT_TRUE(page.tagEnabled[4]);
    EXPECT_FALSE(page.tagEnabled[3]);
    answerUpTo(40);
    EXPECT_EQ(progress.CurBlock, 2);
    answerUpTo(61);
    EXPECT_EQ(progress.CurBlock, 1);
    EXPECT_TRUE(page.tagSelected[1]);
}

TEST_F(TestProgressTest, ATakenUpTestShowsWhatTheSessionShowed)
{
    struct Case {
        const char* name;
        int answered; // questions answered in the session, in order, yes on every third
        int backTo; // the question then gone back to
    };
    // After 10 answers question 11 is shown, so the first case goes back one step. After 99
    // answers the position is still 99, and the case "finished" needs no step back.
    const Case cases[] = {
        {"first block", 10, 10}, {"second block, moved back", 40, 33}, {"back into the first block", 40, 3},
        {"finished", 99, 99},    {"finished, moved back", 99, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestContent sessionContent = content;
        FakeTestPage sessionPage;
        TestProgress session(sessionContent, sessionPage);
        session.startUp({});
        for (int k = 1; k <= c.answered; ++k)
            k % 3 == 0 ? session.YesBtnClick() : session.NoBtnClick();
        while (session.CurQuestion > c.backTo)
            session.PrevBtnClick();

        FakeTestPage resumedPage;
        TestProgress resumed(sessionContent, resumedPage);
        int resumedReports = 0;
        resumed.ReportTagClick = [&] { ++resumedReports; };
        resumed.startUp({});
        // Only the answers and the two question numbers are handed over; the block, captions, tags
        // and marker compared below have to be worked out from them.
        resumed.resume(session.Answers, session.CurQuestion, session.MaxQuestion);

        EXPECT_EQ(resumed.Answers, session.Answers);
        EXPECT_EQ(resumed.CurQuestion, session.CurQuestion);
        EXPECT_EQ(resumed.MaxQuestion, session.MaxQuestion);
        EXPECT_EQ(resumed.CurBlock, session.CurBlock);
        EXPECT_EQ(resumedPage.captions, sessionPage.captions);
        EXPECT_EQ(resumedPage.tagEnabled, sessionPage.tagEnabled);
        EXPECT_EQ(resumedPage.tagSelected, sessionPage.tagSelected);
        EXPECT_EQ(resumedPage.buttonEnabled, sessionPage.buttonEnabled);
        EXPECT_EQ(resumedPage.reportTagEnabled, sessionPage.reportTagEnabled);
        EXPECT_EQ(resumedPage.markerVisible, sessionPage.markerVisible);
        // A hidden marker may keep a position from an earlier question, and the two pages got here
        // by different moves.
        if (sessionPage.markerVisible)
            EXPECT_EQ(resumedPage.markerLeft, sessionPage.markerLeft);
        EXPECT_EQ(resumedPage.viewerLines, sessionPage.viewerLines);
        // The block's message is shown again, to be passed with Space as on entering the block.
        EXPECT_TRUE(resumedPage.msgPanVisible);
        // Taking up a finished test does not run the report: the window shows it when asked to.
        EXPECT_FALSE(resumedPage.reportTagSelected);
        EXPECT_EQ(resumedReports, 0);
    }
}
