#pragma once

#include "BatchReader.h"
#include "ReportBatch.h"
#include "ToolReport.h"

#include <filesystem>
#include <string>

// The batch of a file (see WriteReportBatch): every row of `batch` with the request's date. A
// rejected row or a report that cannot be written is told on stderr with its line number
// (`source` names the file) and the batch goes on; a progress bar runs there when it is a
// terminal. The batch file itself is never written. Throws ToolError when the file holds no row,
// and as WriteReportBatch does.
BatchOutcome writeBatchReports(const ReportRequest& request, BatchReader& batch, const std::string& source,
                               const std::filesystem::path& outDir, int jobs = 1,
                               ExistingFiles existing = ExistingFiles::Keep);
