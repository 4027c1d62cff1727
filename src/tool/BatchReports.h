#pragma once

#include "ToolReport.h"

#include <filesystem>

struct BatchOutcome {
    int Rows = 0;
    int Failed = 0;
};

// Writes one report for every row of a batch file (name and answers, ';'-separated, UTF-8) into
// `outDir`, under file names made from the names, and summary.csv with every respondent's
// percentages. A bad row is reported on stderr with its line number and skipped; a progress bar
// runs there when it is a terminal. Throws ToolError when a file cannot be read or written.
BatchOutcome WriteBatchReports(const ReportRequest& request, const std::filesystem::path& batch,
                               const std::filesystem::path& outDir);
