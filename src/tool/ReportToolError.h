#pragma once

#include "ProgramExit.h"

#include <string>

// The report tool's failures, errors of the program like any other: content that cannot be used
// or a file that cannot be read or written (exit status 1). The message is UTF-8.
class ToolError : public ProgramError {
public:
    explicit ToolError(const std::string& utf8)
        : ProgramError(utf8, Failure)
    {
    }
};

// A command line that the tool cannot follow (exit status 2). The message is UTF-8.
class UsageError : public ProgramError {
public:
    explicit UsageError(const std::string& utf8)
        : ProgramError(utf8, UsageFailure)
    {
    }
};
