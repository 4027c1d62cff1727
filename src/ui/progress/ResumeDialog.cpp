/*
 * Puts the question in a modal box with two buttons and turns the outcome into a choice.
 */
#include "ResumeDialog.h"

#include "ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

QString startOverCaption() { return QStringLiteral("Начать заново"); }

ResumeChoice execResumeDialog(QWidget* parent, const ResumeQuestion& question)
{
    QMessageBox box(QMessageBox::Question, ErrorBox::Caption(), question.Text, QMessageBox::NoButton, parent);
    QPushButton* keep = box.addButton(question.KeepCaption, QMessageBox::AcceptRole);
    QPushButton* startOver = box.addButton(startOverCaption(), QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    // Neither button has the reject role, so Qt would not pick an escape button by itself.
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == startOver ? ResumeChoice::StartOver : ResumeChoice::Keep;
}
