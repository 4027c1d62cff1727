/*
 * Converts days to and from text by fixed character positions. parse tells the form by length and
 * separators, reads the numbers with digits and leaves it to realDay to refuse days that the
 * calendar lacks. Text that fits no form, one with spaces around the date included, gives nullopt.
 */
#include "SittingDay.h"

#include <cstdio>

namespace {

// A run of exactly `count` digits at the start of the text.
std::optional<int> digits(std::string_view text, std::size_t count)
{
    if (text.size() < count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::chrono::year_month_day> realDay(int year, int month, int day)
{
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // ok() knows month lengths and leap years: 29.02.2024 passes and 29.02.2023 does not.
    if (year < 1900 || !date.ok())
        return std::nullopt;
    return date;
}

} // namespace

std::string SittingDay::iso(std::chrono::year_month_day day)
{
    // Wide enough for chrono's longest year, a sign and five digits, with month, day and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

std::optional<std::chrono::year_month_day> SittingDay::parse(std::string_view text)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const auto year = digits(text, 4), month = digits(text.substr(5), 2), day = digits(text.substr(8), 2);
        if (year && month && day)
            return realDay(*year, *month, *day);
        return std::nullopt;
    }
    // The length is tested first because reading text[5] of a shorter view would be undefined.
    if ((text.size() == 10 || text.size() == 8) && text[2] == '.' && text[5] == '.') {
        const auto day = digits(text, 2), month = digits(text.substr(3), 2);
        // What follows the second dot is the year: 4 digits of 10 characters or 2 of 8, so
        // 09.03.26 becomes 2026.
        const auto year = digits(text.substr(6), text.size() - 6);
        if (year && month && day)
            return realDay(text.size() == 8 ? 2000 + *year : *year, *month, *day);
    }
    // The form of Qt's C locale, "9 Mar 2026", which a report made without a locale is dated by.
    static constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::size_t space = text.find(' ');
    // The first space fixes the other offsets: in "9 Mar 2026" it is at 1, the month at 2, the
    // second space at 5 and the year at 6, 10 characters in all. Without a space find returns
    // npos, which fails the first test.
    if ((space == 1 || space == 2) && text.size() == space + 9 && text[space + 4] == ' ') {
        const auto day = digits(text, space), year = digits(text.substr(space + 5), 4);
        for (std::size_t m = 0; m < 12; ++m)
            if (day && year && text.substr(space + 1, 3) == months[m])
                return realDay(*year, int(m) + 1, *day);
    }
    return std::nullopt;
}

long long SittingDay::serial(std::chrono::year_month_day day)
{
    // The epoch itself is 0, 1970-01-02 is 1, and earlier days are negative.
    return std::chrono::sys_days(day).time_since_epoch().count();
}
