#pragma once

#include <string>
#include <string_view>

// A report's file name made from a respondent's name (UTF-8 in, UTF-8 out, no extension): no path
// separators, control characters, characters that Windows refuses or "..", nothing hidden, no
// formula or option at the start, and not too long. A name with nothing left becomes "отчет".
std::string safeReportFileName(std::string_view name);
