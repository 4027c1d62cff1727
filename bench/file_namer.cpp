// Naming the reports of a batch: many respondents of one name against as many of distinct names.
// The search from 2 for every name, as the namer once did, is the comparison.
#include "NamerSearchFromTwo.h"
#include "ReportFileNamer.h"

#include <benchmark/benchmark.h>
#include <type_traits>

namespace {

template <class Namer> void NameRespondents(benchmark::State& state)
{
    const bool oneName = state.range(0) == 1;
    const int count = int(state.range(1));
    for (auto _ : state) {
        // Sized as the tool sizes it, for the rows of the batch.
        Namer names = [&] {
            if constexpr (std::is_constructible_v<Namer, std::size_t>)
                return Namer(std::size_t(count));
            else
                return Namer();
        }();
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(names.take(oneName ? "Иванов Иван" : "Иванов Иван " + std::to_string(i)));
    }
}
BENCHMARK(NameRespondents<ReportFileNamer>)
    ->ArgsProduct({{0, 1}, {1000, 10000}})
    ->ArgNames({"one name", "n"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NameRespondents<NamerSearchFromTwo>)
    ->ArgsProduct({{0, 1}, {1000, 10000}})
    ->ArgNames({"one name", "n"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
