#include "ServerCommands.h"

#include "BatchReports.h"
#include "ReportDate.h"
#include "ReportToolError.h"
#include "SqliteStorage.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Until the batch numbers its names against the files already there, an export without
// --replace goes only into an empty or new folder, so that it never replaces a report.
void requireEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(folder, error))
        return;
    if (fs::is_directory(folder, error) && fs::directory_iterator(folder, error) == fs::directory_iterator() && !error)
        return;
    throw ToolError("папка «" + folder.string() + "» не пуста: выберите другую или укажите --replace");
}

} // namespace

int RunExport(const ExportOptions& options)
{
    SqliteStorage storage(options.Db, SqliteStorage::Creation::Refused);
    if (options.Replace == ReplaceFiles::No)
        requireEmptyFolder(options.OutDir);
    const int count = storage.finishedCount();
    if (count == 0)
        throw ToolError("в базе нет респондентов, завершивших тест");
    ReportRequest request{LoadReportContent(options.Data), ReportDateToday(), options.Png, options.Pdf};
    auto next = storage.finished();
    BatchRows rows;
    rows.RowCount = count;
    rows.Next = [&next]() -> std::optional<BatchRow> {
        std::optional<Respondent> respondent = next();
        if (!respondent)
            return std::nullopt;
        BatchRow row;
        row.Line = int(respondent->Id);
        row.Name = respondent->Name;
        row.Answers = respondent->Answers;
        row.Date = ReportDateOf(respondent->FinishedDate).value_or(std::string());
        return row;
    };
    const int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    const BatchOutcome outcome = WriteBatchReports(request, std::move(rows), options.Db.string(), options.OutDir, jobs);
    if (outcome.Unwritten == 0 && outcome.Rejected == 0)
        return 0;
    std::fprintf(stderr, "kordinel-server: без отчета респондентов: %d из %d\n", outcome.Unwritten + outcome.Rejected,
                 outcome.Rows);
    return 1;
}
