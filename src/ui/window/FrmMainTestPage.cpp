// The test page as the test progress sees it.
#include "FrmMain.h"

#include "TKyViewer.h"
#include "UButtons.h"

// TLabel drops a caption equal to the present one, so setting the same text again causes no
// repaint.
void TMainForm::SetCaption(PageLabel label, const std::string& caption)
{
    switch (label) {
    case PageLabel::QNumLab: QNumLab->SetCaption(caption); break;
    case PageLabel::QuestionLab: QuestionLab->SetCaption(caption); break;
    case PageLabel::MsgCaption: MsgCaption->SetCaption(caption); break;
    }
}

// Blocks count from 1. BlockTags starts out with null pointers and must be filled before the test
// progress makes this call.
void TMainForm::setBlockTagEnabled(int block, bool enabled) { BlockTags[block]->SetEnabled(enabled); }

void TMainForm::setBlockTagSelected(int block, bool selected) { BlockTags[block]->SetSelected(selected); }

void TMainForm::setButtonEnabled(PageButton button, bool enabled)
{
    (button == PageButton::PrevBtn ? PrevBtn : NextBtn)->SetEnabled(enabled);
}

void TMainForm::setReportTagEnabled(bool enabled) { ReportTag->SetEnabled(enabled); }

void TMainForm::setReportTagSelected(bool selected) { ReportTag->SetSelected(selected); }

// The left edge is relative to TestPan, where AnswerShp lies too, so the mark can be placed from
// it without conversion.
int TMainForm::buttonLeft(AnswerButton button) const { return (button == AnswerButton::YesBtn ? YesBtn : NoBtn)->x(); }

int TMainForm::buttonWidth(AnswerButton button) const
{
    return (button == AnswerButton::YesBtn ? YesBtn : NoBtn)->width();
}

int TMainForm::answerShpWidth() const { return AnswerShp->Width(); }

void TMainForm::setAnswerShpVisible(bool visible) { AnswerShp->SetVisible(visible); }

void TMainForm::setAnswerShpLeft(int left) { AnswerShp->SetLeft(left); }

void TMainForm::setMsgPanVisible(bool visible) { MsgPan->setVisible(visible); }

// Any value but BlockViewer selects the message viewer. Paint follows SetLines so that it works on
// the new text.
void TMainForm::setViewerLines(PageViewer viewer, std::vector<std::string> lines)
{
    TKyViewer* target = viewer == PageViewer::BlockViewer ? BlockViewer : MsgViewer;
    target->SetLines(std::move(lines));
    target->Paint();
}
