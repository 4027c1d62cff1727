#include "BatchReports.h"

#include "Cp1251.h"
#include "CsvText.h"
#include "EscapeControls.h"
#include "PlatformError.h"
#include "ProgressBar.h"
#include "ReplacingFile.h"
#include "ReplacingFileWriter.h"
#include "ReportFileNamer.h"
#include "ReportToolError.h"
#include "WholeFile.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string summaryHeader(const TKeys& keys)
{
    std::string line = "ФИО;Дата;Отчет";
    for (int i = 1; i <= IndicatorCount; ++i) {
        line += CsvText::Separator;
        line += CsvText::field(Cp1251::toUtf8(keys[i].Title));
    }
    return line + ";Отмеченные;Ответы\r\n";
}

// The answers as letters, which a spreadsheet keeps as text: a field of 99 digits would become
// a number and lose them.
std::string answerLetters(const TAnswers& answers)
{
    std::string letters;
    for (int k = 1; k <= QuestionCount; ++k)
        letters += answers[k] == 1 ? 'y' : 'n';
    return letters;
}

std::string summaryRow(const std::string& name, const std::string& date, const std::string& page,
                       const ReportIndicators& indicators, const TAnswers& answers)
{
    std::string line =
        CsvText::field(name) + ";" + CsvText::field(date) + ";" + CsvText::field(page, CsvText::FormulaGuard::Off);
    std::string marked;
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        line += CsvText::Separator;
        line += std::to_string(indicators[i].Percent);
        if (indicators[i].Marked)
            marked += (marked.empty() ? "" : ", ") + std::to_string(i);
    }
    return line + ";" + CsvText::field(marked) + ";" + answerLetters(answers) + "\r\n";
}

// What `action` returns; a failure of the report's files as the tool's, told in UTF-8.
template <typename Action> auto asToolError(Action action)
{
    try {
        return action();
    } catch (const PlatformError& error) {
        throw ToolError(Cp1251::toUtf8(error.what()));
    }
}

// summary.csv, written as its rows come and put in place whole at the end: until then an earlier
// summary stays as it was.
class SummaryFile {
public:
    explicit SummaryFile(const fs::path& path)
        : m_file(asToolError([&] { return ReplacingFileWriter(path); }))
    {
    }
    void add(const std::string& text)
    {
        m_pending += text;
        if (m_pending.size() >= BlockSize)
            flush();
    }
    void commit()
    {
        flush();
        asToolError([&] { m_file.commit(); });
    }

private:
    // The rows are written in blocks.
    static constexpr std::size_t BlockSize = 64 * 1024;

    void flush()
    {
        asToolError([&] { m_file.write(m_pending); });
        m_pending.clear();
    }

    ReplacingFileWriter m_file;
    std::string m_pending;
};

// One row of the batch on its way: named in the order of the file, written by any job, reported
// in the order of the file again.
struct Task {
    BatchRow Row;
    std::string Page;
    std::string SummaryRow;
    std::string Failure;
};

// Runs work(0) … work(count - 1) on `jobs` threads, this one among them.
void runAll(int jobs, std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    const auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(errorLock);
                if (!error)
                    error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t j = 1; j < std::min(std::size_t(jobs), count); ++j) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started, and this one, do the work
        }
    }
    worker();
    for (std::thread& thread : threads)
        thread.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace

BatchOutcome WriteBatchReports(const ReportRequest& request, BatchReader& batch, const std::string& source,
                               const fs::path& outDir, int jobs)
{
    return WriteBatchReports(request, BatchRows{batch.RowCount(), batch.HeaderLine(), [&batch] { return batch.next(); }},
                             source, outDir, jobs);
}

BatchOutcome WriteBatchReports(const ReportRequest& request, BatchRows batch, const std::string& source,
                               const fs::path& outDir, int jobs)
{
    // A batch without a respondent is a mistake to tell, and it leaves an earlier summary alone.
    if (batch.RowCount == 0) {
        const std::string header =
            batch.HeaderLine != 0 ? " (строка " + std::to_string(batch.HeaderLine) + " взята за заголовок)" : "";
        throw ToolError(EscapeControls(source) + ": нет строк с ответами" + header);
    }
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir))
        throw ToolError("не удалось создать папку «" + EscapeControls(outDir.string()) + "»: " + error.message());

    jobs = std::max(jobs, 1);
    // The reports reach the disk together at the end, before the summary that lists them: a
    // flush for every file would make the disk, not the processor, set the pace.
    ReportRequest batchRequest = request;
    batchRequest.Files = Flush::Later;
    BatchOutcome outcome;
    outcome.Rows = batch.RowCount;
    SummaryFile summary(outDir / "summary.csv");
    summary.add(std::string(Utf8ByteOrderMark) + summaryHeader(request.Content.Keys));
    ReportFileNamer names(std::size_t(outcome.Rows));
    ProgressBar progress(stderr, outcome.Rows);
    int done = 0;
    // Rows are taken a window at a time, so that memory stays the same however long the file is
    // and every job has enough to do.
    const std::size_t windowSize = 32 * std::size_t(jobs);
    std::vector<Task> window;
    for (;;) {
        window.clear();
        while (window.size() < windowSize) {
            std::optional<BatchRow> row = batch.Next();
            if (!row)
                break;
            Task& task = window.emplace_back();
            task.Row = std::move(*row);
            if (task.Row.Answers)
                task.Page = names.take(task.Row.Name) + ".html";
        }
        if (window.empty())
            break;
        runAll(jobs, window.size(), [&](std::size_t i) {
            Task& task = window[i];
            if (!task.Row.Answers)
                return;
            try {
                std::optional<ReportRequest> dated;
                if (!task.Row.Date.empty()) {
                    dated = batchRequest;
                    dated->Date = task.Row.Date;
                }
                const ReportRequest& rowRequest = dated ? *dated : batchRequest;
                const ReportIndicators indicators =
                    WriteToolReport(rowRequest, *task.Row.Answers, task.Row.Name, outDir / task.Page);
                task.SummaryRow = summaryRow(task.Row.Name, rowRequest.Date, task.Page, indicators, *task.Row.Answers);
            } catch (const ToolError& e) {
                task.Failure = e.what();
            }
        });
        for (const Task& task : window) {
            const std::string where = "kordinel-report: " + source + ":" + std::to_string(task.Row.Line) + ": ";
            if (!task.Row.Answers) {
                progress.message(where + task.Row.Problem);
                ++outcome.Rejected;
            } else if (!task.Failure.empty()) {
                progress.message(where + "отчет «" + task.Page + "» не записан: " + task.Failure);
                ++outcome.Unwritten;
            } else {
                summary.add(task.SummaryRow);
            }
            progress.update(++done);
        }
    }
    asToolError([&] { FlushFileSystem(outDir); });
    summary.commit();
    return outcome;
}
