/*
 * Turns the query of a list address into a ListQuery, or into nothing as soon as one known field
 * is malformed. Values are checked strictly instead of being corrected, apart from spaces around
 * the name; fields left out keep the defaults of ListQuery.
 */
#include "ListAddress.h"

#include "Cp1251.h"
#include "FormData.h"
#include "InvitedName.h"

namespace {

// The largest number of 18 digits is below the limit of int64 (about 9.2 * 10^18), so stoll cannot
// overflow.
constexpr std::size_t MaxIdDigits = 18;
constexpr ListQuery::State states[] = {ListQuery::State::Any, ListQuery::State::NotStarted,
                                       ListQuery::State::InProgress, ListQuery::State::Finished};

// An id as the list's links give it: decimal from 1, without leading zeros; 0 when absent.
std::optional<std::int64_t> idOf(const std::string& text)
{
    if (text.empty())
        return 0;
    // The test for a leading zero also refuses "0" itself, which leaves 0 free to mean that no id
    // was given.
    if (text.size() > MaxIdDigits || text.front() == '0' || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

std::optional<ListQuery::State> stateOf(const std::string& text)
{
    for (const ListQuery::State state : states) {
        if (ListQuery::nameOf(state) == text)
            return state;
    }
    return std::nullopt;
}

} // namespace

std::optional<ListQuery> listQueryOf(std::string_view query)
{
    const auto fields = parseFormData(query);
    if (!fields)
        return std::nullopt;
    ListQuery list;
    for (const auto& [name, value] : *fields) {
        if (name == "q") {
            // The limit is in bytes and applies before the spaces are trimmed.
            if (value.size() > MaxNameBytes || !Cp1251::isValidUtf8(value))
                return std::nullopt;
            // Spaces inside the name stay; a name of spaces alone becomes empty.
            const std::size_t first = value.find_first_not_of(' ');
            list.NameHas =
                first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') - first + 1);
        } else if (name == "state") {
            const std::optional<ListQuery::State> state = stateOf(value);
            if (!state)
                return std::nullopt;
            list.Shown = *state;
        } else if (name == "before" || name == "after") {
            const std::optional<std::int64_t> id = idOf(value);
            if (!id)
                return std::nullopt;
            (name == "before" ? list.Before : list.After) = *id;
        }
        // Other fields (a search button's name) change nothing.
    }
    // A page lies on one side of one id, so two bounds are refused. An empty field counts as 0 and
    // does not clash with the other.
    if (list.Before != 0 && list.After != 0)
        return std::nullopt;
    return list;
}
