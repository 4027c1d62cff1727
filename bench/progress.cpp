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
// beside the file and renamed over it. Wall time: the window waits for it. Each repetition is one
// write, so the median is that of single writes (the file system's occasional slow rename stays in
// the mean).
void WriteKeptTest(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    TestState kept = sampleState();
    store->write(kept.serialize()); // as after the first answer: there is a file to replace
    for (auto _ : state) {
        kept.CurQuestion = kept.CurQuestion % 40 + 1;
        if (!store->write(kept.serialize()))
            state.SkipWithError("the kept test could not be written");
    }
}
BENCHMARK(WriteKeptTest)->UseRealTime()->Iterations(1)->Repetitions(1000)->DisplayAggregatesOnly();

// The same writes back to back, as fast as they go: the file system's work for one write has not
// ended when the next one starts, which no respondent's pace comes near.
void WriteKeptTestBackToBack(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    TestState kept = sampleState();
    for (auto _ : state) {
        kept.CurQuestion = kept.CurQuestion % 40 + 1;
        if (!store->write(kept.serialize()))
            state.SkipWithError("the kept test could not be written");
    }
}
BENCHMARK(WriteKeptTestBackToBack)->UseRealTime();

// Reading and checking the kept test at start.
void ReadKeptTest(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    store->write(sampleState().serialize());
    for (auto _ : state) {
        auto text = store->read();
        benchmark::DoNotOptimize(TestState::parse(*text));
    }
}
BENCHMARK(ReadKeptTest);

} // namespace

BENCHMARK_MAIN();
