// The practitioner's list at 1,000 and 100,000 invitations: a page must cost the same however many
// there are. Each benchmark asks the server's own route table for /admin/ with a live session over
// an SQLite file of N invitations, a third of them started and a fifth finished, spread over the
// list as people answer them: the first page, the first page of the finished, a page from the middle
// (by its id) and a search by name that holds for one invitation in ten. The page's bytes are a
// counter. Compare each at 1,000 with the same at 100,000.
// Usage: bench_practitioner_list [benchmark options]
#include "InvitationsFill.h"
#include "SiteExchange.h"
#include "SiteRoutes.h"
#include "ServerSite.h"
#include "SqliteStorage.h"
#include "Token.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr std::int64_t Now = 1765800000;

struct Listing {
    QTemporaryDir Dir;
    std::unique_ptr<SqliteStorage> Storage;
    std::string Cookie;
};

const ServerSite& site()
{
    static const ServerSite made =
        ServerSite::load(std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data", ResultsShown::Yes, "");
    return made;
}

// The databases made, closed before the application ends, as Qt SQL needs.
std::map<std::int64_t, std::unique_ptr<Listing>>& listings()
{
    static std::map<std::int64_t, std::unique_ptr<Listing>> made;
    return made;
}

Listing& listing(std::int64_t count)
{
    std::unique_ptr<Listing>& kept = listings()[count];
    if (kept)
        return *kept;
    kept = std::make_unique<Listing>();
    const std::filesystem::path file = std::filesystem::path(kept->Dir.path().toStdString()) / "k.db";
    kept->Storage = std::make_unique<SqliteStorage>(file);
    fillInvitations(file, count, Now, Finished::AFifth);
    const std::string token = Token::generate();
    kept->Storage->addSession({Token::hash(token), Token::generate(), Now + 3600});
    kept->Cookie = "kordinel-session=" + token;
    return *kept;
}

void listPage(benchmark::State& state, const std::string& query)
{
    const std::int64_t count = state.range(0);
    Listing& list = listing(count);
    static const SiteRoutes routes(site());
    HttpRequest request;
    request.Method = "GET";
    request.Path = "/admin/";
    request.Query = query == "middle" ? "before=" + std::to_string(count / 2) : query;
    request.Cookie = list.Cookie;
    request.Now = Now;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const HttpResponse page = SiteExchange::respond(routes, request, *list.Storage).Response;
        if (page.Status != 200)
            state.SkipWithError("the list was not given");
        bytes = page.Body.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = double(bytes);
}

} // namespace

BENCHMARK_CAPTURE(listPage, first, std::string())->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listPage, finished, std::string("state=finished"))
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listPage, middle, std::string("middle"))->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listPage, name, std::string("q=%D0%B8%D0%B2%D0%B0%D0%BD%D0%BE"))
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    listings().clear();
    return 0;
}
