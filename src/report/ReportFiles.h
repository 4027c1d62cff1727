#pragma once

#include "ReplacingFile.h"
#include "ReportIndicators.h"

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

// The three files of one report. The page is written where the user chose; the picture and the
// summary lie beside it under the same name with the extensions "jpg" and "xml".
struct ReportPaths {
    explicit ReportPaths(const std::filesystem::path& page);

    std::filesystem::path Page;
    std::filesystem::path Picture;
    std::filesystem::path Summary;
};

// Everything a report shows. The name and the date are Unicode text (UTF-8) as the user typed
// them or the locale wrote them; characters that Windows-1251 lacks reach the files as numeric
// character references.
struct ReportContent {
    std::string Name;
    std::string Date;
    ReportIndicators Indicators;
    QImage Graph;
};

// The page and the summary as the bytes of their files (Windows-1251, lines ended by CR LF).
// `pictureName` is the picture's file name in UTF-8; the page refers to it as a relative URL.
std::string reportPageText(const ReportContent& content, const std::string& pictureName);
std::string reportSummaryText(const ReportContent& content);

// The picture, the page and the summary as the files to be written, in that order.
std::vector<FileBytes> reportFileBytes(const ReportPaths& paths, const ReportContent& content);

// Writes the picture, the page and the summary, in that order, each beside its final place; it
// throws EFOpenError or EInOutError with a message that names the file, and leaves no partial
// file. With Flush::Now the three take their places together once all are written, so a failure
// leaves an earlier report of these names whole. With Flush::Later (a batch, whose reports have
// names of their own) each file takes its place when written (see WriteReplacingFile).
void saveReport(const ReportPaths& paths, const ReportContent& content, Flush flush = Flush::Now);
