#include "ListQuery.h"

#include "Cp1251.h"
#include "FormData.h"
#include "InvitedName.h"

#include <array>
#include <utility>

namespace {

constexpr std::size_t MaxIdDigits = 18;

constexpr std::array<std::pair<ListQuery::State, std::string_view>, 4> stateNames = {{
    {ListQuery::State::Any, ""},
    {ListQuery::State::NotStarted, "new"},
    {ListQuery::State::InProgress, "started"},
    {ListQuery::State::Finished, "finished"},
}};

// An id as the list's links give it: decimal from 1, without leading zeros; 0 when absent.
std::optional<std::int64_t> idOf(const std::string& text)
{
    if (text.empty())
        return 0;
    if (text.size() > MaxIdDigits || text.front() == '0' || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

std::string_view ListQuery::nameOf(State state)
{
    for (const auto& [known, name] : stateNames) {
        if (known == state)
            return name;
    }
    return {};
}

std::optional<ListQuery> ListQuery::fromQuery(std::string_view query)
{
    const auto fields = parseFormData(query);
    if (!fields)
        return std::nullopt;
    ListQuery list;
    for (const auto& [name, value] : *fields) {
        if (name == "q") {
            if (value.size() > MaxNameBytes || !Cp1251::isValidUtf8(value))
                return std::nullopt;
            const std::size_t first = value.find_first_not_of(' ');
            list.NameHas =
                first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') - first + 1);
        } else if (name == "state") {
            bool known = false;
            for (const auto& [state, text] : stateNames) {
                if (value == text) {
                    list.Shown = state;
                    known = true;
                }
            }
            if (!known)
                return std::nullopt;
        } else if (name == "before" || name == "after") {
            const std::optional<std::int64_t> id = idOf(value);
            if (!id)
                return std::nullopt;
            (name == "before" ? list.Before : list.After) = *id;
        }
        // Other fields (a search button's name) change nothing.
    }
    if (list.Before != 0 && list.After != 0)
        return std::nullopt;
    return list;
}

std::string ListQuery::query(std::int64_t before, std::int64_t after) const
{
    std::string text;
    const auto add = [&text](std::string_view name, const std::string& value) {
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
