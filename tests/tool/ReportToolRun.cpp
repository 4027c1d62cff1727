/*
 * Starts the built tool as a child process, feeds it its input, and returns its exit status and
 * both outputs as bytes.
 */
#include "ReportToolRun.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun runTool(const QStringList& arguments, const QStringList& environment, const std::string& input,
                const QString& shell)
{
    const QString build = qEnvironmentVariable("KORDINEL_BUILD_DIR");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display settings go first, so that a test can still set one of them through
    // `environment`.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Only the first "=" divides: "A=b=c" sets A to "b=c".
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(env);
    // In the shell form $0 is the tool's path and $@ its arguments, which the `shell` text may
    // itself extend with "set --".
    if (shell.isEmpty())
        process.start(build + "/kordinel-report", arguments);
    else
        process.start("/bin/sh",
                      QStringList{"-c", shell + " && exec \"$0\" \"$@\"", build + "/kordinel-report"} + arguments);
    process.write(input.data(), qint64(input.size()));
    // Without the end of input a tool that reads "-" would wait on.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    ToolRun run;
    // A crash has no exit code of its own and is told apart as -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

