#pragma once

#include <string>
#include <vector>

enum class PageLabel { QNumLab, QuestionLab, MsgCaption };
enum class PageButton { PrevBtn, NextBtn };
enum class AnswerButton { YesBtn, NoBtn };
enum class PageViewer { BlockViewer, MsgViewer };

// What the test progress needs of the test page and its neighbours. The main window implements it
// over its controls; tests implement it with a recorder. Captions are Windows-1251 strings, block
// tags are numbered 1 to 4, and selecting a tag from here never runs its click handler.
class TestPage {
public:
    virtual ~TestPage() = default;

    virtual void SetCaption(PageLabel label, const std::string& caption) = 0;
    virtual void setBlockTagEnabled(int block, bool enabled) = 0;
    virtual void setBlockTagSelected(int block, bool selected) = 0;
    virtual void setButtonEnabled(PageButton button, bool enabled) = 0;
    virtual void setReportTagEnabled(bool enabled) = 0;
    virtual void setReportTagSelected(bool selected) = 0;

    virtual int buttonLeft(AnswerButton button) const = 0;
    virtual int buttonWidth(AnswerButton button) const = 0;
    virtual int answerShpWidth() const = 0;
    virtual void setAnswerShpVisible(bool visible) = 0;
    virtual void setAnswerShpLeft(int left) = 0;

    virtual void setMsgPanVisible(bool visible) = 0;
    // The viewer's SetLines with the given mark-up lines, followed by a repaint of the viewer.
    virtual void setViewerLines(PageViewer viewer, std::vector<std::string> lines) = 0;
};
