/*
 * Exercises FileStateStore against real temporary folders: replacing the kept file, locking, and
 * refusing what it cannot use. A test opens a store, which holds the folder's lock until it is
 * destroyed, and sets up trouble by changing the folder directly with Qt or POSIX calls. Failures
 * come back as values: an empty read, a false write with its reason in writeProblem, or no store
 * at all.
 */
#include "FileStateStore.h"

#include "AsUnprivilegedUser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString pathIn(const QTemporaryDir& folder, const QString& name) { return QDir(folder.path()).filePath(name); }

// Replaces the file's content. ASSERT_TRUE in a void helper returns from the helper alone, so the
// calling test goes on after a failed open. The text is on disk at return, because the QFile
// closes as it is destroyed.
void writeText(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

} // namespace

TEST(FileStateStoreTest, WritesReplaceTheWholeFileAndLeaveNothingBeside)
{
    QTemporaryDir folder;
    // The subfolder does not exist yet, so open has to make it.
    auto store = FileStateStore::open(folder.path() + "/kordinel");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->read());
    // The long text goes first: writing over it in place without cutting the file would leave 294
    // of the 300 letters after the six bytes of "short\n".
    EXPECT_TRUE(store->write(std::string(300, 'a')));
    EXPECT_TRUE(store->write("short\n"));
    EXPECT_EQ(store->read(), "short\n");
    // Hidden files are listed too, so a leftover whose name starts with a dot would show. The lock
    // file belongs here because the store is still open.
    const QStringList files = QDir(folder.path() + "/kordinel").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{FileStateStore::lockName(), FileStateStore::FileName()}));
    store->remove();
    EXPECT_FALSE(store->read());
}

TEST(FileStateStoreTest, WhatACrashLeftBesideIsWrittenOver)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    ASSERT_TRUE(store);
    const QString side = pathIn(folder, FileStateStore::FileName() + ".new");
    const QString elsewhere = pathIn(folder, "elsewhere.txt");

    // A half-written side file, then a link in its place: neither is written through.
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a torn file");
        if (link)
            ASSERT_TRUE(QFile::link(elsewhere, side));
        else
            writeText(side, std::string(5000, 'x'));
        // The link points to a file that does not exist, so a write that followed it would create
        // elsewhere.txt, which the last check of the loop would catch.
        EXPECT_TRUE(store->write("kept\n"));
        EXPECT_EQ(store->read(), "kept\n");
        // exists() follows links and is false for a dangling one, so isSymLink() has to be asked
        // as well.
        EXPECT_FALSE(QFileInfo::exists(side) || QFileInfo(side).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
    }
}

TEST(FileStateStoreTest, WhatIsNotAPlainSmallFileIsNotRead)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    ASSERT_TRUE(store);
    const QString path = pathIn(folder, FileStateStore::FileName());

    // A pipe would keep the program waiting for a writer that never comes.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(store->read());
    QFile::remove(path);

    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Far more than a kept test needs; read must refuse it by size and not hand back the text.
    big.write(QByteArray(100000, 'x'));
    big.close();
    EXPECT_FALSE(store->read());
    QFile::remove(path);

    // A folder in the file's place can neither be read nor written over; the program goes on.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(store->read());
    EXPECT_FALSE(store->write("text\n"));
    // The second try must fail just as the first did, and the side file must be gone after both.
    EXPECT_FALSE(store->write("text\n"));
    EXPECT_FALSE(QFileInfo::exists(path + ".new"));
}

TEST(FileStateStoreTest, OneProgramAtATimeKeepsItsTest)
{
    QTemporaryDir folder;
    auto first = FileStateStore::open(folder.path());
    ASSERT_TRUE(first);
    std::string why;
    EXPECT_FALSE(FileStateStore::open(folder.path(), &why));
    EXPECT_EQ(why, "программа уже запущена, и ход теста сохраняет она");

    // However long the first program has been running.
    const QString lock = pathIn(folder, FileStateStore::lockName());
    // setFileTime needs an open file, hence the ReadWrite open, which leaves the content alone. A
    // lock two days old must still count while its holder lives.
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();
    EXPECT_FALSE(FileStateStore::open(folder.path()));

    // Destroying the store releases the lock, so the same folder opens again at once.
    first.reset();
    EXPECT_TRUE(FileStateStore::open(folder.path()));
}

