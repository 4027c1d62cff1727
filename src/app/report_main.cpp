/*
 * Passes the command line and runReportTool to runHeadless, whose result becomes the exit code.
 */
#include "HeadlessMain.h"
#include "ReportTool.h"

int main(int argc, char** argv) { return runHeadless(argc, argv, "kordinel-report", runReportTool); }
