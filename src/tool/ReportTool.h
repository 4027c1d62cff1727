#pragma once

#include <QStringList>

// The headless report tool: writes the report that the window writes, for one respondent or for
// every row of a batch file. Needs a QGuiApplication with the program's fonts installed, since
// the pictures hold text. Returns the exit status: 0 done, 1 a content or file error or rows of
// the batch skipped, 2 a usage error.
int runReportTool(const QStringList& arguments);
