#pragma once

#include "ReportIndicators.h"
#include "TestContent.h"

#include <filesystem>
#include <string>

enum class PngPictures { No, Yes };

// What every report of one run of the tool shares.
struct ReportRequest {
    TestContent Content;
    std::string Date; // UTF-8
    PngPictures Png = PngPictures::No;
};

// The sizes of the pictures in the window, which the tool's reports repeat.
inline constexpr int GraphWidth = 465, GraphHeight = 329;
inline constexpr int TableWidth = 399, TableHeight = 424;

// Reads the content files from the folder; throws ToolError when it has no keys or a file is bad.
TestContent LoadReportContent(const std::filesystem::path& dataDir);

// The answers held in a file, without a byte-order mark and the white space around them.
std::string AnswerFileText(const std::filesystem::path& file);

// Scores the answers and writes the report at `page` as the window does, then, when asked, the
// graph and the table as PNG files beside it. Throws ToolError.
ReportIndicators WriteToolReport(const ReportRequest& request, const TAnswers& answers, const std::string& name,
                                 const std::filesystem::path& page);
