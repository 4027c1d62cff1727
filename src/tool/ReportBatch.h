#pragma once

#include "ReportFolder.h"
#include "TestContent.h"
#include "TestTypes.h"
#include "ToolReport.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// One respondent of a batch, or a row that was found to be none before.
struct ReportBatchRow {
    int Line = 0; // how the row is named in messages
    std::string Name; // UTF-8
    std::optional<TAnswers> Answers; // nothing for a rejected row
    std::string Problem; // why it was rejected (UTF-8)
    std::string Date; // UTF-8
};

struct ReportBatchOptions {
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    ExistingFiles Existing = ExistingFiles::Keep;
    int Jobs = 1;
    std::optional<FileId> Input; // the file that the rows come from, which is never written
};

struct BatchOutcome {
    int Rows = 0; // rows taken, rejected ones among them
    int Rejected = 0; // rows that are no respondent
    int Unwritten = 0; // respondents whose report could not be written
    int Written = 0; // reports on the disk and in the summary, those found there already among them
    std::optional<std::filesystem::path> Summary; // nothing when no report was written
    std::string Stopped; // why the batch stopped before its last row (UTF-8), empty when it did not
};

using ReportBatchRows = std::function<std::optional<ReportBatchRow>()>;
// Told of every row in the order of the rows: its report's page file name (empty for a rejected
// row) and its problem (empty when the report was written).
using ReportBatchTold = std::function<void(const ReportBatchRow& row, const std::string& page,
                                           const std::string& problem)>;

// Writes the report of every respondent into `outDir` (made when missing), under file names made
// from the names (see ReportFileNamer), and the summary of the written reports, in the order of
// the rows (see BatchSummary). A row that cannot have its report is told and the batch goes on;
// a folder that is removed meanwhile stops it. With Keep no file that is there already is
// replaced: a name held by a file is numbered like a name repeated within the batch, unless its
// files are the very report that would be written (left by a batch that was stopped), which
// then counts as written and gets only the files it lacks. With Replace the files of the names
// are replaced, never through a link. A report's files are written whole and take their places
// together; they reach the disk together with the summary at the end. `Jobs` reports are made
// at a time; the files are the same for any number. Throws ToolError when the folder cannot be
// made (its path must be UTF-8), read or flushed to the disk, or the summary cannot be written.
BatchOutcome writeReportBatch(const TestContent& content, const ReportBatchRows& rows,
                              const std::filesystem::path& outDir, const ReportBatchOptions& options,
                              const ReportBatchTold& told = {});

// The summary that WriteReportBatch writes into an empty folder for these rows, without writing
// a report: the same header, file names and rows.
std::string reportBatchSummaryText(const TestContent& content, const ReportBatchRows& rows);

// The same summary a line at a time, the header first, nothing after the last, so that it can be
// sent while the rows are still being read; `content` must outlive it. A row that cannot be read
// throws from the call that reads it.
using ReportBatchLines = std::function<std::optional<std::string>()>;
ReportBatchLines reportBatchSummaryLines(const TestContent& content, ReportBatchRows rows);
