/*
 * Writes a list's filter and starting point as an address query, leaving out whatever has its
 * default value.
 */
#include "ListQuery.h"

#include "PercentEncoding.h"

std::string_view ListQuery::nameOf(State state)
{
    switch (state) {
    case State::NotStarted: return "new";
    case State::InProgress: return "started";
    case State::Finished: return "finished";
    case State::Any: break;
    }
    return "";
}

std::string ListQuery::query(std::int64_t before, std::int64_t after) const
{
    std::string text;
    const auto add = [&text](std::string_view name, const std::string& value) {
        // The first part gets '?' and later ones '&': new invitations before id 120 give
        // "?state=new&before=120". Values are percent-encoded, so an '&' typed in a name cannot
        // split the query.
        text += (text.empty() ? "?" : "&") + std::string(name) + "=" + percentEncoded(value);
    };
    if (!NameHas.empty())
        add("q", NameHas);
    if (Shown != State::Any)
        add("state", std::string(nameOf(Shown)));
    if (before != 0)
        add("before", std::to_string(before));
    if (after != 0)
        add("after", std::to_string(after));
    return text;
}
