// What the window adds so that a screen reader follows the test and the keyboard alone can move
// through it.
#include "FrmMain.h"

#include "AccessibleButton.h"
#include "AccessibleGraphic.h"
#include "Cp1251.h"
#include "QtText.h"
#include "QuietCaretStyle.h"
#include "ReaderFocus.h"
#include "ReportFileName.h"
#include "SpokenArea.h"
#include "SpokenTexts.h"
#include "TKyViewer.h"
#include "UButtons.h"

#include <QKeyEvent>
#include <QTimer>

void TMainForm::createReaderAreas()
{
    HelpViewer->setAccessibleName(QStringLiteral("Справка"));
    QuietCaretStyle::install(*NameEd);
    // Each covers what it speaks for: the question area, the introduction's text, the table.
    QuestionPlace = std::make_unique<SpokenPlace>(*TestPan, QRect(24, 216, 465, 265));
    MessagePlace = std::make_unique<SpokenPlace>(*MsgPan, QRect(8, 64, 465, 233));
    QuestionPlace->speaksFor({AccessibleGraphic::of(*QNumLab), AccessibleGraphic::of(*QuestionLab),
                              QAccessible::queryAccessibleInterface(BlockViewer)});
    MessagePlace->speaksFor({AccessibleGraphic::of(*MsgCaption), QAccessible::queryAccessibleInterface(MsgViewer)});
    ReportPlace = std::make_unique<SpokenPlace>(*ReportPan, QRect(56, 55, 401, 426));
    // Below the save panel, on the sub-page's empty grey.
    TLabel::Style note;
    note.Font = font();
    note.Size = TLabel::Sizing::Fixed;
    note.Wrap = Canvas::TextWrap::WordWrap;
    SavedLab = ReportPan->add(std::make_unique<TLabel>(*ReportPan, QRect(72, 192, 369, 39), std::string(), note));
    SavedLab->SetVisible(false);
    SavedPlace = std::make_unique<SpokenPlace>(*ReportPan, SavedLab->boundsRect());
    SavedPlace->SetVisible(false);
}

bool TMainForm::moveByKey(const QKeyEvent& event)
{
    if (TestPan->isHidden())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier && event.key() >= Qt::Key_1 && event.key() <= Qt::Key_4) {
        BlockTags[event.key() - Qt::Key_0]->press();
        return true;
    }
    // Left and Right move only on a question: the introduction covers the buttons.
    if (modifiers != Qt::NoModifier || !MsgPan->isHidden())
        return false;
    if (event.key() == Qt::Key_Left) {
        PrevBtn->press();
        return true;
    }
    if (event.key() == Qt::Key_Right) {
        NextBtn->press();
        return true;
    }
    return false;
}

void TMainForm::speakAfterEvent()
{
    // The answer just given is said once, before whatever shows after it.
    const std::optional<bool> answered = std::exchange(m_answerToConfirm, std::nullopt);
    const QString confirmation = answered ? answerSpeech(*answered) + u' ' : QString();
    if (std::exchange(m_savedToSpeak, false)) {
        // The save dialog has just closed: the reader is sent on once the window is active again,
        // after the window's own focus has been told.
        if (isActiveWindow())
            speakSaved();
        else
            m_savedToSpeak = true;
        return;
    }
    if (std::exchange(m_reportToSpeak, false) && !ReportPan->isHidden() && SavePan->isHidden()) {
        ReportPlace->speak(confirmation + reportSpeech(ReportIndicators(Content.Keys, Results)));
        m_spokenPlace = ReportPlace.get();
        ++m_speeches;
        return;
    }
    speakTestPage(confirmation);
}

void TMainForm::speakTestPage(const QString& before)
{
    const bool tellContinue = std::exchange(m_continueToTell, false);
    if (TestPan->isHidden())
        return;
    SpokenPlace* place = QuestionPlace.get();
    QString text;
    if (!MsgPan->isHidden() && tellContinue) {
        // Said again at every press, however often.
        m_spokenPlace = MessagePlace.get();
        m_spokenText = continueSpeech();
        MessagePlace->speak(m_spokenText);
        ++m_speeches;
        return;
    }
    if (!MsgPan->isHidden()) {
        place = MessagePlace.get();
        text = blockSpeech(MsgCaption->Caption(), MsgViewer->plainText());
    } else {
        const int question = Progress.CurQuestion;
        std::optional<bool> answer;
        if (question < Progress.MaxQuestion)
            answer = Progress.Answers[question] == 1;
        text = questionSpeech(question, Content.Questions[question], answer);
        markChosen(YesBtn, answer == true);
        markChosen(NoBtn, answer == false);
    }
    if (place == m_spokenPlace && text == m_spokenText)
        return;
    m_spokenPlace = place;
    m_spokenText = text;
    place->speak(before + text);
    ++m_speeches;
}

void TMainForm::focusNameBoxIfShown()
{
    if (!ReportPan->isHidden() && !SavePan->isHidden())
        NameEd->setFocus(Qt::OtherFocusReason);
}

QString TMainForm::initialReportName() const
{
    const std::string typed = NameEd->text().trimmed().toStdString();
    return typed.empty() ? QString() : QString::fromStdString(safeReportFileName(typed));
}

void TMainForm::showSaved(const QString& path)
{
    SavedLab->SetCaption(Cp1251::fromUtf8(savedSpeech(path).toStdString()));
    m_savedText = savedSpeech(path);
    showSavedNote();
    // The keyboard leaves the name box, so that the reader can stay on the note; Tab goes back.
    if (focusWidget() == NameEd)
        setFocus(Qt::OtherFocusReason);
    m_savedToSpeak = true;
}

void TMainForm::showSavedNote()
{
    const bool shown = !SavedLab->Caption().empty() && !SavePan->isHidden();
    SavedLab->SetVisible(shown);
    SavedPlace->SetVisible(shown);
}

void TMainForm::changeEvent(QEvent* event)
{
    TPanel::changeEvent(event);
    // Once the window's own focus has been told, a reader that comes back to the window is sent to
    // what it shows: a screen reader left on the frame would take the next focused object without
    // a word.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            if (!isActiveWindow())
                return;
            if (std::exchange(m_savedToSpeak, false)) {
                speakSaved();
                return;
            }
            if (focusWidget() == NameEd)
                return;
            m_spokenPlace = nullptr;
            if (!TestPan->isHidden())
                speakTestPage();
            else
                announceFocus(AboutTag->Selected() ? AboutTag : ReportTag);
        });
}

void TMainForm::speakSaved()
{
    if (SavedLab->Visible()) {
        SavedPlace->speak(m_savedText);
        ++m_speeches;
    }
}

void TMainForm::announceFocus(QObject* control) { ReaderFocus::moveTo(QAccessible::queryAccessibleInterface(control)); }

void TMainForm::markChosen(TKyButton* button, bool chosen)
{
    if (button->property(ChosenProperty) == QVariant(chosen))
        return;
    button->setProperty(ChosenProperty, chosen);
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}
