#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the question about a kept test says: its text and the caption of the button that keeps
// the answers ("Продолжить" or "Показать"); the other button is "Начать заново".
struct ResumeQuestion {
    QString Text;
    QString KeepCaption;
};

enum class ResumeChoice { Keep, StartOver };

// Asks whether to take up the kept test; tests put their own answer in place of the modal box.
using ResumeDialogRunner = std::function<ResumeChoice(QWidget* parent, const ResumeQuestion& question)>;

// A message box titled "Кординель". Keeping is the default: Enter, Escape and closing the box
// keep the answers, and only the button "Начать заново" discards them.
ResumeChoice execResumeDialog(QWidget* parent, const ResumeQuestion& question);

QString startOverCaption(); // "Начать заново"
