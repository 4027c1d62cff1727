/*
 * Lets tests run the code that works on a TestPage and then read what it last put there. Setters
 * overwrite a public field or map entry and raise one common counter, while the getters answer
 * from public numbers and count nothing.
 */
#pragma once

#include "OneBased.h"
#include "TestPage.h"

#include <map>
#include <string>
#include <vector>

// A test page without widgets: it keeps the state the progress has set and counts the calls.
class FakeTestPage : public TestPage {
public:
    // The comma makes note() run first, then the assignment. A call counts even if it sets the
    // value already there.
    void SetCaption(PageLabel label, const std::string& caption) override { note(), captions[label] = caption; }
    void setBlockTagEnabled(int block, bool enabled) override { note(), tagEnabled[block] = enabled; }
    void setBlockTagSelected(int block, bool selected) override { note(), tagSelected[block] = selected; }
    void setButtonEnabled(PageButton button, bool enabled) override { note(), buttonEnabled[button] = enabled; }
    void setReportTagEnabled(bool enabled) override { note(), reportTagEnabled = enabled; }
    void setReportTagSelected(bool selected) override { note(), reportTagSelected = selected; }

    int buttonLeft(AnswerButton button) const override { return button == AnswerButton::YesBtn ? yesLeft : noLeft; }
    // Both buttons share one width, so the argument is not looked at.
    int buttonWidth(AnswerButton) const override { return buttonsWidth; }
    int answerShpWidth() const override { return markerWidth; }
    void setAnswerShpVisible(bool visible) override { note(), markerVisible = visible; }
    void setAnswerShpLeft(int left) override { note(), markerLeft = left; }

    void setMsgPanVisible(bool visible) override { note(), msgPanVisible = visible; }
    void setViewerLines(PageViewer viewer, std::vector<std::string> lines) override
    {
        note();
        viewerLines[viewer] = std::move(lines);
        ++viewerUpdates[viewer];
    }

    // The positions and widths a caller is told; a test may change them beforehand.
    int yesLeft = 40;
    int noLeft = 300;
    int buttonsWidth = 105;
    int markerWidth = 21;

    std::map<PageLabel, std::string> captions;
    OneBased<bool, 4> tagEnabled;
    OneBased<bool, 4> tagSelected;
    std::map<PageButton, bool> buttonEnabled;
    bool reportTagEnabled = false;
    bool reportTagSelected = false;
    bool markerVisible = false;
    // Stays at -1 until the marker is first placed.
    int markerLeft = -1;
    bool msgPanVisible = false;
    std::map<PageViewer, std::vector<std::string>> viewerLines;
    // Counts every replacement of a viewer's lines, equal ones included.
    std::map<PageViewer, int> viewerUpdates;
    int calls = 0;

private:
    int note() { return ++calls; }
};
