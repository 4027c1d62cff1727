#pragma once

#include "ReportBatch.h"
#include "Respondent.h"
#include "Storage.h"
#include "TestContent.h"

#include <string>

// A finished respondent as a row of the report batch: the name, the answers, and the day they
// finished in the reports' short date format (`today` when the stored day is none).
ReportBatchRow finishedReportRow(const Respondent& respondent, const std::string& today);

// Every finished respondent of the storage as rows, in the order they finished.
ReportBatchRows finishedReportRows(Storage& storage);

// One file of a finished respondent's report, the very bytes the export writes for them into a
// folder of its own.
struct ReportDownload {
    enum class Kind { Page, Picture, Summary, Pdf };

    std::string FileName; // UTF-8, as the export names it
    std::string ContentType;
    std::string Bytes;
};
ReportDownload respondentReportFile(const TestContent& content, const Respondent& respondent,
                                    ReportDownload::Kind kind);

// summary.csv as the export writes it for every finished respondent, a line at a time, read from
// the storage a chunk of respondents at a time as the lines are asked for; the storage and the
// content must outlive it.
ReportBatchLines finishedSummaryCsv(const TestContent& content, Storage& storage);
