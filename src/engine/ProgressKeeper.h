#pragma once

#include "StateStore.h"
#include "TestProgress.h"
#include "TestState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Keeps the test in progress in its store after every move, so that a later run can take it up
// again, and lets it go once its report is saved or the user starts over. Only a kept test of the
// same questionnaire is offered back; a store that cannot be read or written is as good as empty.
class ProgressKeeper {
public:
    using Clock = std::function<std::int64_t()>;

    ProgressKeeper(std::unique_ptr<StateStore> store, std::string fingerprint, Clock now = systemClock);

    // The kept test that can be taken up again: one with at least one answer, given to this
    // questionnaire. Nothing otherwise.
    std::optional<TestState> kept() const;
    // The test goes on from the kept one, which keeps its start time.
    void resume(const TestState& state);
    // Writes the test as it stands now; false when it could not be kept (WriteProblem says why).
    bool keep(const TestProgress& progress);
    std::string writeProblem() const { return m_store->writeProblem(); }
    // The user starts over: the kept test is removed.
    void discard();
    // The report of these answers has been saved: nothing is left to keep until they change.
    void reportSaved(const TAnswers& answers);

    static std::int64_t systemClock();

private:
    std::unique_ptr<StateStore> m_store;
    std::string m_fingerprint;
    Clock m_now;
    std::optional<std::int64_t> m_startedAt;
    std::optional<TAnswers> m_savedAnswers;
};
