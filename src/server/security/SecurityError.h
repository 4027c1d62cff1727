#pragma once

#include "PlatformError.h"

#include <string>

// What the secrets' library could not do: start, or find the memory a password's hash needs. The
// message is UTF-8 and holds no secret.
class SecurityError : public PlatformError {
public:
    explicit SecurityError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};
