#pragma once

#include "ReportFiles.h"

#include <QSize>
#include <QTransform>
#include <filesystem>
#include <string>

// The report as one A4 portrait page of PDF: the heading, the name and the date, the result graph
// drawn as vector paths in the geometry of the content's picture and scaled to the page's width,
// and the table of the 21 indicators with the marked ones in bold red, so that they survive a grey
// printout. The text is Liberation Sans, embedded, and can be selected and searched. The bytes
// follow from the content alone, in any process and thread; the document is dated only when
// SOURCE_DATE_EPOCH is set, and then by it.
std::string reportPdfBytes(const ReportContent& content);

// Where the page puts a graph of the given size: from the picture's pixel coordinates (a pixel
// (x, y) covers x to x + 1 and y to y + 1) to the page's points, measured from its top-left corner.
QTransform reportPdfGraphPlacement(QSize graph);

// Writes the page at `path` by a temporary file renamed into place; throws EFOpenError or
// EInOutError with a message that names the file.
void saveReportPdf(const std::filesystem::path& path, const ReportContent& content, Flush flush = Flush::Now);
