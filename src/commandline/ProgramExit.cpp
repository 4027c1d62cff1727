/*
 * Maps the outcome of a program's work to its exit status, reporting failures on standard error.
 */
#include "ProgramExit.h"

#include "ErrorText.h"
#include "EscapeControls.h"

#include <cstdio>

void printProgramMessage(const char* program, const std::string& message)
{
    // The message is an argument, not the format, so a percent sign in it prints as it stands.
    std::fprintf(stderr, "%s: %s\n", program, escapeTerminalControls(message).c_str());
}

int runProgram(const char* program, const std::function<int()>& work)
{
    try {
        return work();
    } catch (const ProgramError& error) {
        printProgramMessage(program, error.what());
        if (error.status() == UsageFailure)
            printProgramMessage(program, "справка: " + std::string(program) + " --help");
        return error.status();
    } catch (...) {
        // This handler names no exception object, so currentError supplies the reason.
        printProgramMessage(program, currentError().what());
        return Failure;
    }
}
