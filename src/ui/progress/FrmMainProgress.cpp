// Keeping the test in progress between runs.
#include "FrmMain.h"

#include "ErrorBox.h"
#include "UButtons.h"

#include <QTimer>
#include <algorithm>
#include <utility>

// The constructor calls this only after FormCreate has succeeded. If it returns early, m_keeper
// stays null, which the methods below take to mean that nothing is kept.
void TMainForm::startKeeping(const StateStoreOpener& openStore)
{
    if (!openStore || std::ranges::any_of(m_arguments, TestProgress::isDevModeSwitch))
        return;
    std::unique_ptr<StateStore> store = openStore();
    if (!store)
        return;
    m_keeper = std::make_unique<ProgressKeeper>(std::move(store), TestState::contentFingerprint(m_appDir));
    m_kept = m_keeper->kept();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    TPanel::paintEvent(event);
    // The question comes once the window stands on the screen with its "О программе" page.
    if (m_kept)
        QTimer::singleShot(0, this, [this] { runGuarded([this] { offerResume(); }); });
}

void TMainForm::offerResume()
{
    // Taken out before the box opens: the box runs its own event loop, and a repaint behind it
    // would otherwise ask again. Timers queued by several paints also find nothing after the
    // first.
    const std::optional<TestState> state = std::exchange(m_kept, std::nullopt);
    if (!state || !m_keeper)
        return;
    const ResumeQuestion question =
        state->finished() ? ResumeQuestion{QStringLiteral("Тест пройден, но отчет не сохранен. Показать результаты?"),
                                           QStringLiteral("Показать")}
                          : ResumeQuestion{QStringLiteral("Продолжить незаконченный тест? Отвечено вопросов: %1 из %2.")
                                               .arg(state->answeredCount())
                                               .arg(QuestionCount),
                                           QStringLiteral("Продолжить")};
    if (AskResume(this, question) == ResumeChoice::StartOver) {
        m_keeper->discard();
        return;
    }
    m_keeper->resume(*state);
    // The answers must be back before a page is shown, because ReportTagClick computes the results
    // from them.
    Progress.resume(state->Answers, state->CurQuestion, state->MaxQuestion);
    if (state->finished()) {
        // The click handler clears the other tags but not its own, so that one is selected here.
        ReportTag->SetSelected(true);
        ReportTagClick(ReportTag);
    } else {
        TestTag->SetSelected(true);
        TestTagClick(TestTag);
    }
}

// Runs a step of the test and saves the progress afterwards, even when the step throws; the
// exception then goes on to the caller.
void TMainForm::moving(const std::function<void()>& move)
{
    try {
        move();
    } catch (...) {
        keepProgress();
        throw;
    }
    keepProgress();
}

// The order of the conditions matters: the told flag is set only once a save has really failed,
// and later failures stay silent.
void TMainForm::keepProgress()
{
    // A test that cannot be kept is told once, so that nobody counts on coming back to it.
    if (m_keeper && !m_keeper->keep(Progress) && !std::exchange(m_keepingFailureTold, true))
        ErrorBox::show(QStringLiteral("Ход теста не сохраняется: %1. Тест можно пройти до конца, но если закрыть "
                                      "программу раньше, продолжить его будет нельзя.")
                           .arg(QString::fromStdString(m_keeper->writeProblem())));
}
