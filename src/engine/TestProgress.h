#pragma once

#include "TestContent.h"
#include "TestPage.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The user's answers and place in the questionnaire, and what the test page shows after every
// move. Finishing the questionnaire runs ReportTagClick, which the main window sets to the click
// handler of its "Отчет" tag; an error raised there leaves ShowQuestion with the position unchanged.
class TestProgress {
public:
    TestProgress(const TestContent& content, TestPage& page);

    // The start-up steps that follow content loading, apart from the help text and BlockTags,
    // which are the window's: clears Answers, starts at question 1, looks for `devmode` among
    // the command-line arguments (without the program name) and shows question 1.
    void startUp(const std::vector<std::string>& arguments);
    static bool isDevModeSwitch(std::string_view argument);
    // Takes up a test of an earlier run after the start-up steps: its answers and furthest
    // question, then ShowQuestion(curQuestion), as if the answers had been given in this run.
    void resume(const TAnswers& answers, int curQuestion, int maxQuestion);

    void ShowQuestion(int n);
    void ShowBlockMessage(int n);

    void YesBtnClick();
    void NoBtnClick();
    void PrevBtnClick();
    void NextBtnClick();
    // The click on the tag of the given block (the tag's Tag, 1 to 4).
    void BlockTag1Click(int block);
    void ContinueBtnClick();

    bool finished() const { return MaxQuestion > QuestionCount; }

    TAnswers Answers;
    std::int32_t CurQuestion = 1;
    std::int32_t MaxQuestion = 1;
    std::int32_t CurBlock = 2;
    std::function<void()> ReportTagClick;

private:
    void answer(int value);
    void fillRandomAnswers();

    const TestContent& m_content;
    TestPage& m_page;
};
