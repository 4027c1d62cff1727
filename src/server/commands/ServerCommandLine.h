#pragma once

#include <QStringList>

// kordinel-server's command line: reads which command (serve, invite, export, backup, password)
// with its options and runs it. Needs a QGuiApplication with the program's fonts, as the report
// tool does. Returns the exit status: 0 done, 1 a failure, 2 a usage error.
int runServerCommandLine(const QStringList& arguments);
