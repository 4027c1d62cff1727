#pragma once

#include "TestPage.h"

#include <array>

// The test page as a respondent's browser shows it: which buttons and block tags the window would
// enable, and whether the block's introduction covers the question. Positions mean nothing here.
class ProgressRecorder : public TestPage {
public:
    void SetCaption(PageLabel, const std::string&) override {}
    void setBlockTagEnabled(int block, bool enabled) override { BlockEnabled.at(std::size_t(block)) = enabled; }
    void setBlockTagSelected(int, bool) override {}
    void setButtonEnabled(PageButton button, bool enabled) override
    {
        (button == PageButton::PrevBtn ? PrevEnabled : NextEnabled) = enabled;
    }
    void setReportTagEnabled(bool) override {}
    void setReportTagSelected(bool) override {}
    int buttonLeft(AnswerButton) const override { return 0; }
    int buttonWidth(AnswerButton) const override { return 0; }
    int answerShpWidth() const override { return 0; }
    void setAnswerShpVisible(bool) override {}
    void setAnswerShpLeft(int) override {}
    void setMsgPanVisible(bool visible) override { MsgVisible = visible; }
    void setViewerLines(PageViewer, std::vector<std::string>) override {}

    // Block 1's tag is always enabled; the window enables the others as the test reaches them.
    std::array<bool, 5> BlockEnabled{false, true, false, false, false};
    bool PrevEnabled = false;
    bool NextEnabled = false;
    bool MsgVisible = false;
};