TEST(FileStateStoreTest, TheLockOfAProgramThatDiedIsTakenOver)
{
    QTemporaryDir folder;
    // A lock file as a killed program leaves it: the number of a process that no longer runs.
    QFile lockFile(pathIn(folder, FileStateStore::lockName()));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    // The number is far above those Linux gives to processes, so none can be running under it. The
    // host name has to be this machine's, since a process number means something just on its own
    // machine.
    lockFile.write("2147483600\nkordinel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lockFile.close();
    EXPECT_TRUE(FileStateStore::open(folder.path()));
}

TEST(FileStateStoreTest, AFolderThatCannotBeMadeKeepsNothing)
{
    QTemporaryDir folder;
    QFile file(pathIn(folder, "plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where the parent folder should be, so making the folder fails for root
    // too.
    EXPECT_FALSE(FileStateStore::open(pathIn(folder, "plain/kordinel")));
    EXPECT_FALSE(FileStateStore::open(QString()));

    // In its place, a store that keeps nothing and says why.
    const auto unkept = FileStateStore::openOrUnkept(pathIn(folder, "plain/kordinel"));
    ASSERT_TRUE(unkept);
    // The unkept store can be called like any other: write fails with the reason open gave, and
    // read finds nothing.
    EXPECT_FALSE(unkept->write("max 2"));
    EXPECT_EQ(unkept->writeProblem(),
              "не удалось создать папку «" + pathIn(folder, "plain/kordinel").toStdString() + "»");
    EXPECT_FALSE(unkept->read());
}

// A kept test that is there but may not be read (mode 000, another owner's private file) is told
// as the reason why nothing is kept, and is neither written over nor removed.
TEST(FileStateStoreTest, AKeptTestThatCannotBeReadIsToldAndLeftAlone)
{
    struct Case {
        const char* name;
        QFileDevice::Permissions permissions;
        // Set where the file's mode still lets its owner read it, so that the case needs a reader
        // who is somebody else.
        bool needsAnotherOwner;
    };
    const Case cases[] = {
        {"mode 000", {}, false},
        {"another owner's private file", QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the test cannot act as another user, and the file would be its own and
        // readable, so the case is skipped.
        if (c.needsAnotherOwner && ::geteuid() != 0)
            continue;
        QTemporaryDir folder;
        // Others may enter and write the folder, so the lock can be made there and the file's own
        // mode is the one obstacle.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                             QFileDevice::WriteOther | QFileDevice::ExeOther));
        const QString path = pathIn(folder, FileStateStore::FileName());
        writeText(path, "kept by somebody\n");
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        {
            // The block bounds the changed user. The store is declared later and so destroyed
            // first, still under that user, before the file is looked at below.
            const AsUnprivilegedUser user;
            auto store = FileStateStore::open(folder.path());
            ASSERT_TRUE(store);
            EXPECT_FALSE(store->read());
            EXPECT_FALSE(store->write("max 2\n"));
            EXPECT_EQ(store->writeProblem(), "файл «" + QFile::encodeName(path).toStdString() +
                                                 "» есть, но не читается: нет прав доступа к файлу или папке");
            // Deleting a file takes write permission on the folder, which is granted here, so the
            // file stays because the store leaves it alone.
            store->remove();
        }
        // Mode 000 would keep the test itself from reading the file back.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("kept by somebody\n"));
        EXPECT_FALSE(QFileInfo::exists(path + ".new"));
    }
}

// The reason a write fails is the system's, told in Russian.
TEST(FileStateStoreTest, AWriteProblemIsToldInRussian)
{
    QTemporaryDir folder;
    auto store = FileStateStore::open(folder.path());
    ASSERT_TRUE(store);
    const QString path = pathIn(folder, FileStateStore::FileName());
    // A folder in the file's place makes the write fail whoever runs the test, root included, and
    // gives a known system reason.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(store->write("text\n"));
    EXPECT_EQ(store->writeProblem(),
              "не удалось записать файл «" + QFile::encodeName(path).toStdString() + "»: это папка, а не файл");
}
