#pragma once

#include "StateStore.h"

#include <string>
#include <utility>

// In place of a store that could not be had: nothing is read, and every write fails with the
// reason, so that the user is told the test is not kept.
class UnkeptStore : public StateStore {
public:
    explicit UnkeptStore(std::string problem)
        : m_problem(std::move(problem))
    {
    }

    std::optional<std::string> read() override { return std::nullopt; }
    bool write(std::string_view) override { return false; }
    std::string writeProblem() const override { return m_problem; }
    void remove() override {}

private:
    std::string m_problem;
};
