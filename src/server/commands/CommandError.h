#pragma once

#include "ProgramExit.h"

#include <string>

// What the operator asked of kordinel-server that it cannot do, with the status the program ends
// with: a command line it cannot follow (UsageFailure) or a command that failed (Failure). The
// message is UTF-8.
class CommandError : public ProgramError {
public:
    explicit CommandError(const std::string& utf8, ExitStatus status = Failure)
        : ProgramError(utf8, status)
    {
    }
};
