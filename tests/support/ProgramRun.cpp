/*
 * Starts a program with posix_spawnp, waits for it to end and returns its exit status with what it
 * wrote to both output streams. Each run gets a temporary folder of its own, where the streams go
 * to files that are read back after the wait and then removed. runR takes the same path with a
 * fixed Rscript command line.
 */
#include "ProgramRun.h"

#include "Files.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    ProgramRun run;
    char folderName[] = "/tmp/kordinel-run-XXXXXX";
    if (!::mkdtemp(folderName))
        return run;
    const std::filesystem::path folder = folderName;
    const std::string out = (folder / "out").string(), err = (folder / "err").string();

    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        variables.emplace_back(*v);
    variables.insert(variables.end(), environment.begin(), environment.end());
    // The pointers refer into the strings, so they are taken only once each vector has its final
    // size; growth could move the strings.
    std::vector<char*> envp, argv;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A full pipe would block the child while waitpid waits; files need no reader.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // A program ended by a signal leaves Status at -1, yet its output is still read.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.Status = WEXITSTATUS(status);
        run.Out = readFile(out);
        run.Err = readFile(err);
    } else {
        run.Err = "cannot start " + arguments.front();
    }
    std::filesystem::remove_all(folder);
    return run;
}

ProgramRun runR(const std::string& script)
{
    return runProgram({"Rscript", "--vanilla", "-e", script}, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
}
