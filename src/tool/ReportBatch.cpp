/*
 * Writes the reports of a batch in windows of tasks. For each row take() scores the answers and
 * settles the file name, write() makes and places the files, and finish() counts the results,
 * extends the summary and tells the caller. Names and counts change only in take() and finish();
 * write() is const and changes nothing but its own task, which lets several jobs run it at once.
 * The summary can also be had as text alone, from the same header, naming and row code.
 */
#include "ReportBatch.h"

#include "BatchSummary.h"
#include "Cp1251.h"
#include "CsvText.h"
#include "ErrorText.h"
#include "EscapeControls.h"
#include "InOrderWindow.h"
#include "PlatformError.h"
#include "ReportFileNamer.h"
#include "ReportToolError.h"
#include "TakenNames.h"
#include "WholeFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Every file name that a report of a name may have, whatever this batch writes.
constexpr std::array<std::string_view, 6> reportEndings = {".graph.png", ".table.png", ".html", ".jpg", ".xml", ".pdf"};

std::string summaryHeader(const TKeys& keys)
{
    std::string line = "ФИО;Дата;Отчет";
    for (int i = 1; i <= IndicatorCount; ++i) {
        line += CsvText::Separator;
        line += CsvText::field(Cp1251::toUtf8(keys[i].Title));
    }
    // The byte-order mark lets a spreadsheet recognize UTF-8 instead of assuming a local code
    // page.
    return std::string(Utf8ByteOrderMark) + line + ";Отмеченные;Ответы\r\n";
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

// The row must have answers, as they are dereferenced here. The page is written without the
// formula guard, since an added apostrophe would make it differ from the file's real name. Marked
// indicators 2 and 5 become the single field "2, 5".
std::string summaryRow(const ReportBatchRow& row, const std::string& page, const ReportIndicators& indicators)
{
    std::string line = CsvText::field(row.Name) + ";" + CsvText::field(row.Date) + ";" +
                       CsvText::field(page, CsvText::FormulaGuard::Off);
    std::string marked;
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        line += CsvText::Separator;
        line += std::to_string(indicators[i].Percent);
        if (indicators[i].Marked)
            marked += (marked.empty() ? "" : ", ") + std::to_string(i);
    }
    return line + ";" + CsvText::field(marked) + ";" + answerLetters(*row.Answers) + "\r\n";
}

// One row of the batch on its way: named in the order of the rows, written by any job, told in
// the order of the rows again.
struct Task {
    ReportBatchRow Row;
    ReportContent Report; // without its picture
    std::string Page; // the page's file name
    // No list means that all files are to be written, an empty list that the report is complete,
    // and any other list that just these files are to be added.
    std::optional<std::vector<std::string>> Only; // for a report found on the disk: its missing files
    // Stays empty for a rejected or failed row, which keeps it out of the summary.
    std::string SummaryRow;
    std::string Failure;
};

// Keeps references to the content, folder, options and callback, so all of them must outlive it.
// Meant for a single run(), as names and counts are not reset.
class BatchWriter {
public:
    BatchWriter(const TestContent& content, const ReportFolder& folder, const ReportBatchOptions& options,
                const ReportBatchTold& told)
        : m_content(content)
        , m_folder(folder)
        , m_options(options)
        , m_told(told)
        , m_summary(folder, options.Existing, options.Input, summaryHeader(content.Keys))
    {
        // With Replace the folder is not listed and m_onDisk stays empty, since names found there
        // do not matter.
        if (options.Existing == ExistingFiles::Keep)
            for (const std::string& name : folder.names())
                if (const std::optional<std::string> report = reportNameOf(name))
                    m_onDisk.insert(*report);
    }

    BatchOutcome run(const ReportBatchRows& rows)
    {
        runInOrderWindows<Task>(m_options.Jobs, {[&] { return take(rows); }, [&](Task& task) { write(task); },
                                                 [&](std::vector<Task>& window) { return finish(window); }});
        // A stopped batch neither finishes its summary nor flushes the folder, and its outcome
        // names no summary.
        if (m_outcome.Stopped.empty()) {
            m_outcome.Summary = m_summary.finish();
            m_folder.flush();
        }
        return m_outcome;
    }

private:
    // The folded name of the report that a file of the folder belongs to, if any.
    static std::optional<std::string> reportNameOf(const std::string& fileName)
    {
        const std::string folded = ReportFileNamer::folded(fileName);
        // "Test.graph.png" and "TEST.html" both give "test". A file called just ".pdf" has no name
        // before its ending and belongs to no report.
        for (std::string_view ending : reportEndings)
            if (folded.size() > ending.size() && folded.ends_with(ending))
                return folded.substr(0, folded.size() - ending.size());
        return std::nullopt;
    }

