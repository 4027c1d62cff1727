#include "ServerCommands.h"

#include "Dispatcher.h"
#include "HttpServer.h"
#include "ServerSite.h"
#include "SqliteStorage.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

int RunServe(const ServeOptions& options)
{
    const ServerSite site = ServerSite::load(options.Data, options.HideResults ? ResultsShown::No : ResultsShown::Yes,
                                             options.BaseUrl);
    // The file is made and its schema brought up to date once, before any request.
    SqliteStorage(options.Db);
    const Dispatcher dispatcher(site);

    // The server's threads inherit a mask that leaves SIGINT and SIGTERM to this one.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    HttpServer::Options http;
    http.Host = options.Host;
    http.Port = options.Port;
    const std::filesystem::path db = options.Db;
    HttpServer server(dispatcher, [db] { return std::make_unique<SqliteStorage>(db); }, http);
    const bool v6 = options.Host.find(':') != std::string::npos;
    std::printf("kordinel-server: http://%s%s%s:%u/\n", v6 ? "[" : "", options.Host.c_str(), v6 ? "]" : "",
                unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stops, &signal);
    return 0;
}
