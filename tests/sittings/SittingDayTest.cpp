/*
 * Checks the reading of dates from text, their writing in ISO form and their count in days.
 * Reading is strict: a text that is not wholly one of the accepted forms, or names a day the
 * calendar lacks, gives no value.
 */
#include "SittingDay.h"

#include <gtest/gtest.h>

using namespace std::chrono;

TEST(SittingDay, ReadsTheDaysReportsAreDatedWith)
{
    struct Case {
        const char* text;
        std::optional<year_month_day> expected;
    };
    // Numeric forms need two digits for day and month, while the form with an English month name
    // takes "9" but needs a four-digit year. The two-digit year 26 means 2026.
    const Case cases[] = {
        {"2026-12-18", 2026y / 12 / 18}, {"18.12.2026", 2026y / 12 / 18},
        {"18.12.26", 2026y / 12 / 18},   {"29.02.2024", 2024y / 2 / 29},
        {"29.02.2023", std::nullopt},    {"2026-13-01", std::nullopt},
        {"00.01.2026", std::nullopt},    {"1.2.2026", std::nullopt},
        {"12/18/26", std::nullopt},      {"2026-1-18", std::nullopt},
        {"1899-12-31", std::nullopt},    {"18.12.2026 ", std::nullopt},
        {"+8.12.2026", std::nullopt},    {"9 Mar 2026", 2026y / 3 / 9},
        {"15 Jan 2025", 2025y / 1 / 15}, {"31 Feb 2025", std::nullopt},
        {"15 jan 2025", std::nullopt},   {"15 Jan 25", std::nullopt},
        {"115 Jan 2025", std::nullopt},  {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SittingDay::parse(c.text), c.expected);
    }
}

TEST(SittingDay, WritesIsoAndCountsDaysFromTheUnixEpoch)
{
    EXPECT_EQ(SittingDay::iso(2026y / 1 / 5), "2026-01-05");
    EXPECT_EQ(SittingDay::iso(1900y / 12 / 31), "1900-12-31");
    EXPECT_EQ(SittingDay::serial(1970y / 1 / 1), 0);
    EXPECT_EQ(SittingDay::serial(1970y / 1 / 2), 1);
    // 2000 is a leap year, so 29 February lies between the two days.
    EXPECT_EQ(SittingDay::serial(2000y / 3 / 1) - SittingDay::serial(2000y / 2 / 28), 2);
}
