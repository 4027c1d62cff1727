#include "LoginThrottle.h"

std::int64_t LoginThrottle::waitSeconds(std::int64_t now, const FailuresSince& failuresSince)
{
    // A failure counts for the window after it: those at `now - window + 1` and later.
    const auto failuresAfter = [&](std::int64_t seconds) { return failuresSince(now + seconds - WindowSeconds + 1); };
    if (failuresAfter(0) < FailuresAllowed)
        return 0;
    std::int64_t low = 0, high = WindowSeconds; // throttled after `low` seconds, free after `high`
    while (high - low > 1) {
        const std::int64_t middle = (low + high) / 2;
        (failuresAfter(middle) < FailuresAllowed ? high : low) = middle;
    }
    return high;
}
