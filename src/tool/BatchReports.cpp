#include "BatchReports.h"

#include "Cp1251.h"
#include "CsvText.h"
#include "EscapeControls.h"
#include "ProgressBar.h"
#include "ReplacingFile.h"
#include "ReportFileNamer.h"
#include "ReportToolError.h"
#include "WholeFile.h"

#include <system_error>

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

} // namespace

BatchOutcome WriteBatchReports(const ReportRequest& request, const BatchFile& batch, const std::string& source,
                               const fs::path& outDir)
{
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir))
        throw ToolError("не удалось создать папку «" + EscapeControls(outDir.string()) + "»: " + error.message());

    BatchOutcome outcome;
    outcome.Rows = int(batch.Rows.size());
    std::string summary = std::string(Utf8ByteOrderMark) + summaryHeader(request.Content.Keys);
    ReportFileNamer names;
    ProgressBar progress(stderr, outcome.Rows);
    int done = 0;
    for (const BatchRow& row : batch.Rows) {
        const std::string where = "kordinel-report: " + EscapeControls(source) + ":" + std::to_string(row.Line) + ": ";
        if (!row.Answers) {
            progress.message(where + row.Problem);
            ++outcome.Rejected;
        } else {
            const std::string page = names.take(row.Name) + ".html";
            try {
                const ReportIndicators indicators = WriteToolReport(request, *row.Answers, row.Name, outDir / page);
                summary += summaryRow(row.Name, request.Date, page, indicators, *row.Answers);
            } catch (const ToolError& e) {
                progress.message(where + "отчет «" + page + "» не записан: " + e.what());
                ++outcome.Unwritten;
            }
        }
        progress.update(++done);
    }
    try {
        WriteReplacingFile(outDir / "summary.csv", summary);
    } catch (const std::exception& e) {
        throw ToolError(Cp1251::toUtf8(e.what()));
    }
    return outcome;
}
