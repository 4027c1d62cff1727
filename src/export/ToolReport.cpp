/*
 * Loads a test's content, scores answers against its keys and makes a report's files. All the
 * bytes are made in memory before anything is written, so a failed drawing or encoding leaves the
 * files on disk untouched. Paths and bytes are built as two lists and joined by position, so a new
 * kind of file must be added at the same place in both.
 */
#include "ToolReport.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "ExportError.h"
#include "FileMessage.h"
#include "PlatformError.h"
#include "ReplacingFile.h"
#include "ReportFiles.h"
#include "ReportPdf.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "Scoring.h"

#include <QBuffer>

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "«" + escapeControls(path.string()) + "»"; }

// Encodes to memory, so that the picture can be written together with the report's other files;
// the path serves only the error message.
std::string pngBytes(const fs::path& path, const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw EInOutError(fileMessage("Не удалось закодировать PNG", path, "ошибка кодировщика"));
    return bytes.toStdString();
}

} // namespace

TestContent loadReportContent(const fs::path& dataDir)
{
    // A folder that cannot be looked at (no right to enter, a loop of links) says why.
    std::error_code error;
    // Reads the error by reference, so it tells of the latest check; it adds nothing when the path
    // exists but is of the wrong kind.
    const auto why = [&error] { return error ? ": " + systemErrorText(error) : std::string(); };
    if (!fs::is_directory(dataDir, error))
        throw ExportError("нет папки с содержимым теста " + quoted(dataDir) + why());
    // Checked ahead of the loading, so that a folder without keys gets a message of its own.
    const fs::path keys = fs::path(TestContent::KeysFile).filename();
    if (!fs::is_regular_file(dataDir / keys, error))
        throw ExportError("в папке " + quoted(dataDir) + " нет файла " + keys.string() + why());
    TestContent content;
    try {
        content.loadData(dataDir);
    } catch (const PlatformError& error) {
        throw ExportError("ошибка в содержимом теста " + quoted(dataDir) + ": " + error.what());
    }
    return content;
}

fs::path pdfPathBeside(const fs::path& page)
{
    // Replacing the extension of "a.pdf" would give the page's own path, so it becomes
    // "a.pdf.pdf"; "a.html" becomes "a.pdf".
    if (page.extension() == ".pdf")
        return fs::path(page) += ".pdf";
    return fs::path(page).replace_extension("pdf");
}

ReportContent scoredReport(const TestContent& content, const TAnswers& answers, const std::string& name,
                           const std::string& date)
{
    TResults results;
    // The indicators below are read from these results, so the scoring comes first.
    ComputeResults(answers, content.Keys, results);
    ReportContent report;
    report.Name = name;
    report.Date = date;
    report.Indicators = ReportIndicators(content.Keys, results);
    return report;
}

std::vector<fs::path> toolReportPaths(const fs::path& page, PngPictures png, PdfPage pdf)
{
    const ReportPaths three(page);
    std::vector<fs::path> paths{three.Picture, three.Page, three.Summary};
    // The endings are added to the stem, not put in place of an extension, so that dots in the
    // name survive: "a.b.html" gives "a.b.graph.png".
    const fs::path base = page.parent_path() / page.stem();
    if (png == PngPictures::Yes) {
        paths.push_back(fs::path(base) += ".graph.png");
        paths.push_back(fs::path(base) += ".table.png");
    }
    if (pdf == PdfPage::Yes)
        paths.push_back(pdfPathBeside(page));
    return paths;
}

std::vector<FileBytes> toolReportFiles(ReportContent report, PngPictures png, PdfPage pdf, const fs::path& page)
{
    const std::vector<fs::path> paths = toolReportPaths(page, png, pdf);
    // Drawn before the files are made, as they are built from the report; the same picture is
    // encoded again as a PNG below.
    report.Graph = DrawGraph(GraphSize, report.Indicators);
    std::vector<std::string> bytes;
    // Only the bytes are taken, so they must come in the order of the first three paths.
    for (FileBytes& file : reportFileBytes(ReportPaths(page), report))
        bytes.push_back(std::move(file.Bytes));
    if (png == PngPictures::Yes) {
        // The PNG paths follow the first three directly and come before the PDF, hence 3 and 4.
        bytes.push_back(pngBytes(paths[3], report.Graph));
        bytes.push_back(pngBytes(paths[4], DrawTable(TableSize, report.Indicators)));
    }
    if (pdf == PdfPage::Yes)
        bytes.push_back(reportPdfBytes(report));
    std::vector<FileBytes> files;
    // Joined by position: with a PDF but no PNG files, the PDF is number 3 in both lists.
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.push_back({paths[i], std::move(bytes[i])});
    return files;
}

ReportIndicators writeToolReport(const ReportRequest& request, const TAnswers& answers, const std::string& name,
                                 const fs::path& page)
{
    try {
        const ReportContent report = scoredReport(request.Content, answers, name, request.Date);
        // The report is passed as a copy, so its indicators are still here to return.
        writeReplacingFiles(toolReportFiles(report, request.Png, request.Pdf, page));
        return report.Indicators;
    } catch (const PlatformError& error) {
        // Gives callers one type to catch for any PlatformError from scoring to writing, with the
        // message kept.
        throw ExportError(error.what());
    }
}
