#pragma once

#include "PlatformError.h"

#include <string>

// The transport could not start: the address or port cannot be listened on, or the HTTP library
// would not run. The message is one line of UTF-8 that names the cause.
class HttpError : public PlatformError {
public:
    explicit HttpError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};
