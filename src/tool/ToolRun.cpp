/*
 * Turns whatever a program's work throws into a message on the standard error and an exit status;
 * a usage error is caught first, because the general handler would end it as a plain Failure.
 */
#include "ToolRun.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "ReportToolError.h"

#include <cstdio>

void printToolMessage(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program, escapeTerminalControls(message).c_str());
}

int runTool(const char* program, const std::function<int()>& work)
{
    try {
        return work();
    } catch (const UsageError& error) {
        printToolMessage(program, error.what());
        printToolMessage(program, "справка: " + std::string(program) + " --help");
        return UsageFailure;
    } catch (...) {
        printToolMessage(program, currentError().what());
        return Failure;
    }
}
