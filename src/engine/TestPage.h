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
    virtual void SetBlockTagEnabled(int block, bool enabled) = 0;
    virtual void SetBlockTagSelected(int block, bool selected) = 0;
    virtual void SetButtonEnabled(PageButton button, bool enabled) = 0;
    virtual void SetReportTagEnabled(bool enabled) = 0;
    virtual void SetReportTagSelected(bool selected) = 0;

    virtual int ButtonLeft(AnswerButton button) const = 0;
    virtual int ButtonWidth(AnswerButton button) const = 0;
    virtual int AnswerShpWidth() const = 0;
    virtual void SetAnswerShpVisible(bool visible) = 0;
    virtual void SetAnswerShpLeft(int left) = 0;

    virtual void SetMsgPanVisible(bool visible) = 0;
    // The viewer's SetLines with the given mark-up lines, followed by a repaint of the viewer.
    virtual void SetViewerLines(PageViewer viewer, std::vector<std::string> lines) = 0;
};
