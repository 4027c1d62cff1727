#pragma once

#include "TestPage.h"

// A test page that shows nothing; the progress only needs somewhere to send its captions.
class BlankPage : public TestPage {
public:
    void SetCaption(PageLabel, const std::string&) override {}
    void SetBlockTagEnabled(int, bool) override {}
    void SetBlockTagSelected(int, bool) override {}
    void SetButtonEnabled(PageButton, bool) override {}
    void SetReportTagEnabled(bool) override {}
    void SetReportTagSelected(bool) override {}
    int ButtonLeft(AnswerButton) const override { return 0; }
    int ButtonWidth(AnswerButton) const override { return 10; }
    int AnswerShpWidth() const override { return 4; }
    void SetAnswerShpVisible(bool) override {}
    void SetAnswerShpLeft(int) override {}
    void SetMsgPanVisible(bool) override {}
    void SetViewerLines(PageViewer, std::vector<std::string>) override {}
};
