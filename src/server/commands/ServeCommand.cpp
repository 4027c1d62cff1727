#include "ServerCommands.h"

#include "GroupCommit.h"
#include "HttpServer.h"
#include "OpenStorage.h"
#include "ServerSite.h"
#include "SiteExchange.h"
#include "SiteRoutes.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// A request that writes waits for the group commit without a thread, so the threads only have to
// keep the processors busy.
constexpr unsigned ServeThreads = 4;

} // namespace

int runServe(const ServeOptions& options)
{
    const ServerSite site = ServerSite::load(options.Data, options.HideResults ? ResultsShown::No : ResultsShown::Yes,
                                             options.BaseUrl);
    // The database is made and its schema brought up to date once, before any request.
    const std::string db = options.Db.string();
    openStorage(db);
    const SiteRoutes routes(site);

    // Every connection is a descriptor: take all the system allows this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // The server's threads inherit a mask that leaves SIGINT and SIGTERM to this one.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    GroupCommit writer([db] { return openStorage(db); });
    HttpServer::Options http;
    http.Host = options.Host;
    http.Port = options.Port;
    http.Threads = ServeThreads;
    SiteExchange exchange(
        routes, [db]() -> std::unique_ptr<Storage> { return openStorage(db); },
        [&writer](const Respondent& write, GroupCommit::Done done) { writer.submit(write, std::move(done)); });
    HttpServer server(exchange, exchange, http);
    const bool v6 = options.Host.find(':') != std::string::npos;
    std::printf("kordinel-server: http://%s%s%s:%u/\n", v6 ? "[" : "", options.Host.c_str(), v6 ? "]" : "",
                unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stops, &signal);
    return 0;
}
