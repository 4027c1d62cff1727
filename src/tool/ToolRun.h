#pragma once

#include <functional>
#include <string>

// How the report tool and the server end: 0 done, 1 failed, 2 a command line they cannot follow.
enum ExitStatus { Success = 0, Failure = 1, UsageFailure = 2 };

// Writes a message to the standard error after the program's name. Every message quotes outside
// input somewhere (a path, a field, an argument): none of its control characters reaches the terminal.
void printToolMessage(const char* program, const std::string& message);

// Runs a program's work and ends it with the status the work returns. A usage error ends it with
// its message and the way to the help; anything else the work throws, what the system could not do
// (memory, threads, a file system's own error) included, ends it as a failure with its reason,
// never as a crash.
int runTool(const char* program, const std::function<int()>& work);
