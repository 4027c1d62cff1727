/*
 * Ignores SIGXFSZ for the whole process, not just one thread.
 */
#include "FileSizeSignal.h"

#include <csignal>

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
