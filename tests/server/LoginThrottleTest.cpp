#include "LoginThrottle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The wait is the time until fewer than the allowed failures lie within the window before the
// next try: a failure at T counts up to T + window - 1.
TEST(LoginThrottle, WaitsUntilTheOldestCountedFailureLeavesTheWindow)
{
    constexpr std::int64_t now = 1700000000;
    struct Case {
        const char* name;
        std::vector<std::int64_t> failures;
        std::int64_t wait;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one fewer than allowed", {now, now, now, now}, 0},
        {"all just now", {now, now, now, now, now}, LoginThrottle::WindowSeconds},
        {"the oldest fifty seconds ago", {now - 50, now - 1, now - 1, now - 1, now - 1}, 10},
        {"the oldest about to leave", {now - 59, now, now, now, now}, 1},
        {"the oldest left already", {now - 60, now, now, now, now}, 0},
        {"more than allowed: the second oldest counts", {now - 55, now - 40, now, now, now, now}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failuresSince = [&](std::int64_t since) {
            return int(
                std::count_if(c.failures.begin(), c.failures.end(), [&](std::int64_t at) { return at >= since; }));
        };
        EXPECT_EQ(LoginThrottle::waitSeconds(now, failuresSince), c.wait);
    }
    EXPECT_EQ(LoginThrottle::forgottenBefore(now), now - LoginThrottle::WindowSeconds);
}
