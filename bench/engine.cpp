// Loading the shipped content and scoring, as the program does at start and on every report.
#include "ExecutableDir.h"
#include "Scoring.h"
#include "TestContent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

// The build copies the shipped Data folder beside the programs, one level above bench/.
std::filesystem::path shippedData()
{
    if (const char* source = std::getenv("KORDINEL_SOURCE_DIR"))
        return std::filesystem::path(source) / "data" / "Data";
    return executableDir() / ".." / "Data";
}

void LoadShippedContent(benchmark::State& state)
{
    const auto data = shippedData();
    for (auto _ : state) {
        TestContent content;
        content.loadData(data);
        benchmark::DoNotOptimize(content.Keys[22].Count);
    }
}
BENCHMARK(LoadShippedContent);

void ComputeShippedResults(benchmark::State& state)
{
    TestContent content;
    content.loadData(shippedData());
    if (content.Keys[22].Count == 0) {
        state.SkipWithError("the shipped content was not found");
        return;
    }
    TAnswers answers;
    std::mt19937 generator(1);
    for (std::int32_t& answer : answers)
        answer = static_cast<std::int32_t>(generator() & 1);
    TResults results;
    for (auto _ : state) {
        ComputeResults(answers, content.Keys, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(ComputeShippedResults);

} // namespace

BENCHMARK_MAIN();
