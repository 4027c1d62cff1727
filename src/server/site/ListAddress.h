#pragma once

#include "ListQuery.h"

#include <optional>
#include <string_view>

// The list's page as its address's query asks for it: q (the name), state (new, started,
// finished), before and after (ids), as ListQuery::query writes them. Nothing when it is no such
// query.
std::optional<ListQuery> listQueryOf(std::string_view query);
