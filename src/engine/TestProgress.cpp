#include "TestProgress.h"

#include "Cp1251.h"

#include <chrono>
#include <random>

TestProgress::TestProgress(const TestContent& content, TestPage& page)
    : content_(content)
    , page_(page)
{
}

bool TestProgress::IsDevModeSwitch(std::string_view argument)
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

void TestProgress::StartUp(const std::vector<std::string>& arguments)
{
    Answers.fill(0);
    CurBlock = 2;
    CurQuestion = 1;
    MaxQuestion = 1;
    for (const std::string& argument : arguments) {
        if (IsDevModeSwitch(argument)) {
            fillRandomAnswers();
            MaxQuestion = 100;
            page_.SetReportTagEnabled(true);
            break;
        }
    }
    ShowQuestion(1);
}

void TestProgress::fillRandomAnswers()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks));
    std::bernoulli_distribution yes(0.5);
    for (std::int32_t& answer : Answers)
        answer = yes(generator) ? 1 : 0;
}

void TestProgress::ShowQuestion(int N)
{
    if (N < 1)
        N = 1;
    if (N > MaxQuestion + 1)
        N = MaxQuestion + 1;
    if (N > QuestionCount) {
        page_.SetReportTagEnabled(true);
        page_.SetReportTagSelected(true);
        if (ReportTagClick)
            ReportTagClick();
        CurQuestion = QuestionCount;
        MaxQuestion = QuestionCount + 1;
    } else {
        CurQuestion = N;
        if (N > MaxQuestion)
            MaxQuestion = N;
    }

    page_.SetCaption(PageLabel::QNumLab, Cp1251::fromUtf8("Вопрос ") + std::to_string(CurQuestion));
    page_.SetCaption(PageLabel::QuestionLab, content_.Questions[CurQuestion]);
    for (int i = 2; i <= BlockCount; ++i)
        page_.SetBlockTagEnabled(i, content_.Blocks[i].First <= MaxQuestion);

    int j = 1;
    for (int i = 1; i <= BlockCount; ++i) {
        if (content_.Blocks[i].First <= CurQuestion && CurQuestion <= content_.Blocks[i].Last) {
            j = i;
            break;
        }
    }
    if (j != CurBlock) {
        page_.SetBlockTagSelected(CurBlock, false);
        CurBlock = j;
        page_.SetBlockTagSelected(j, true);
        page_.SetViewerLines(PageViewer::BlockViewer, {"#W", content_.Blocks[j].Text, ""});
        ShowBlockMessage(j);
    }

    page_.SetButtonEnabled(PageButton::PrevBtn, CurQuestion > 1);
    page_.SetButtonEnabled(PageButton::NextBtn, CurQuestion < MaxQuestion && CurQuestion < QuestionCount);

    const bool answered = CurQuestion < MaxQuestion;
    page_.SetAnswerShpVisible(answered);
    if (answered) {
        const AnswerButton button = Answers[CurQuestion] == 1 ? AnswerButton::YesBtn : AnswerButton::NoBtn;
        page_.SetAnswerShpLeft(page_.ButtonLeft(button) + (page_.ButtonWidth(button) - page_.AnswerShpWidth()) / 2);
    }
}

void TestProgress::ShowBlockMessage(int N)
{
    page_.SetCaption(PageLabel::MsgCaption, Cp1251::fromUtf8("Блок ") + std::to_string(N) + ": " + BlockNames()[N]);
    page_.SetViewerLines(PageViewer::MsgViewer, {"#W", "#B+", "#S=12", content_.Blocks[N].Text, ""});
    page_.SetMsgPanVisible(true);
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
        ShowQuestion(content_.Blocks[block].First);
}

void TestProgress::ContinueBtnClick() { page_.SetMsgPanVisible(false); }
