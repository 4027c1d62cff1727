#pragma once

#include <string>

// Today's date in the user's short date format (UTF-8), as every report is dated.
std::string ReportDateToday();
