/*
 * Stands in for a real page so that a TestProgress can be driven without a window: every setter
 * discards its arguments, and the getters return constants, so nothing the progress sends is kept
 * or can be read back.
 */
#pragma once

#include "TestPage.h"

// A test page that shows nothing; the progress only needs somewhere to send its captions.
class BlankPage : public TestPage {
public:
    void SetCaption(PageLabel, const std::string&) override {}
    void setBlockTagEnabled(int, bool) override {}
    void setBlockTagSelected(int, bool) override {}
    void setButtonEnabled(PageButton, bool) override {}
    void setReportTagEnabled(bool) override {}
    void setReportTagSelected(bool) override {}
    // Every button reports the same place and width.
    int buttonLeft(AnswerButton) const override { return 0; }
    int buttonWidth(AnswerButton) const override { return 10; }
    int answerShpWidth() const override { return 4; }
    void setAnswerShpVisible(bool) override {}
    void setAnswerShpLeft(int) override {}
    void setMsgPanVisible(bool) override {}
    void setViewerLines(PageViewer, std::vector<std::string>) override {}
};
