#pragma once

#include "ReplacingFile.h"
#include "ReportFiles.h"
#include "ReportIndicators.h"
#include "TestContent.h"

#include <filesystem>
#include <string>
#include <vector>

enum class PngPictures { No, Yes };
enum class PdfPage { No, Yes };

// What every report of one run of the report tool shares.
struct ReportRequest {
    TestContent Content;
    std::string Date; // UTF-8
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
};

// Reads the content files from the folder; throws ExportError when it has no keys or a file is bad.
TestContent loadReportContent(const std::filesystem::path& dataDir);

// The PDF page's path beside the page: BASE.pdf, or the page's whole name with ".pdf" added
// when the page itself ends in ".pdf".
std::filesystem::path pdfPathBeside(const std::filesystem::path& page);

// The report of these answers without its picture, which ToolReportFiles draws.
ReportContent scoredReport(const TestContent& content, const TAnswers& answers, const std::string& name,
                           const std::string& date);

// The paths of the files that ToolReportFiles gives, in its order.
std::vector<std::filesystem::path> toolReportPaths(const std::filesystem::path& page, PngPictures png, PdfPage pdf);

// The files of a report whose page is `page`: the picture, the page and the summary, then, when
// asked, the graph and the table as PNG files and the PDF page. Throws EInOutError.
std::vector<FileBytes> toolReportFiles(ReportContent report, PngPictures png, PdfPage pdf,
                                       const std::filesystem::path& page);

// Scores the answers and writes the report at `page` as the window does, then, when asked, the
// graph and the table as PNG files and the PDF page beside it, all of them taking their places
// together once all are written. Throws ExportError.
ReportIndicators writeToolReport(const ReportRequest& request, const TAnswers& answers, const std::string& name,
                                 const std::filesystem::path& page);
