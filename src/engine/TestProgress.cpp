/*
 * Moves the user through the questionnaire: answers, the previous and next buttons and the block
 * tags go through ShowQuestion, which limits the target, stores the position and sets the page's
 * controls from it. MaxQuestion is the furthest question reached, so the questions below it count
 * as answered, and QuestionCount + 1 means a finished test. The block text and its message are
 * renewed only when the block differs from CurBlock.
 */
#include "TestProgress.h"

#include "Cp1251.h"

#include <algorithm>
#include <chrono>
#include <random>

TestProgress::TestProgress(const TestContent& content, TestPage& page)
    : m_content(content)
    , m_page(page)
{
}

bool TestProgress::isDevModeSwitch(std::string_view argument)
{
    constexpr std::string_view devmode = "devmode";
    if (argument.size() != devmode.size())
        return false;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != devmode[i])
            return false;
    }
    return true;
}

void TestProgress::startUp(const std::vector<std::string>& arguments)
{
    Answers.fill(0);
    // Block 2 makes ShowQuestion(1) see a change of block when question 1 lies in block 1;
    // starting from 1 would leave that block's text and message unshown.
    CurBlock = 2;
    CurQuestion = 1;
    MaxQuestion = 1;
    for (const std::string& argument : arguments) {
        if (isDevModeSwitch(argument)) {
            fillRandomAnswers();
            MaxQuestion = 100;
            m_page.setReportTagEnabled(true);
            break;
        }
    }
    ShowQuestion(1);
}

void TestProgress::resume(const TAnswers& answers, int curQuestion, int maxQuestion)
{
    Answers = answers;
    MaxQuestion = std::clamp(maxQuestion, 1, QuestionCount + 1);
    if (finished())
        m_page.setReportTagEnabled(true);
    // A position of 100 would count as finishing again and run ReportTagClick, so it is held at
    // 99.
    ShowQuestion(std::min(curQuestion, QuestionCount));
}

void TestProgress::fillRandomAnswers()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks));
    std::bernoulli_distribution yes(0.5);
    for (std::int32_t& answer : Answers)
        answer = yes(generator) ? 1 : 0;
}

void TestProgress::ShowQuestion(int n)
{
    if (n < 1)
        n = 1;
    // One step past the furthest question is allowed, since answering question 5 for the first
    // time asks for 6; with MaxQuestion 5, a request for 50 also becomes 6.
    if (n > MaxQuestion + 1)
        n = MaxQuestion + 1;
    if (n > QuestionCount) {
        m_page.setReportTagEnabled(true);
        m_page.setReportTagSelected(true);
        // On the first finish MaxQuestion is still 99 here, so an error from the handler leaves
        // finished() false.
        if (ReportTagClick)
            ReportTagClick();
        CurQuestion = QuestionCount;
        MaxQuestion = QuestionCount + 1;
    } else {
        CurQuestion = n;
        if (n > MaxQuestion)
            MaxQuestion = n;
    }

    m_page.SetCaption(PageLabel::QNumLab, Cp1251::fromUtf8("Вопрос ") + std::to_string(CurQuestion));
    m_page.SetCaption(PageLabel::QuestionLab, m_content.Questions[CurQuestion]);
    for (int i = 2; i <= BlockCount; ++i)
        m_page.setBlockTagEnabled(i, m_content.Blocks[i].First <= MaxQuestion);

    // The first block whose range holds the question wins, and a question outside all ranges falls
    // to block 1.
    int j = 1;
    for (int i = 1; i <= BlockCount; ++i) {
        if (m_content.Blocks[i].First <= CurQuestion && CurQuestion <= m_content.Blocks[i].Last) {
            j = i;
            break;
        }
    }
    if (j != CurBlock) {
        m_page.setBlockTagSelected(CurBlock, false);
        CurBlock = j;
        m_page.setBlockTagSelected(j, true);
        m_page.setViewerLines(PageViewer::BlockViewer, {"#W", m_content.Blocks[j].Text, ""});
        ShowBlockMessage(j);
    }

    m_page.setButtonEnabled(PageButton::PrevBtn, CurQuestion > 1);
    // After finishing, question 99 is below MaxQuestion 100, so the second condition is what
    // disables the button there.
    m_page.setButtonEnabled(PageButton::NextBtn, CurQuestion < MaxQuestion && CurQuestion < QuestionCount);

    // The question at MaxQuestion has no answer yet, although its entry in Answers may read 0 like
    // a "no".
    const bool answered = CurQuestion < MaxQuestion;
    m_page.setAnswerShpVisible(answered);
    if (answered) {
        const AnswerButton button = Answers[CurQuestion] == 1 ? AnswerButton::YesBtn : AnswerButton::NoBtn;
        // Centres the marker on the button: left 100, width 80 and marker width 20 give 130.
        m_page.setAnswerShpLeft(m_page.buttonLeft(button) + (m_page.buttonWidth(button) - m_page.answerShpWidth()) / 2);
    }
}

void TestProgress::ShowBlockMessage(int n)
{
    m_page.SetCaption(PageLabel::MsgCaption, Cp1251::fromUtf8("Блок ") + std::to_string(n) + ": " + BlockNames()[n]);
    m_page.setViewerLines(PageViewer::MsgViewer, {"#W", "#B+", "#S=12", m_content.Blocks[n].Text, ""});
    m_page.setMsgPanVisible(true);
}

void TestProgress::answer(int value)
{
    Answers[CurQuestion] = value;
    ShowQuestion(CurQuestion + 1);
}

void TestProgress::YesBtnClick() { answer(1); }

void TestProgress::NoBtnClick() { answer(0); }

void TestProgress::PrevBtnClick() { ShowQuestion(CurQuestion - 1); }

void TestProgress::NextBtnClick() { ShowQuestion(CurQuestion + 1); }

void TestProgress::BlockTag1Click(int block)
{
    if (block != CurBlock)
        ShowQuestion(m_content.Blocks[block].First);
}

void TestProgress::ContinueBtnClick() { m_page.setMsgPanVisible(false); }
