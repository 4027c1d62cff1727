/*
 * Makes the files of one report from a set of answers, and reads the content and the answer files
 * that this needs. LoadReportContent fills the content that a ReportRequest carries;
 * WriteToolReport scores answers against its keys, draws the graph and saves the page, then the
 * PNG and PDF files if requested. Failures to read or encode become a ToolError that quotes the
 * path.
 */
#include "ToolReport.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "PlatformError.h"
#include "ReplacingFile.h"
#include "ReportFiles.h"
#include "ReportPdf.h"
#include "ReportToolError.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "Scoring.h"
#include "WholeFile.h"

#include <QBuffer>

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "«" + EscapeControls(path.string()) + "»"; }

void writePng(const fs::path& path, const QImage& picture, Flush flush)
{
    // The picture is encoded in memory first, so a failed encoding leaves a file already at `path`
    // untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw ToolError("не удалось закодировать PNG " + quoted(path));
    WriteReplacingFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())), flush);
}

} // namespace

TestContent LoadReportContent(const fs::path& dataDir)
{
    // A folder that cannot be looked at (no right to enter, a loop of links) says why.
    std::error_code error;
    // Holds `error` by reference and so reports the check made just before the call. It adds
    // nothing when the system gave no error, as when the path exists but is a plain file.
    const auto why = [&error] { return error ? ": " + SystemErrorText(error) : std::string(); };
    if (!fs::is_directory(dataDir, error))
        throw ToolError("нет папки с содержимым теста " + quoted(dataDir) + why());
    // Only the last part of KeysFile is used, because the file is looked for directly in dataDir.
    const fs::path keys = fs::path(TestContent::KeysFile).filename();
    if (!fs::is_regular_file(dataDir / keys, error))
        throw ToolError("в папке " + quoted(dataDir) + " нет файла " + keys.string() + why());
    TestContent content;
    try {
        content.LoadData(dataDir);
    } catch (const PlatformError& error) {
        throw ToolError("ошибка в содержимом теста " + quoted(dataDir) + ": " + error.what());
    }
    return content;
}

std::string AnswerFileText(const fs::path& file)
{
    const WholeFile read = readWholeFile(file);
    if (read.Error != 0)
        throw ToolError("не удалось прочитать файл ответов " + quoted(file) + ": " + SystemErrorText(read.Error));
    return TrimmedAnswerText(read.Bytes);
}

std::string TrimmedAnswerText(std::string text)
{
    // The mark goes first: it is not white space and would stop the trimming at the start.
    const std::string_view rest = withoutByteOrderMark(text);
    const auto first = rest.find_first_not_of(" \t\r\n");
    // Empty text, or nothing but white space, gives an empty string.
    if (first == std::string_view::npos)
        return {};
    // For " 10y\n" the first kept position is 1 and the last 3, so the length is 3 - 1 + 1 = 3.
    return std::string(rest.substr(first, rest.find_last_not_of(" \t\r\n") - first + 1));
}

fs::path PdfPathBeside(const fs::path& page)
{
    // Replacing the extension would give the page's own path here and overwrite it; "a.pdf"
    // becomes "a.pdf.pdf" instead.
    if (page.extension() == ".pdf")
        return fs::path(page) += ".pdf";
    return fs::path(page).replace_extension("pdf");
}

ReportIndicators WriteToolReport(const ReportRequest& request, const TAnswers& answers, const std::string& name,
                                 const fs::path& page)
{
    TResults results;
    ComputeResults(answers, request.Content.Keys, results);
    ReportContent report;
    report.Name = name;
    report.Date = request.Date;
    report.Indicators = ReportIndicators(request.Content.Keys, results);
    report.Graph = DrawGraph(GraphSize, report.Indicators);
    // The page is saved first. If a later file fails, those already written stay.
    SaveReport(ReportPaths(page), report, request.Files);
    if (request.Png == PngPictures::Yes) {
        // Only the last extension is dropped: "out/a.b.html" gives "out/a.b.graph.png".
        const fs::path base = page.parent_path() / page.stem();
        writePng(fs::path(base) += ".graph.png", report.Graph, request.Files);
        writePng(fs::path(base) += ".table.png", DrawTable(TableSize, report.Indicators), request.Files);
    }
    if (request.Pdf == PdfPage::Yes)
        SaveReportPdf(PdfPathBeside(page), report, request.Files);
    return report.Indicators;
}
