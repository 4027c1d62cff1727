#pragma once

#include <optional>
#include <string>

// Today's date in the user's short date format (UTF-8), as every report is dated.
std::string reportDateToday();
// A given day, yyyy-mm-dd, in the same format; nothing when it is no such day.
std::optional<std::string> reportDateOf(const std::string& isoDay);
