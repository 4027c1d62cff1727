#pragma once

#include <QStringList>

// kordinel-server's command line: serve, invite, export, backup. Needs a QGuiApplication with the
// program's fonts, as the report tool does. Returns the exit status: 0 done, 1 a failure,
// 2 a usage error.
int runServerTool(const QStringList& arguments);
