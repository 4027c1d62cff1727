/*
 * Fills a storage with five invitations and runs a table of list queries over it, so that
 * different SqlStorage kinds can be held to the same results. The storage must be empty at the
 * start, since the first case expects exactly these five. Expected rows are written as indexes
 * into the ids just made, whatever numbers the database gives.
 */
#pragma once

#include "SecretToken.h"
#include "SqlStorage.h"

#include <gtest/gtest.h>

// The list's pages as every storage must give them: five invitations, two of them started and
// one of those finished, found by state, by name without case, and a page at a time either way.
inline void expectListedPages(SqlStorage& storage)
{
    std::vector<std::int64_t> ids;
    for (const char* name : {"Алексеев", "ёлкина", "Борисов", "Елкин", "Громов"})
        ids.push_back(storage.addAll({SecretToken::hash(SecretToken::generate())}, name, 1700000000).front());
    // Reads the record afresh, so the update carries its current revision. A failed ASSERT leaves
    // only this lambda, not the whole check.
    const auto change = [&](std::size_t index, bool finished) {
        Respondent r = *storage.findById(ids[index]);
        r.Started = true;
        if (finished) {
            r.MaxQuestion = QuestionCount + 1;
            r.CurQuestion = QuestionCount;
            r.CurBlock = BlockCount;
            r.FinishedAt = 1700000500;
            r.FinishedDate = "2023-11-14";
        }
        ASSERT_TRUE(storage.update(r));
    };
    change(1, false);
    change(3, true);
    using State = ListQuery::State;
    // Zero for `before` or `after` means no bound on that side.
    const auto query = [](State shown, const std::string& name, std::int64_t before, std::int64_t after, int limit) {
        ListQuery made;
        made.Shown = shown;
        made.NameHas = name;
        made.Before = before;
        made.After = after;
        made.Limit = limit;
        return made;
    };
    constexpr int page = ListQuery::PageSize;
    struct Case {
        const char* name;
        ListQuery query;
        std::vector<std::size_t> expected; // indexes into ids
    };
    // The page above ids[0] with a limit of two is {2, 1}: the two nearest above it, still latest
    // first, and not the newest two, {4, 3}.
    const Case cases[] = {
        {"all, the latest first", query(State::Any, "", 0, 0, page), {4, 3, 2, 1, 0}},
        {"a page of two", query(State::Any, "", 0, 0, 2), {4, 3}},
        {"the page below an id", query(State::Any, "", ids[3], 0, 2), {2, 1}},
        {"the page above an id", query(State::Any, "", 0, ids[0], 2), {2, 1}},
        {"the last page above", query(State::Any, "", 0, ids[2], 2), {4, 3}},
        {"not started", query(State::NotStarted, "", 0, 0, page), {4, 2, 0}},
        {"in progress", query(State::InProgress, "", 0, 0, page), {1}},
        {"finished", query(State::Finished, "", 0, 0, page), {3}},
        {"a name without case, ё as е", query(State::Any, "ЕЛК", 0, 0, page), {3, 1}},
        {"a name and a state", query(State::Finished, "Ёлк", 0, 0, page), {3}},
        {"a LIKE sign is a letter", query(State::Any, "%", 0, 0, page), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> expected;
        for (const std::size_t index : c.expected)
            expected.push_back(ids[index]);
        std::vector<std::int64_t> found;
        for (const Respondent& r : storage.listed(c.query))
            found.push_back(r.Id);
        // Compares the order as well as the members.
        EXPECT_EQ(found, expected);
    }
}