    std::optional<Task> take(const ReportBatchRows& rows)
    {
        std::optional<ReportBatchRow> row = rows();
        if (!row)
            return std::nullopt;
        ++m_outcome.Rows;
        Task task;
        task.Row = std::move(*row);
        // A rejected row takes no name, so it never shifts the numbers of the respondents after
        // it.
        if (task.Row.Answers) {
            task.Report = scoredReport(m_content, *task.Row.Answers, task.Row.Name, task.Row.Date);
            task.Page = m_names.take(task.Row.Name, [&](const std::string& name) { return claim(task, name); }) +
                        ".html";
        }
        return task;
    }

    // Decides whether this row may use a name. With Keep, a name already on the disk is accepted
    // only when missingFiles() recognizes this very report there, and the list it gives then
    // limits what place() writes.
    bool claim(Task& task, const std::string& name)
    {
        task.Only.reset();
        if (m_options.Existing == ExistingFiles::Replace || !m_onDisk.contains(ReportFileNamer::folded(name)))
            return true;
        task.Only = missingFiles(task.Report, name + ".html");
        return task.Only.has_value();
    }

    // The files that the report lacks when the files of its name on the disk are this very
    // report; nothing when they are another's.
    std::optional<std::vector<std::string>> missingFiles(const ReportContent& report, const std::string& page) const
    {
        const ReportPaths three(page);
        const std::string summary = reportSummaryText(report);
        // One byte more than the expected text is asked for, so that a longer file which merely
        // begins with it compares unequal.
        if (m_folder.read(three.Summary.string(), summary.size() + 1) != summary)
            return std::nullopt;
        const std::string pageText = reportPageText(report, three.Picture.string());
        // A page that is absent counts as missing, but one that is there must match, or the name
        // is another report's.
        if (m_folder.holdsFile(page) && m_folder.read(page, pageText.size() + 1) != pageText)
            return std::nullopt;
        std::vector<std::string> missing;
        for (const fs::path& path : toolReportPaths(page, m_options.Png, m_options.Pdf)) {
            // Pictures and PDF files are not compared by content: being regular files is enough.
            // The batch's own input under one of these names makes the name unusable.
            if (!m_folder.holdsFile(path.string()))
                missing.push_back(path.string());
            else if (!m_folder.regularFile(path.string()) || m_folder.regularFile(path.string()) == m_options.Input)
                return std::nullopt;
        }
        return missing;
    }

    // A PlatformError becomes the failure of this row alone, and the other rows go on.
    void write(Task& task) const
    {
        if (!task.Row.Answers)
            return;
        try {
            // A report found complete on the disk is not written again, yet it still gets its
            // summary row and counts as written.
            if (!task.Only || !task.Only->empty())
                place(task);
            if (task.Failure.empty())
                task.SummaryRow = summaryRow(task.Row, task.Page, task.Report.Indicators);
        } catch (const PlatformError& error) {
            task.Failure = error.what();
        }
    }

    void place(Task& task) const
    {
        std::vector<NamedBytes> files;
        for (FileBytes& file : toolReportFiles(task.Report, m_options.Png, m_options.Pdf, task.Page)) {
            const std::string name = file.Path.string();
            if (task.Only && std::find(task.Only->begin(), task.Only->end(), name) == task.Only->end())
                continue;
            // Input is tested first because, in a batch without an input file, a name that is no
            // regular file yet would otherwise compare as nothing equal to nothing and be refused.
            if (m_options.Input && m_folder.regularFile(name) == m_options.Input) {
                task.Failure = "«" + escapeControls(name) + "» — файл самого пакета";
                return;
            }
            files.push_back({name, std::move(file.Bytes)});
        }
        // The summary of the report first, by which a batch run again knows it, and the page last,
        // so that a page is never seen before what it shows.
        const auto rank = [](const NamedBytes& file) {
            return file.Name.ends_with(".xml") ? 0 : file.Name.ends_with(".html") ? 2 : 1;
        };
        std::stable_sort(files.begin(), files.end(),
                         [&](const NamedBytes& a, const NamedBytes& b) { return rank(a) < rank(b); });
        // Names were settled in take(), in the order of the rows, so a name lost since then fails
        // the row and no other name is tried here.
        if (!m_folder.place(files, m_options.Existing))
            task.Failure = "имя занял другой файл, пока писался отчет";
    }

