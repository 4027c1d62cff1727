#pragma once

#include "ImportedSittings.h"

#include <filesystem>
#include <string>
#include <string_view>

// Reads the results that a desk's programs write into sittings: the summary.csv of
// `kordinel-report --batch` and of the server's export, and the XML summary that the window and
// the tool write beside each report. The kind is told by the content. A file is taken whole or
// not at all: anything it holds that is not such a result throws ImportError, naming the file and
// the line in Russian.
class SittingImport {
public:
    // Larger files are refused before they are read.
    static constexpr std::uintmax_t MaxFileBytes = 256u << 20;

    static ImportedSittings readFile(const std::filesystem::path& path);
    // `name` is how messages name the file.
    static ImportedSittings read(std::string_view bytes, const std::string& name);

    // A report's date as the summaries hold it: the forms of SittingDay::parse.
    static std::chrono::year_month_day day(std::string_view text, const std::string& name, int line);
    // A percentage as the summaries write it: 0 to 100, digits only.
    static std::int32_t percent(std::string_view text, const std::string& name, int line);
    [[noreturn]] static void fail(const std::string& name, int line, const std::string& reason);
};
