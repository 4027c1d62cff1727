// Keeping the test in progress: what one move costs the program on top of the move itself.
#include "FileStateStore.h"
#include "ProgressKeeper.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TestState sampleState()
{
    TestState state;
    for (int k = 1; k <= QuestionCount; ++k)
        state.Answers[k] = k % 3 == 0;
    state.CurQuestion = 40;
    state.MaxQuestion = 41;
    state.StartedAt = 1765700000;
    state.Fingerprint = "0123456789abcdef";
    return state;
}

// One write of the kept test as the program does it after a move: the text made and put in place
// through a temporary file, flushed to the disk and renamed. Wall time: the window waits for it.
void WriteKeptTest(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = FileStateStore::Open(folder.path());
    TestState kept = sampleState();
    for (auto _ : state) {
        kept.CurQuestion = kept.CurQuestion % 40 + 1;
        if (!store->Write(kept.Serialize()))
            state.SkipWithError("the kept test could not be written");
    }
}
BENCHMARK(WriteKeptTest)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

// Reading and checking the kept test at start.
void ReadKeptTest(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = FileStateStore::Open(folder.path());
    store->Write(sampleState().Serialize());
    for (auto _ : state) {
        auto text = store->Read();
        benchmark::DoNotOptimize(TestState::Parse(*text));
    }
}
BENCHMARK(ReadKeptTest);

} // namespace

BENCHMARK_MAIN();
