#pragma once

#include "SqlStorage.h"
#include "Token.h"

#include <gtest/gtest.h>

// The list's pages as every storage must give them: five invitations, two of them started and
// one of those finished, found by state, by name without case, and a page at a time either way.
inline void expectListedPages(SqlStorage& storage)
{
    std::vector<std::int64_t> ids;
    for (const char* name : {"Алексеев", "ёлкина", "Борисов", "Елкин", "Громов"})
        ids.push_back(storage.addAll({Token::hash(Token::generate())}, name, 1700000000).front());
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
    struct Case {
        const char* name;
        ListQuery query;
        std::vector<std::size_t> expected; // indexes into ids
    };
    const Case cases[] = {
        {"all, the latest first", {}, {4, 3, 2, 1, 0}},
        {"a page of two", {.Limit = 2}, {4, 3}},
        {"the page below an id", {.Before = ids[3], .Limit = 2}, {2, 1}},
        {"the page above an id", {.After = ids[0], .Limit = 2}, {2, 1}},
        {"the last page above", {.After = ids[2], .Limit = 2}, {4, 3}},
        {"not started", {.Shown = State::NotStarted}, {4, 2, 0}},
        {"in progress", {.Shown = State::InProgress}, {1}},
        {"finished", {.Shown = State::Finished}, {3}},
        {"a name without case, ё as е", {.NameHas = "ЕЛК"}, {3, 1}},
        {"a name and a state", {.Shown = State::Finished, .NameHas = "Ёлк"}, {3}},
        {"a LIKE sign is a letter", {.NameHas = "%"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> expected;
        for (const std::size_t index : c.expected)
            expected.push_back(ids[index]);
        std::vector<std::int64_t> found;
        for (const Respondent& r : storage.listed(c.query))
            found.push_back(r.Id);
        EXPECT_EQ(found, expected);
    }
}
