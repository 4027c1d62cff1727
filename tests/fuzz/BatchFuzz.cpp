#include "BatchReports.h"
#include "CsvText.h"
#include "FuzzCheck.h"
#include "QtFuzzApp.h"
#include "ReportToolError.h"
#include "ScratchFolder.h"
#include "ToolReport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const ReportRequest& request()
{
    static const ReportRequest made = [] {
        ReportRequest request;
        request.Content = LoadReportContent(KORDINEL_DATA_DIR);
        request.Date = "15.12.2026";
        return request;
    }();
    return made;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reports lie in the output folder and nowhere else, three files a respondent, under names
// that hide nothing, and the summary has a row for each of them.
void checkOutput(const ScratchFolder& folder, const fs::path& outDir, const BatchOutcome& outcome)
{
    for (const auto& entry : fs::directory_iterator(folder.path()))
        FUZZ_CHECK(entry.path().filename() == "batch.csv" || entry.path() == outDir);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(outDir)) {
        FUZZ_CHECK(entry.is_regular_file());
        FUZZ_CHECK(!entry.path().filename().string().starts_with('.'));
        ++files;
    }
    const int reported = outcome.Rows - outcome.Failed;
    FUZZ_CHECK(outcome.Failed >= 0 && reported >= 0);
    FUZZ_CHECK(files == 3 * reported + 1);

    const std::string summary = fileText(outDir / "summary.csv");
    int lines = 0;
    for (std::size_t at = 0; at < summary.size(); ++lines) {
        const std::size_t end = summary.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos);
        at = end + 2;
    }
    FUZZ_CHECK(lines >= reported + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    request();
    return 0;
}

// The input is a batch file of names and answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    const fs::path batch = folder.write("batch.csv", {reinterpret_cast<const char*>(data), size});
    const fs::path outDir = folder.path() / "out";
    fs::remove_all(outDir);
    try {
        checkOutput(folder, outDir, WriteBatchReports(request(), batch, outDir));
    } catch (const ToolError& error) {
        // The batch file and the folder are there and writable, so every row is reported or
        // skipped with its line number; nothing may stop the batch.
        std::fprintf(stderr, "batch stopped: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    return 0;
}
