/*
 * Checks which folder reportFolder offers: the results folder if it is a writable directory,
 * otherwise the documents folder, otherwise the home folder. Temporary directories stand in for
 * both the home and the program's folder, and HOME is redirected before the first call. Where
 * permissions matter, the question is asked from a child process without root's rights.
 */
#include "SaveDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// HOME for the length of a test: the documents folder is found below it.
class HomeFolder {
public:
    HomeFolder()
        : m_old(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // With this variable set, Qt would read the user's folder settings from outside the
        // temporary home, and the documents folder could lie elsewhere.
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~HomeFolder() { qputenv("HOME", m_old); }
    QString path(const QString& name = {}) const { return name.isEmpty() ? m_home.path() : m_home.filePath(name); }

private:
    QByteArray m_old;
    QTemporaryDir m_home;
};

// ReportFolder as an ordinary user sees it: run as the user "nobody" when the test runs as root,
// who may write everywhere.
QString reportFolderAsUser(const QString& results)
{
    if (geteuid() != 0)
        return reportFolder(results);
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The group goes first: after setuid the process no longer has the right to change it. If
        // either call fails, the answer is "!", which matches no expected folder.
        const bool asNobody = setgid(65534) == 0 && setuid(65534) == 0;
        const QByteArray answer = asNobody ? QFile::encodeName(reportFolder(results)) : QByteArray("!");
        (void)!write(channel[1], answer.constData(), answer.size());
        // Leaves without running destructors or exit handlers, so the child does not delete the
        // temporary folders the parent still uses.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read loop below would never see
    // the end of the data.
    close(channel[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return QFile::decodeName(answer);
}

} // namespace

TEST(ReportFolderTest, TheDialogStartsWhereTheUserMayWrite)
{
    HomeFolder home;
    QTemporaryDir program;
    const QString results = program.filePath("Results");
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));

    EXPECT_EQ(reportFolder(results), home.path("Documents")) << "no Results folder";

    QFile notAFolder(results);
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    EXPECT_EQ(reportFolder(results), home.path("Documents")) << "Results is a file";
    // The file has to go before a directory of the same name can be made.
    QFile::remove(results);

    ASSERT_TRUE(QDir().mkdir(results));
    EXPECT_EQ(reportFolder(results), results) << "Results writable";

    ASSERT_TRUE(QDir(home.path()).rmdir("Documents"));
    EXPECT_EQ(reportFolder(program.filePath("missing")), home.path()) << "no documents folder";
}

TEST(ReportFolderTest, AResultsFolderOfAnotherUserIsPassedOver)
{
    HomeFolder home;
    // The installed program's folder: everybody may enter it, only its owner may write in it.
    QTemporaryDir program;
    // QTemporaryDir creates folders only their owner may enter; 0755 lets the other user reach
    // Results, so that its own mode decides.
    ASSERT_EQ(chmod(QFile::encodeName(program.path()).constData(), 0755), 0);
    const QString results = program.filePath("Results");
    ASSERT_TRUE(QDir().mkdir(results));
    // Write permission is taken from the owner as well, so the test also holds when an ordinary
    // user runs it without the fork.
    ASSERT_EQ(chmod(QFile::encodeName(results).constData(), 0555), 0);
    ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0755), 0);

    EXPECT_EQ(reportFolderAsUser(results), home.path());
    ASSERT_EQ(chmod(QFile::encodeName(results).constData(), 0755), 0);
}
