#include "ProgressKeeper.h"

#include <chrono>

ProgressKeeper::ProgressKeeper(std::unique_ptr<StateStore> store, std::string fingerprint, Clock now)
    : m_store(std::move(store))
    , m_fingerprint(std::move(fingerprint))
    , m_now(std::move(now))
{
}

std::int64_t ProgressKeeper::SystemClock()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<TestState> ProgressKeeper::Kept() const
{
    const std::optional<std::string> text = m_store->Read();
    if (!text)
        return std::nullopt;
    std::optional<TestState> state = TestState::Parse(*text);
    if (!state || state->Fingerprint != m_fingerprint || state->AnsweredCount() < 1)
        return std::nullopt;
    return state;
}

void ProgressKeeper::Resume(const TestState& state) { m_startedAt = state.StartedAt; }

bool ProgressKeeper::Keep(const TestProgress& progress)
{
    // Nothing answered yet is nothing to come back to; a finished test whose report is saved
    // with these very answers is done.
    if (progress.MaxQuestion <= 1 || (progress.Finished() && m_savedAnswers == progress.Answers)) {
        m_store->Remove();
        return true;
    }
    if (!m_startedAt)
        m_startedAt = m_now();
    TestState state;
    state.Answers = progress.Answers;
    state.CurQuestion = progress.CurQuestion;
    state.MaxQuestion = progress.MaxQuestion;
    state.StartedAt = *m_startedAt;
    state.Fingerprint = m_fingerprint;
    return m_store->Write(state.Serialize());
}

void ProgressKeeper::Discard()
{
    m_store->Remove();
    m_startedAt.reset();
}

void ProgressKeeper::ReportSaved(const TAnswers& answers)
{
    m_store->Remove();
    m_savedAnswers = answers;
}
