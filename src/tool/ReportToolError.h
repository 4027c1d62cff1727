#pragma once

#include <stdexcept>

// The report tool's two kinds of failure; their messages are UTF-8 for the terminal.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Content that cannot be used or a file that cannot be read or written.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
