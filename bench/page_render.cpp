// The pages as the server renders them, without sockets or storage: a respondent's question page
// (the answer path's GET), the respondent's result, the practitioner's page of a finished
// respondent and a list of 50 invitations. The page's bytes are a counter, so that two builds
// that are compared can be seen to render the same pages.
// bench/page_render.sh runs two builds of this benchmark alternately and gives their ratios.
// Usage: bench_page_render [benchmark options]
#include "PractitionerPages.h"
#include "RespondentPages.h"
#include "ServerSite.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <functional>

namespace {

const ServerSite& site()
{
    static const ServerSite made =
        ServerSite::load(std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data", ResultsShown::Yes, "");
    return made;
}

Respondent respondentAt(int question)
{
    Respondent respondent;
    respondent.Id = 4711;
    respondent.Name = "Иванова Анна <Сергеевна> & сын";
    respondent.CreatedAt = 1765800000;
    respondent.Started = true;
    for (int k = 1; k <= QuestionCount; ++k)
        respondent.Answers[k] = (k * 7) % 3 == 0 ? 1 : 0;
    respondent.CurQuestion = std::min(question, QuestionCount);
    respondent.MaxQuestion = question;
    respondent.CurBlock = 3;
    if (respondent.finished()) {
        respondent.FinishedAt = 1765800600;
        respondent.FinishedDate = "2025-12-15";
    }
    return respondent;
}

void render(benchmark::State& state, const std::function<std::string()>& page)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = page();
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["page_bytes"] = double(bytes);
}

void question(benchmark::State& state)
{
    const RespondentPages pages(site());
    const Respondent respondent = respondentAt(52);
    ProgressRecorder view;
    view.PrevEnabled = true;
    view.BlockEnabled = {false, true, true, true, false};
    render(state, [&] { return pages.question(respondent, view, "Q2hlY2tlZFRva2VuVGhhdElzTG9uZ0Vub3VnaA"); });
}

void result(benchmark::State& state)
{
    const RespondentPages pages(site());
    const Respondent respondent = respondentAt(QuestionCount + 1);
    render(state, [&] { return pages.result(respondent, "Q2hlY2tlZFRva2VuVGhhdElzTG9uZ0Vub3VnaA"); });
}

void practitionerRespondent(benchmark::State& state)
{
    const PractitionerPages pages(site());
    const Respondent respondent = respondentAt(QuestionCount + 1);
    render(state, [&] { return pages.respondent(respondent, "Zm9ybVRva2Vu"); });
}

void list(benchmark::State& state)
{
    ListPage listed;
    for (int i = 0; i < 50; ++i) {
        Respondent respondent = respondentAt(i % 3 == 0 ? QuestionCount + 1 : 1 + i);
        respondent.Id = 1000 - i;
        respondent.Started = i % 5 != 0;
        listed.Shown.push_back(respondent);
    }
    listed.OlderBefore = 950;
    render(state, [&] { return PractitionerPages::list(listed, "Zm9ybVRva2Vu"); });
}

} // namespace

BENCHMARK(question)->Unit(benchmark::kMicrosecond);
BENCHMARK(result)->Unit(benchmark::kMicrosecond);
BENCHMARK(practitionerRespondent)->Unit(benchmark::kMicrosecond);
BENCHMARK(list)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
