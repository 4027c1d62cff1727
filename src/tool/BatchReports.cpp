/*
 * Runs the batch of one file: writeReportBatch pulls the rows from the reader through one callback
 * and reports each result through another, which prints problems above a progress bar. An input
 * without rows is refused before anything is written.
 */
#include "BatchReports.h"

#include "EscapeControls.h"
#include "ProgressBar.h"
#include "ReportToolError.h"

BatchOutcome writeBatchReports(const ReportRequest& request, BatchReader& batch, const std::string& source,
                               const std::filesystem::path& outDir, int jobs, ExistingFiles existing)
{
    // A batch without a respondent is a mistake to tell.
    if (batch.rowCount() == 0) {
        const std::string header =
            batch.headerLine() != 0 ? " (строка " + std::to_string(batch.headerLine()) + " взята за заголовок)" : "";
        throw ToolError(escapeControls(source) + ": нет строк с ответами" + header);
    }
    ReportBatchOptions options;
    options.Png = request.Png;
    options.Pdf = request.Pdf;
    options.Existing = existing;
    options.Jobs = jobs;
    options.Input = batch.inputFile();
    ProgressBar progress(stderr, batch.rowCount());
    int done = 0;
    const auto rows = [&]() -> std::optional<ReportBatchRow> {
        std::optional<BatchRow> row = batch.next();
        if (!row)
            return std::nullopt;
        return ReportBatchRow{row->Line, std::move(row->Name), row->Answers, std::move(row->Problem), request.Date};
    };
    // A row without answers was rejected while reading, so its problem is told as it is; with
    // answers, the problem is about writing its page. The bar moves on in both cases.
    const auto told = [&](const ReportBatchRow& row, const std::string& page, const std::string& problem) {
        const std::string where = "kordinel-report: " + source + ":" + std::to_string(row.Line) + ": ";
        if (!row.Answers)
            progress.message(where + problem);
        else if (!problem.empty())
            progress.message(where + "отчет «" + page + "» не записан: " + problem);
        progress.update(++done);
    };
    BatchOutcome outcome = writeReportBatch(request.Content, rows, outDir, options, told);
    // The batch counts the rows it took, which can be fewer than the file holds when it stopped
    // early.
    outcome.Rows = batch.rowCount();
    return outcome;
}
