/*
 * Decides when the test in progress is written to the store, when it is removed and whether a
 * stored one is offered again. The first keep that writes fixes the start time unless resume has
 * already supplied one, so resume must come before that keep; discard clears it. reportSaved
 * remembers the reported answers, and keep compares a finished test with them.
 */
#include "ProgressKeeper.h"

#include <chrono>

ProgressKeeper::ProgressKeeper(std::unique_ptr<StateStore> store, std::string fingerprint, Clock now)
    : m_store(std::move(store))
    , m_fingerprint(std::move(fingerprint))
    , m_now(std::move(now))
{
}

std::int64_t ProgressKeeper::systemClock()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<TestState> ProgressKeeper::kept() const
{
    const std::optional<std::string> text = m_store->read();
    if (!text)
        return std::nullopt;
    std::optional<TestState> state = TestState::parse(*text);
    if (!state || state->Fingerprint != m_fingerprint || state->answeredCount() < 1)
        return std::nullopt;
    return state;
}

void ProgressKeeper::resume(const TestState& state) { m_startedAt = state.StartedAt; }

bool ProgressKeeper::keep(const TestProgress& progress)
{
    // Nothing answered yet is nothing to come back to; a finished test whose report is saved
    // with these very answers is done.
    if (progress.MaxQuestion <= 1 || (progress.finished() && m_savedAnswers == progress.Answers)) {
        // The result is true because nothing failed to be kept.
        m_store->remove();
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
    return m_store->write(state.serialize());
}

void ProgressKeeper::discard()
{
    m_store->remove();
    m_startedAt.reset();
}

void ProgressKeeper::reportSaved(const TAnswers& answers)
{
    m_store->remove();
    // Once an answer is changed, the comparison in keep no longer matches and the finished test is
    // stored again.
    m_savedAnswers = answers;
}
