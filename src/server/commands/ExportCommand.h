#pragma once

#include "ReportFolder.h"
#include "ToolReport.h"

#include <filesystem>

struct ExportOptions {
    std::filesystem::path Db;
    std::filesystem::path OutDir;
    std::filesystem::path Data;
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    ExistingFiles Existing = ExistingFiles::Keep;
};

// Writes the report of every finished respondent and summary.csv as the report tool's batch
// writes them; returns the exit status (1 when a report could not be written). Throws
// CommandError, ExportError or StorageError.
int runExport(const ExportOptions& options);
