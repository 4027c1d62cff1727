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
    // yyyy-mm-dd, dd.mm.yyyy or dd.mm.yy (a two-digit year is 20yy): nothing unless it names a
    // real day of the years 1900 to 9999.
    static std::optional<std::chrono::year_month_day> parse(std::string_view text);
    // Days since 1970-01-01.
    static long long serial(std::chrono::year_month_day day);
};
