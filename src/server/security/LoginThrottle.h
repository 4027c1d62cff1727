#pragma once

#include <cstdint>
#include <functional>

// Failed logins counted by the client's address: after FailuresAllowed failures within a window
// of WindowSeconds, that address waits until the oldest of them has left the window. Times are
// seconds since 1970-01-01 UTC; the failures themselves are kept by the caller's storage.
class LoginThrottle {
public:
    static constexpr int FailuresAllowed = 5;
    static constexpr std::int64_t WindowSeconds = 60;

    // How many failures the address has had at `since` or later.
    using FailuresSince = std::function<int(std::int64_t since)>;

    // Seconds until the address may try again; 0 when it may now.
    static std::int64_t waitSeconds(std::int64_t now, const FailuresSince& failuresSince);
    // Failures before this moment count no more and may be forgotten.
    static std::int64_t forgottenBefore(std::int64_t now) { return now - WindowSeconds; }
};
