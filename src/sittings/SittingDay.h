#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A sitting's day as the exports write it and the import reads it.
class SittingDay {
public:
    // yyyy-mm-dd, which R, SPSS and spreadsheets all take for a date.
    static std::string iso(std::chrono::year_month_day day);
    // yyyy-mm-dd, dd.mm.yyyy, dd.mm.yy (a two-digit year is 20yy) or "9 Mar 2026": nothing unless
    // it names a real day of the years 1900 to 9999. Days written with slashes are refused, since
    // 01/02/26 is a January day in one country and a February day in another.
    static std::optional<std::chrono::year_month_day> parse(std::string_view text);
    // Days since 1970-01-01.
    static long long serial(std::chrono::year_month_day day);
};
