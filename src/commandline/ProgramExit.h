#pragma once

#include "PlatformError.h"

#include <functional>
#include <string>

// How the report tool and the server end: 0 done, 1 failed, 2 a command line they cannot follow.
enum ExitStatus { Success = 0, Failure = 1, UsageFailure = 2 };

// An error that a program's own vocabulary raises knowing how the program then ends. The message
// is UTF-8.
class ProgramError : public PlatformError {
public:
    ProgramError(const std::string& utf8, ExitStatus status)
        : PlatformError(Utf8Message{utf8})
        , m_status(status)
    {
    }

    ExitStatus status() const { return m_status; }

private:
    ExitStatus m_status;
};

// Writes a message to the standard error after the program's name. Every message quotes outside
// input somewhere (a path, a field, an argument): none of its control characters reaches the terminal.
void printProgramMessage(const char* program, const std::string& message);

// Runs a program's work and ends it with the status the work returns. A ProgramError ends it with
// its message and its status, a usage failure also with the way to the help; anything else the
// work throws, what the system could not do (memory, threads, a file system's own error) included,
// ends it as a failure with its reason, never as a crash.
int runProgram(const char* program, const std::function<int()>& work);