    bool finish(std::vector<Task>& window)
    {
        const bool failed = std::any_of(window.begin(), window.end(), [](const Task& t) { return !t.Failure.empty(); });
        // The folder is looked at only after a failure. When it is gone, the window is neither
        // counted nor told, so Rejected, Unwritten and Written can add up to less than Rows.
        if (failed && m_folder.vanished()) {
            m_outcome.Stopped = "папка «" + escapeControls(m_folder.path().string()) + "» исчезла во время пакета";
            return false;
        }
        for (const Task& task : window) {
            if (!task.Row.Answers)
                ++m_outcome.Rejected;
            else if (!task.Failure.empty())
                ++m_outcome.Unwritten;
            else
                ++m_outcome.Written;
            if (!task.SummaryRow.empty())
                m_summary.add(task.SummaryRow);
            if (m_told)
                m_told(task.Row, task.Page, task.Row.Answers ? task.Failure : task.Row.Problem);
        }
        // The summary is written once for each window, after the rows of that window have been
        // added.
        m_summary.write();
        return true;
    }

    const TestContent& m_content;
    const ReportFolder& m_folder;
    const ReportBatchOptions& m_options;
    const ReportBatchTold& m_told;
    BatchSummary m_summary;
    ReportFileNamer m_names;
    TakenNames m_onDisk;
    BatchOutcome m_outcome;
};

} // namespace

BatchOutcome writeReportBatch(const TestContent& content, const ReportBatchRows& rows, const fs::path& outDir,
                              const ReportBatchOptions& options, const ReportBatchTold& told)
{
    // Files are named by these bytes as given, which the summary's name shows as UTF-8.
    if (!Cp1251::isValidUtf8(outDir.string()))
        throw ToolError("не удалось создать папку «" + escapeControls(outDir.string()) + "»: путь не в кодировке UTF-8");
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir))
        throw ToolError("не удалось создать папку «" + escapeControls(outDir.string()) + "»: " + systemErrorText(error));
    // Failures of single reports are caught in write(); what arrives here concerns the folder or
    // the summary and ends the batch.
    try {
        const ReportFolder folder(outDir);
        return BatchWriter(content, folder, options, told).run(rows);
    } catch (const PlatformError& failure) {
        throw ToolError(failure.what());
    }
}

// Holds the whole summary in memory; reportBatchSummaryLines() gives it line by line.
std::string reportBatchSummaryText(const TestContent& content, const ReportBatchRows& rows)
{
    std::string text;
    const ReportBatchLines lines = reportBatchSummaryLines(content, rows);
    while (std::optional<std::string> line = lines())
        text += *line;
    return text;
}

ReportBatchLines reportBatchSummaryLines(const TestContent& content, ReportBatchRows rows)
{
    struct Lines {
        ReportBatchRows Rows;
        ReportFileNamer Names;
        bool HeaderGiven = false;
        bool Ended = false;
    };
    // Shared because a std::function can be copied: all copies go on from the same place, with the
    // same names taken.
    auto lines = std::make_shared<Lines>();
    lines->Rows = std::move(rows);
    return [&content, lines]() -> std::optional<std::string> {
        // The first call gives the header without reading a row.
        if (!std::exchange(lines->HeaderGiven, true))
            return summaryHeader(content.Keys);
        while (!lines->Ended) {
            const std::optional<ReportBatchRow> row = lines->Rows();
            // Remembered so that the row source is not called again once it has returned nothing.
            lines->Ended = !row;
            if (!row || !row->Answers)
                continue;
            const ReportContent report = scoredReport(content, *row->Answers, row->Name, row->Date);
            // No folder is consulted for the name, so only repeats within these rows are numbered.
            return summaryRow(*row, lines->Names.take(row->Name) + ".html", report.Indicators);
        }
        return std::nullopt;
    };
}
