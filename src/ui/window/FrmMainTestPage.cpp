// The test page as the test progress sees it.
#include "FrmMain.h"

#include "TKyViewer.h"
#include "UButtons.h"

void TMainForm::SetCaption(PageLabel label, const std::string& caption)
{
    switch (label) {
    case PageLabel::QNumLab: QNumLab->SetCaption(caption); break;
    case PageLabel::QuestionLab: QuestionLab->SetCaption(caption); break;
    case PageLabel::MsgCaption: MsgCaption->SetCaption(caption); break;
    }
}

void TMainForm::SetBlockTagEnabled(int block, bool enabled) { BlockTags[block]->SetEnabled(enabled); }

void TMainForm::SetBlockTagSelected(int block, bool selected) { BlockTags[block]->SetSelected(selected); }

void TMainForm::SetButtonEnabled(PageButton button, bool enabled)
{
    (button == PageButton::PrevBtn ? PrevBtn : NextBtn)->SetEnabled(enabled);
}

void TMainForm::SetReportTagEnabled(bool enabled) { ReportTag->SetEnabled(enabled); }

void TMainForm::SetReportTagSelected(bool selected) { ReportTag->SetSelected(selected); }

int TMainForm::ButtonLeft(AnswerButton button) const { return (button == AnswerButton::YesBtn ? YesBtn : NoBtn)->x(); }

int TMainForm::ButtonWidth(AnswerButton button) const
{
    return (button == AnswerButton::YesBtn ? YesBtn : NoBtn)->width();
}

int TMainForm::AnswerShpWidth() const { return AnswerShp->Width(); }

void TMainForm::SetAnswerShpVisible(bool visible) { AnswerShp->SetVisible(visible); }

void TMainForm::SetAnswerShpLeft(int left) { AnswerShp->SetLeft(left); }

void TMainForm::SetMsgPanVisible(bool visible) { MsgPan->setVisible(visible); }

void TMainForm::SetViewerLines(PageViewer viewer, std::vector<std::string> lines)
{
    TKyViewer* target = viewer == PageViewer::BlockViewer ? BlockViewer : MsgViewer;
    target->SetLines(std::move(lines));
    target->Paint();
}
