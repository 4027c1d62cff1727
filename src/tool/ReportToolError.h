#pragma once

#include "PlatformError.h"

#include <string>

// The report tool's failures, errors of the program like any other: content that cannot be used
// or a file that cannot be read or written (exit status 1). The message is UTF-8.
class ToolError : public PlatformError {
public:
    explicit ToolError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};

// A command line that the tool cannot follow (exit status 2). The message is UTF-8.
class UsageError : public PlatformError {
public:
    explicit UsageError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};
