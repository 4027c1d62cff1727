#pragma once

#include "BatchReader.h"
#include "ToolReport.h"

#include <filesystem>
#include <string>

struct BatchOutcome {
    int Rows = 0; // respondents' lines, without the header
    int Rejected = 0; // lines that are no respondent
    int Unwritten = 0; // respondents whose report could not be written
};

// Writes one report for every good row of a batch file into `outDir`, under file names made from
// the names, and summary.csv with every written report, its rows in the order of the file. A
// rejected row or a report that cannot be written is reported on stderr with its line number
// (`source` names the file) and the batch goes on; a progress bar runs there when it is a
// terminal. `jobs` reports are written at a time; the files are the same for any number. The
// summary grows beside its place as the reports are written and takes it at the end, once the
// reports are on the disk. Throws PlatformError when the batch has no respondent's row, when the
// folder or summary.csv cannot be written, or when the reports cannot be flushed to the disk.
BatchOutcome WriteBatchReports(const ReportRequest& request, BatchReader& batch, const std::string& source,
                               const std::filesystem::path& outDir, int jobs = 1);
