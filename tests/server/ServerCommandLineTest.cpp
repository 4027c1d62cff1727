/*
 * Runs the built server program with different arguments and checks its exit status and what it
 * prints, and opens the storage directly where a failure at start has to be staged. `runServer`
 * collects a run and `expectUsageError` checks a refusal. The last two tests change permissions or
 * mount a small disk, so the order of their steps matters.
 */
#include "AsUnprivilegedUser.h"
#include "SqliteStorage.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// kordinel-server with the arguments; one that has not ended in 20 s is killed (status -1): a
// command that should have refused its options and started to serve instead.
ProgramRun runServer(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A leak report at exit would change the status and the error text that the tests compare.
    // This replaces any ASAN_OPTIONS inherited from the environment.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KORDINEL_BUILD_DIR") + "/kordinel-server", arguments);
    ProgramRun run;
    // This is also false when the program could not be started, so a wrong build folder shows up
    // as status -1 too.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -1, so it cannot be taken for an exit code that a test expects.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// A usage error is one line naming the cause, and a line that points to the help.
void expectUsageError(const ProgramRun& run, const std::string& cause)
{
    EXPECT_EQ(run.status, 2) << run.err;
    // `rfind` with position 0 looks only at the start of the text, so this means "begins with".
    EXPECT_EQ(run.err.rfind("kordinel-server: " + cause, 0), 0u) << run.err;
    EXPECT_EQ(lineCount(run.err), 2) << run.err;
    EXPECT_NE(run.err.find("kordinel-server --help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

class ServerCommandLine : public ::testing::Test {
protected:
    QString db() const { return m_dir.filePath("k.db"); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ServerCommandLine, AnAddressWithoutAHostIsRefusedByEveryCommandAlike)
{
    for (const char* url : {"http://", "https://:0", "http://:8080", "http:///kordinel", "http://test.example.org:0",
                            "http://test.example.org:65536", "http://[]:80", "http://user@test.example.org",
                            "http://test.example.org:8o"}) {
        // Both commands get the same addresses. Port 0 lets the system choose a free one, so a
        // server that wrongly starts does not collide with another.
        for (const QStringList& command :
             {QStringList{"serve", "--db", db(), "--listen", "127.0.0.1:0"}, QStringList{"invite", "--db", db()}}) {
            SCOPED_TRACE(std::string(url) + " " + command.front().toStdString());
            expectUsageError(runServer(command + QStringList{"--base-url", url}), "--base-url: ");
        }
    }
    const ProgramRun fine = runServer({"invite", "--db", db(), "--base-url", "https://[::1]:8443/kordinel/"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    // The address already ends in a slash, and "t/" follows it without a second one. The brackets
    // of the IPv6 host are kept.
    EXPECT_EQ(fine.out.rfind("https://[::1]:8443/kordinel/t/", 0), 0u) << fine.out;
}

TEST_F(ServerCommandLine, AnEmptyBaseUrlIsNoneForInviteAsForServe)
{
    const ProgramRun run = runServer({"invite", "--db", db(), "--base-url", ""});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("http://127.0.0.1:8080/t/", 0), 0u) << run.out;
}

TEST_F(ServerCommandLine, InviteRefusesControlCharactersInANameAsTheFormDoes)
{
    // The last name ends in U+0085, a control character outside ASCII that takes two bytes in
    // UTF-8, so a check of single bytes below 0x20 would miss it.
    for (const char* name : {"Иванов\nИван", "Иванов\rИван", "Иванов\tИван", "\x1B[31mИванов", "Иванов\xC2\x85"}) {
        SCOPED_TRACE(name);
        expectUsageError(runServer({"invite", "--db", db(), "--name", QString::fromUtf8(name)}), "--name: ");
    }
    const ProgramRun fine = runServer({"invite", "--db", db(), "--name", "  О'Брайен «Иван»  "});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(lineCount(fine.out), 1);
}

TEST_F(ServerCommandLine, EveryHelpFitsEightyColumns)
{
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"serve", "--help"}, QStringList{"invite", "--help"},
          QStringList{"export", "--help"}, QStringList{"backup", "--help"}, QStringList{"password", "--help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = runServer(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GT(lineCount(run.out), 3);
        // Counts code points: UTF-8 bytes would count each Cyrillic letter twice.
        for (const QString& line : QString::fromStdString(run.out).split('\n'))
            EXPECT_LE(line.toUcs4().size(), 80) << line.toStdString();
    }
}

TEST_F(ServerCommandLine, ADatabaseFileThatCannotBeWrittenIsRefusedAtStart)
{
    // The temporary creates the database file and closes it again at the end of the statement.
    SqliteStorage{fs::path(db().toStdString())};
    // The temporary folder is open to its owner only, so it is opened to all; otherwise the folder
    // and not the file would cause the failure. Both permissions are set before the user is
    // changed, while they still can be.
    fs::permissions(m_dir.path().toStdString(), fs::perms::all);
    fs::permissions(db().toStdString(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write to a file whatever its permission bits say, so the opening is tried as
    // another user.
    const AsUnprivilegedUser user;
    try {
        SqliteStorage storage{fs::path(db().toStdString())};
        ADD_FAILURE() << "a read-only database was opened";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("недоступен для записи"), std::string::npos) << error.what();
    }
}

TEST_F(ServerCommandLine, AFullDiskAtStartIsNamedAsSuch)
{
    const fs::path mount = fs::path(m_dir.path().toStdString()) / "small";
    fs::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (the test needs root): " << std::strerror(errno);
    {
        // The inner block closes the file before the storage is opened; an open file would also
        // keep the disk from being unmounted.
        std::ofstream filler(mount / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed, so a full disk is noticed at once instead of staying in the
        // stream's buffer. With 256 KiB and blocks of 4 KiB the loop ends after at most 64 blocks.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
    }
    // Kept outside the `try`, so the disk is unmounted before the check, whatever its outcome. If
    // nothing is thrown it stays empty and the check fails.
    std::string message;
    try {
        SqliteStorage storage{mount / "k.db"};
    } catch (const StorageError& error) {
        message = error.what();
    }
    ::umount(mount.c_str());
    EXPECT_NE(message.find("на диске нет места"), std::string::npos) << message;
}
