// The report's pictures and files: drawing, JPEG encoding (also against libjpeg's own cjpeg on
// the same picture), the PDF page, one whole save and one report of the command-line tool.
#include "Fonts.h"
#include "JpegEncoder.h"
#include "ReportFiles.h"
#include "ReportFolder.h"
#include "ReportPdf.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "ToolReport.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const QSize graphSize = GraphSize;
const QSize tableSize = TableSize;

ReportIndicators sample()
{
    ReportIndicators indicators;
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i] = {"Indicator " + std::to_string(i), i * 37 % 101, i == 8};
    return indicators;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DrawGraph465x329(benchmark::State& state)
{
    const ReportIndicators indicators = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawGraph(graphSize, indicators));
}
BENCHMARK(DrawGraph465x329)->Unit(benchmark::kMicrosecond);

void DrawTable399x424(benchmark::State& state)
{
    const ReportIndicators indicators = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawTable(tableSize, indicators));
}
BENCHMARK(DrawTable399x424)->Unit(benchmark::kMicrosecond);

void EncodeJpegGraph(benchmark::State& state)
{
    const QImage graph = DrawGraph(graphSize, sample());
    std::size_t size = 0;
    for (auto _ : state)
        size = encodeJpeg(graph).size();
    state.counters["bytes"] = double(size);
}
BENCHMARK(EncodeJpegGraph)->Unit(benchmark::kMicrosecond);

// The same picture through a copy of three bytes a pixel first, as every picture once went: the
// file is the same, the copy is what the direct reading saves.
void EncodeJpegGraphFromCopy(benchmark::State& state)
{
    const QImage graph = DrawGraph(graphSize, sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJpeg(graph.convertToFormat(QImage::Format_RGB888)));
}
BENCHMARK(EncodeJpegGraphFromCopy)->Unit(benchmark::kMicrosecond);

// The whole PDF page in memory: layout, the graph as vector paths, the fonts' subsets.
void ReportPdfPage(benchmark::State& state)
{
    ReportContent content;
    content.Name = "Иванов Иван Иванович";
    content.Date = "15.12.2026";
    content.Indicators = sample();
    content.Graph = DrawGraph(graphSize, content.Indicators);
    std::size_t size = 0;
    for (auto _ : state)
        size = reportPdfBytes(content).size();
    state.counters["bytes"] = double(size);
}
BENCHMARK(ReportPdfPage)->Unit(benchmark::kMicrosecond);

// cjpeg is a separate process that also reads the picture from a file, so its start-up is
// measured too, on a 1 x 1 picture.
void CjpegProcess(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const QImage graph = state.range(0) ? DrawGraph(graphSize, sample()) : QImage(1, 1, QImage::Format_RGB32);
    graph.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString((folder / "in.ppm").string()), "PPM");
    const std::vector<std::string> command = {"cjpeg",
                                              "-quality",
                                              "100",
                                              "-dct",
                                              "float",
                                              "-baseline",
                                              "-outfile",
                                              (folder / "out.jpg").string(),
                                              (folder / "in.ppm").string()};
    for (auto _ : state)
        if (!run(command))
            state.SkipWithError("cjpeg failed");
    if (state.range(0))
        state.SetLabel(readFile(folder / "out.jpg") == encodeJpeg(graph) ? "same bytes as EncodeJpeg" : "bytes differ");
}
BENCHMARK(CjpegProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

void SaveWholeReport(benchmark::State& state)
{
    QTemporaryDir dir;
    ReportContent content;
    content.Name = "Иванов Иван Иванович";
    content.Date = "15.12.2026";
    content.Indicators = sample();
    content.Graph = DrawGraph(graphSize, content.Indicators);
    const ReportPaths paths(fs::path(dir.path().toStdString()) / "report.html");
    for (auto _ : state)
        saveReport(paths, content);
}
BENCHMARK(SaveWholeReport)->Unit(benchmark::kMicrosecond);

// What the tool does for each respondent: score, draw, encode and write the three files.
void ToolReportPerRespondent(benchmark::State& state)
{
    QTemporaryDir dir;
    const char* source = std::getenv("KORDINEL_SOURCE_DIR");
    const ReportRequest request{loadReportContent(fs::path(source ? source : "..") / "data" / "Data"), "15.12.2026",
                                PngPictures::No};
    TAnswers answers;
    for (int k = 1; k <= QuestionCount; ++k)
        answers[k] = k * 7 % 3 == 0;
    const fs::path page = fs::path(dir.path().toStdString()) / "report.html";
    for (auto _ : state)
        benchmark::DoNotOptimize(writeToolReport(request, answers, "Иванов", page));
    state.counters["reports/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ToolReportPerRespondent)->Unit(benchmark::kMicrosecond);

// The same as a batch writes it: every respondent's files under new names in the batch's folder,
// left to the page cache, and the file system flushed once at the end (outside the timed loop).
void BatchReportPerRespondent(benchmark::State& state)
{
    QTemporaryDir dir;
    const char* source = std::getenv("KORDINEL_SOURCE_DIR");
    const TestContent content = loadReportContent(fs::path(source ? source : "..") / "data" / "Data");
    TAnswers answers;
    for (int k = 1; k <= QuestionCount; ++k)
        answers[k] = k * 7 % 3 == 0;
    const ReportFolder folder(dir.path().toStdString());
    int n = 0;
    for (auto _ : state) {
        const std::string page = "Иванов (" + std::to_string(++n) + ").html";
        std::vector<NamedBytes> files;
        for (FileBytes& file : toolReportFiles(scoredReport(content, answers, "Иванов", "15.12.2026"),
                                               PngPictures::No, PdfPage::No, page))
            files.push_back({file.Path.string(), std::move(file.Bytes)});
        benchmark::DoNotOptimize(folder.place(files, ExistingFiles::Keep));
    }
    folder.flush();
    state.counters["reports/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BatchReportPerRespondent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
