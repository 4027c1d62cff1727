#include "HeadlessMain.h"
#include "ReportTool.h"

int main(int argc, char** argv) { return RunHeadless(argc, argv, "kordinel-report", runReportTool); }
