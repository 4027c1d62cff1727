#pragma once

#include "BatchReader.h"
#include "ToolReport.h"

#include <filesystem>
#include <functional>
#include <optional>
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
// reports are on the disk. Throws ToolError only when the folder or summary.csv cannot be
// written, or the reports cannot be flushed to the disk.
BatchOutcome WriteBatchReports(const ReportRequest& request, BatchReader& batch, const std::string& source,
                               const std::filesystem::path& outDir, int jobs = 1);

// The rows of a batch from anywhere: a batch file, or respondents kept by the server. A row with
// a date of its own is dated by it, in its report and in the summary.
struct BatchRows {
    int RowCount = 0;
    int HeaderLine = 0;
    std::function<std::optional<BatchRow>()> Next;
};
BatchOutcome WriteBatchReports(const ReportRequest& request, BatchRows rows, const std::string& source,
                               const std::filesystem::path& outDir, int jobs = 1);
