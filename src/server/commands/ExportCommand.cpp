/*
 * Turns the finished respondents of a database into a folder of reports. Rows are pulled from the
 * storage through finishedReportRows and written by writeReportBatch, whose outcome decides the
 * exit status: Success only when the batch was not stopped and no respondent is left without a
 * report. The path of the summary goes to standard output, while problems with reports go to
 * stderr through tell.
 */
#include "ExportCommand.h"

#include "CommandError.h"
#include "EscapeControls.h"
#include "OpenStorage.h"
#include "PractitionerReports.h"
#include "ReportBatch.h"
#include "StandardOutput.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

void tell(const std::string& utf8)
{
    std::fprintf(stderr, "kordinel-server: %s\n", escapeTerminalControls(utf8).c_str());
}

} // namespace

int runExport(const ExportOptions& options)
{
    // Creation is refused here, unlike in the invite and password commands: a database made just
    // now would have no one to export.
    const std::unique_ptr<SqlStorage> storage = openStorage(options.Db.string(), DatabaseCreation::Refused);
    const int count = storage->finishedCount();
    if (count == 0)
        throw CommandError("в базе нет респондентов, завершивших тест");
    const TestContent content = loadReportContent(options.Data);
    ReportBatchOptions batch;
    batch.Png = options.Png;
    batch.Pdf = options.Pdf;
    batch.Existing = options.Existing;
    // hardware_concurrency may return 0 when the number is not known; one job is then still asked
    // for.
    batch.Jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    const ReportBatchRows rows = finishedReportRows(*storage);
    const auto told = [](const ReportBatchRow& row, const std::string& page, const std::string& problem) {
        if (!problem.empty())
            tell("респондент " + std::to_string(row.Line) + ": отчет «" + page + "» не записан: " + problem);
    };
    const BatchOutcome outcome = writeReportBatch(content, rows, options.OutDir, batch, told);
    if (!outcome.Stopped.empty()) {
        tell(outcome.Stopped + ": выгрузка остановлена, записано отчетов " + std::to_string(outcome.Written) + " из " +
             std::to_string(count));
        return Failure;
    }
    if (outcome.Summary && !writeStandardOutput("сводка: " + escapeTerminalControls(outcome.Summary->string()) + "\n"))
        throw CommandError("не удалось вывести имя сводки");
    if (outcome.Unwritten == 0)
        return Success;
    tell("без отчета респондентов: " + std::to_string(outcome.Unwritten) + " из " + std::to_string(count));
    return Failure;
}
