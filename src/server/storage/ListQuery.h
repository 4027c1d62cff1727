#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Which invitations a page of the practitioner's list shows: the latest first, at most Limit, of
// one state, whose names hold a text, and where the page begins. Pages are found by the id next
// to them (keyset paging), never by an offset, so that a page costs the same however many
// invitations there are.
struct ListQuery {
    enum class State { Any, NotStarted, InProgress, Finished };
    static constexpr int PageSize = 50;

    State Shown = State::Any;
    std::string NameHas; // UTF-8 as typed, without case; empty: any name
    std::int64_t Before = 0; // only ids below this one; 0: from the latest
    std::int64_t After = 0; // only ids above this one, the nearest of them (a page back); 0: none
    int Limit = PageSize;

    // A state as the query names it: "", "new", "started", "finished".
    static std::string_view nameOf(State state);
    // The address's query for the same state and name and another start; "" for the first page
    // of every invitation. The site reads it back (listQueryOf).
    std::string query(std::int64_t before, std::int64_t after) const;

    bool operator==(const ListQuery&) const = default;
};
