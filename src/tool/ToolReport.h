#pragma once

#include "ReplacingFile.h"
#include "ReportIndicators.h"
#include "TestContent.h"

#include <filesystem>
#include <string>

enum class PngPictures { No, Yes };
enum class PdfPage { No, Yes };

// What every report of one run of the tool shares.
struct ReportRequest {
    TestContent Content;
    std::string Date; // UTF-8
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    Flush Files = Flush::Now; // Later in a batch, which flushes the file system once at its end
};

// Reads the content files from the folder; throws ToolError when it has no keys or a file is bad.
TestContent LoadReportContent(const std::filesystem::path& dataDir);

// The answers held in a file, without a byte-order mark and the white space around them.
std::string AnswerFileText(const std::filesystem::path& file);
// The same for text already read, such as standard input.
std::string TrimmedAnswerText(std::string text);

// The PDF page's path beside the page: BASE.pdf, or the page's whole name with ".pdf" added
// when the page itself ends in ".pdf".
std::filesystem::path PdfPathBeside(const std::filesystem::path& page);

// Scores the answers and writes the report at `page` as the window does, then, when asked, the
// graph and the table as PNG files and the PDF page beside it. Throws PlatformError naming the file.
ReportIndicators WriteToolReport(const ReportRequest& request, const TAnswers& answers, const std::string& name,
                                 const std::filesystem::path& page);
