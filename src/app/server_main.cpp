#include "HeadlessMain.h"
#include "ServerCommandLine.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A client that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    return runHeadless(argc, argv, "kordinel-server", runServerCommandLine);
}
