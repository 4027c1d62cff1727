#include "BatchReports.h"

#include "AnswerText.h"
#include "Cp1251.h"
#include "CsvText.h"
#include "ProgressBar.h"
#include "ReplacingFile.h"
#include "ReportFileNamer.h"
#include "ReportToolError.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string byteOrderMark = "\xEF\xBB\xBF";

struct BatchRow {
    int Line = 0;
    std::string Name;
    std::string Answers;
    std::string Problem; // empty for a row that can be reported
};

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool isUtf8(std::string_view text)
{
    std::string again;
    for (char32_t c : Cp1251::decodeUtf8(text))
        Cp1251::appendUtf8(again, c);
    return again == text;
}

BatchRow parseRow(int line, std::string_view text)
{
    BatchRow row;
    row.Line = line;
    auto fields = CsvText::split(text);
    if (!fields) {
        row.Problem = "кавычка поля не закрыта";
        return row;
    }
    while (fields->size() > 2 && trimmed(fields->back()).empty())
        fields->pop_back();
    if (fields->size() != 2) {
        row.Problem = "ожидаются 2 поля, ФИО и ответы через «;», а их " + std::to_string(fields->size());
        return row;
    }
    row.Name = trimmed((*fields)[0]);
    row.Answers = trimmed((*fields)[1]);
    if (!isUtf8(row.Name))
        row.Problem = "ФИО не в кодировке UTF-8";
    return row;
}

std::vector<BatchRow> readRows(const fs::path& batch)
{
    std::ifstream in(batch, std::ios::binary);
    if (!in || fs::is_directory(batch))
        throw ToolError("не удалось прочитать файл пакета «" + batch.string() + "»");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind(byteOrderMark, 0) == 0)
        text.erase(0, byteOrderMark.size());

    std::vector<BatchRow> rows;
    std::size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view content(text.data() + at, end - at);
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        if (!trimmed(content).empty())
            rows.push_back(parseRow(line, content));
        at = end + 1;
    }
    return rows;
}

std::string summaryHeader(const TKeys& keys)
{
    std::string line = "ФИО;Отчет";
    for (int i = 1; i <= IndicatorCount; ++i) {
        line += CsvText::Separator;
        line += CsvText::field(Cp1251::toUtf8(keys[i].Title));
    }
    return line + "\r\n";
}

std::string summaryRow(const std::string& name, const std::string& page, const ReportIndicators& indicators)
{
    std::string line = CsvText::field(name) + ";" + CsvText::field(page);
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        line += CsvText::Separator;
        line += std::to_string(indicators[i].Percent);
    }
    return line + "\r\n";
}

} // namespace

BatchOutcome WriteBatchReports(const ReportRequest& request, const fs::path& batch, const fs::path& outDir)
{
    const std::vector<BatchRow> rows = readRows(batch);
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir))
        throw ToolError("не удалось создать папку «" + outDir.string() + "»: " + error.message());

    BatchOutcome outcome;
    outcome.Rows = int(rows.size());
    std::string summary = byteOrderMark + summaryHeader(request.Content.Keys);
    ReportFileNamer names;
    ProgressBar progress(stderr, outcome.Rows);
    for (const BatchRow& row : rows) {
        const std::string where = batch.string() + ":" + std::to_string(row.Line) + ": ";
        std::string problem = row.Problem;
        TAnswers answers;
        if (problem.empty()) {
            try {
                answers = ParseAnswers(row.Answers);
            } catch (const AnswerError& e) {
                problem = std::string("ответы: ") + e.what();
            }
        }
        if (!problem.empty()) {
            progress.message("kordinel-report: " + where + problem);
            ++outcome.Failed;
        } else {
            const std::string page = names.take(row.Name) + ".html";
            try {
                const ReportIndicators indicators = WriteToolReport(request, answers, row.Name, outDir / page);
                summary += summaryRow(row.Name, page, indicators);
            } catch (const ToolError& e) {
                throw ToolError(where + e.what());
            }
        }
        progress.update(int(&row - rows.data()) + 1);
    }
    try {
        WriteReplacingFile(outDir / "summary.csv", summary);
    } catch (const std::exception& e) {
        throw ToolError(Cp1251::toUtf8(e.what()));
    }
    return outcome;
}
