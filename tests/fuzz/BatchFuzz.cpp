#include "BatchFile.h"
#include "BatchReports.h"
#include "Cp1251.h"
#include "FuzzCheck.h"
#include "QtFuzzApp.h"
#include "ReportToolError.h"
#include "ScratchFolder.h"
#include "ToolReport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const ReportRequest& request()
{
    static const ReportRequest made = [] {
        ReportRequest request;
        request.Content = loadReportContent(KORDINEL_DATA_DIR);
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

bool isUtf8(const std::string& text)
{
    std::string again;
    for (char32_t c : Cp1251::decodeUtf8(text))
        Cp1251::appendUtf8(again, c);
    return again == text;
}

std::map<std::string, std::string> filesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = fileText(entry.path());
    return files;
}

// Every record after the header is one row, in file order, taken with 99 answers of 0 or 1 or
// rejected with a reason; its name is UTF-8 of one line without spaces around it.
void checkRows(const BatchFile& file)
{
    FUZZ_CHECK(file.Separator == ';' || file.Separator == ',' || file.Separator == '\t');
    FUZZ_CHECK(file.HeaderLine >= 0);
    int previous = file.HeaderLine;
    for (const BatchRow& row : file.Rows) {
        FUZZ_CHECK(row.Line > previous);
        previous = row.Line;
        FUZZ_CHECK(row.Answers.has_value() == row.Problem.empty());
        FUZZ_CHECK(isUtf8(row.Name) && isUtf8(row.Problem));
        FUZZ_CHECK(row.Name.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(row.Name.empty() || (row.Name.front() != ' ' && row.Name.back() != ' '));
        if (row.Answers)
            for (int answer : *row.Answers)
                FUZZ_CHECK(answer == 0 || answer == 1);
    }
}

// The reports lie in the output folder and nowhere else, three files a respondent, under names
// that hide nothing, and the summary, when there is a report, has a row for each of them.
void checkOutput(const ScratchFolder& folder, const fs::path& outDir, const BatchOutcome& outcome)
{
    for (const auto& entry : fs::directory_iterator(folder.path()))
        FUZZ_CHECK(entry.path() == outDir);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(outDir)) {
        FUZZ_CHECK(entry.is_regular_file());
        FUZZ_CHECK(!entry.path().filename().string().starts_with('.'));
        ++files;
    }
    // The folder is writable and the names are the tool's own, so every good row has its report.
    FUZZ_CHECK(outcome.Unwritten == 0);
    const int reported = outcome.Rows - outcome.Rejected;
    FUZZ_CHECK(outcome.Rejected >= 0 && reported >= 0);
    // A batch that writes no report writes no summary.
    FUZZ_CHECK(files == 3 * reported + (reported > 0));
    FUZZ_CHECK(outcome.Summary == (reported > 0 ? std::optional(outDir / "summary.csv") : std::nullopt));
    if (reported == 0)
        return;

    const std::string summary = fileText(outDir / "summary.csv");
    int lines = 0;
    for (std::size_t at = 0; at < summary.size(); ++lines) {
        const std::size_t end = summary.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos);
        at = end + 2;
    }
    FUZZ_CHECK(lines == reported + 1);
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
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const BatchFile file = BatchFile::parse(bytes);
    checkRows(file);
    // Read in blocks of any size, the file gives what it gives read whole.
    for (std::size_t blockSize : {std::size_t(1), std::size_t(3) + size % 5, std::size_t(64 * 1024)}) {
        BatchReader blocks(BatchInput::ofBytes(bytes), blockSize);
        FUZZ_CHECK(blocks.textEncoding() == file.TextEncoding && blocks.separator() == file.Separator);
        FUZZ_CHECK(blocks.headerLine() == file.HeaderLine && blocks.rowCount() == int(file.Rows.size()));
        for (const BatchRow& expected : file.Rows) {
            const std::optional<BatchRow> row = blocks.next();
            FUZZ_CHECK(row && row->Line == expected.Line && row->Name == expected.Name);
            FUZZ_CHECK(row->Answers == expected.Answers && row->Problem == expected.Problem);
        }
        FUZZ_CHECK(!blocks.next());
    }
    BatchReader reader(BatchInput::ofBytes(bytes));
    const fs::path outDir = folder.path() / "out";
    fs::remove_all(outDir);
    // Rows are reported and the batch goes on; only the folder or the summary could stop it,
    // and both are writable here. A file without a row stops it before anything is written.
    try {
        const BatchOutcome first = writeBatchReports(request(), reader, "batch.csv", outDir, 2);
        checkOutput(folder, outDir, first);
        FUZZ_CHECK(!file.Rows.empty());
        // Run again, the batch finds every report of its own and its summary, and writes nothing.
        const std::map<std::string, std::string> written = filesOf(outDir);
        BatchReader again(BatchInput::ofBytes(bytes));
        const BatchOutcome second = writeBatchReports(request(), again, "batch.csv", outDir, 3);
        FUZZ_CHECK(second.Written == first.Written && second.Summary == first.Summary);
        FUZZ_CHECK(filesOf(outDir) == written);
    } catch (const PlatformError& error) {
        if (!file.Rows.empty())
            std::fprintf(stderr, "batch stopped: %s\n", error.what());
        FUZZ_CHECK(file.Rows.empty() && !fs::exists(outDir));
    }
    return 0;
}
