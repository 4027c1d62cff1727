/*
 * Runs the main window again and again over one state folder, as successive runs of the program,
 * and checks what passes from one to the next. The fixture's reopen closes the old window and
 * opens another whose store lies in that folder, recording the resume question instead of showing
 * it. answerUpTo then drives the window with real keys, and keptState reads the file past the
 * store to see what was written. The old window must be gone before the next opens, since its
 * store holds the folder's lock.
 */
#include "MainFormFixture.h"

#include "AsUnprivilegedUser.h"
#include "FileStateStore.h"
#include "Scoring.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <map>

namespace {

// What the user sees of the questionnaire, control by control.
std::map<std::string, std::string> testPageLook(const TMainForm& form)
{
    std::map<std::string, std::string> look;
    auto flag = [&](const std::string& name, bool value) { look[name] = value ? "yes" : "no"; };
    look["QNumLab"] = Cp1251::toUtf8(form.QNumLab->Caption());
    look["QuestionLab"] = Cp1251::toUtf8(form.QuestionLab->Caption());
    const TKyPageTag* blockTags[] = {form.BlockTag1, form.BlockTag2, form.BlockTag3, form.BlockTag4};
    for (int i = 0; i < 4; ++i) {
        flag("BlockTag" + std::to_string(i + 1) + " enabled", blockTags[i]->Enabled());
        flag("BlockTag" + std::to_string(i + 1) + " selected", blockTags[i]->Selected());
    }
    flag("PrevBtn enabled", form.PrevBtn->Enabled());
    flag("NextBtn enabled", form.NextBtn->Enabled());
    flag("AnswerShp visible", form.AnswerShp->Visible());
    // The marker's place is recorded while it shows; a hidden marker may stand anywhere without
    // the user seeing a difference.
    if (form.AnswerShp->Visible())
        look["AnswerShp left"] = std::to_string(form.AnswerShp->Left());
    flag("ReportTag enabled", form.ReportTag->Enabled());
    flag("TestTag selected", form.TestTag->Selected());
    flag("TestPan visible", form.TestPan->isVisible());
    // A bar after each line makes a change in line breaks show up, not just a change in words.
    for (const auto& line : form.BlockViewer->Lines())
        look["BlockViewer"] += line->Text + "|";
    return look;
}

} // namespace

// A window whose test is kept in a folder of the test's own, as the program keeps it in the
// user's folder; each `reopen` is the next run of the program.
class KeptProgressTest : public MainFormTest {
protected:
    TMainForm& reopen(std::vector<std::string> arguments = {}, ResumeChoice choice = ResumeChoice::Keep)
    {
        // Assigning the new window straight to form would build it while the old one still held
        // the lock, and the store would not open.
        form.reset();
        // Leaves just the questions of the run about to start, so tests can check for one or none.
        questions.clear();
        form = std::make_unique<TMainForm>(data.appDir(), std::move(arguments),
                                           [this] { return FileStateStore::open(folder.path()); });
        // Set before show(), because the question is asked once the window is on screen; a handler
        // set later would come too late.
        form->AskResume = [this, choice](QWidget* parent, const ResumeQuestion& question) {
            questions.push_back(question);
            windowShownAtQuestion = parent && parent->isVisible() && form->AboutPan->isVisible();
            return choice;
        };
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Lets events still waiting after the show be handled, so a test can look at questions and
        // panels as soon as reopen returns.
        QApplication::processEvents();
        QTest::mouseMove(window(), QPoint(540, 565));
        return *form;
    }

    // Answers with the keys from the current question on, yes on every third question, until
    // the given number of questions is answered or the report shows.
    void answerUpTo(int answered)
    {
        // MaxQuestion is the furthest question reached, one past the last answered: for 30 answers
        // the loop ends at 31. After question 99 there is no next one, so the report ends the loop
        // instead. The guard stops a window that no longer moves from looping for ever; 300 leaves
        // ample room for 99 answers and the block messages between them. A message may still be
        // showing on return.
        for (int guard = 0; guard < 300 && form->Progress.MaxQuestion <= answered && !form->ReportPan->isVisible();
             ++guard) {
            if (form->MsgPan->isVisible())
                key(Qt::Key_Space, " ");
            else if (form->Progress.CurQuestion % 3 == 0)
                key(Qt::Key_Y, "y");
            else
                key(Qt::Key_N, "n");
        }
    }

    // Reads the file directly, without opening a store, because the window under test holds the
    // lock. Gives nothing when the file cannot be opened.
    std::optional<TestState> keptState()
    {
        QFile file(QDir(folder.path()).filePath(FileStateStore::FileName()));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return TestState::parse(file.readAll().toStdString());
    }

    // Belongs to the fixture and not to a window, so what one run wrote is there for the next.
    QTemporaryDir folder;
    std::vector<ResumeQuestion> questions;
    // Written when a question is asked and not reset by reopen, so it means something only after a
    // run that asked.
    bool windowShownAtQuestion = false;
};

TEST_F(KeptProgressTest, EveryMoveIsKept)
{
    reopen();
    EXPECT_TRUE(questions.empty());
    // Opening the window writes nothing; there is no test to keep yet.
    EXPECT_FALSE(keptState());
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    struct Step {
        const char* name;
        std::function<void()> move;
        int current;
        int max;
    };
    // The steps build on one another. Going back from question 3 lowers the current question to 2
    // but leaves the furthest at 3, and going forward returns without adding an answer. The
    // Cyrillic letter shares the Y key in the Russian layout and counts as yes.
    const Step steps[] = {
        {"yes by key", [&] { key(Qt::Key_Y, "y"); }, 2, 2},
        {"no by button", [&] { click(form->NoBtn); }, 3, 3},
        {"back", [&] { click(form->PrevBtn); }, 2, 3},
        {"forward", [&] { click(form->NextBtn); }, 3, 3},
        {"yes by Cyrillic key", [&] { key(Qt::Key_Y, "н"); }, 4, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.move();
        // Read after each move while the window is still open, so a store written just on closing
        // would fail here.
        const auto kept = keptState();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->CurQuestion, step.current);
        EXPECT_EQ(kept->MaxQuestion, step.max);
        EXPECT_EQ(kept->Answers, form->Progress.Answers);
    }
    answerUpTo(30);
    // A jump to the block's first question changes the place, while the furthest question stays at
    // 31.
    click(form->BlockTag1);
    ASSERT_TRUE(keptState());
    EXPECT_EQ(keptState()->CurQuestion, 1);
    EXPECT_EQ(keptState()->MaxQuestion, 31);
}

// A test that cannot be kept is told once, naming the file, and the test goes on.
TEST_F(KeptProgressTest, ATestThatCannotBeKeptIsToldOnce)
{
    // A folder where the file is written first fails every write, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkpath(FileStateStore::FileName() + ".new/held"));
    reopen();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    // Each answer tries to keep the test and fails, yet one error is expected for all five.
    answerUpTo(5);
    EXPECT_EQ(form->Progress.MaxQuestion, 6);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 looks at the start alone, so this means "begins with".
    EXPECT_EQ(errors[0].rfind("Ход теста не сохраняется: не удалось записать файл «", 0), 0u) << errors[0];
    // What follows the colon is the system's reason, which is left unchecked.
    EXPECT_NE(errors[0].find(FileStateStore::FileName().toStdString() + "»: "), std::string::npos) << errors[0];
    EXPECT_FALSE(keptState());
}

TEST_F(KeptProgressTest, ContinuingShowsTheTestAsTheEarlierRunLeftIt)
{
    struct Case {
        const char* name;
        int answered;
        int backTo;
    };
    // backTo counts from the question after the last answer. With 12 answered the window is at 13,
    // so one click goes back to 12; from 41 back to 37 takes four.
    const Case cases[] = {{"in the first block", 12, 12}, {"in the second block", 40, 40}, {"moved back", 40, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the test kept by the case before, so each case starts from question 1.
        reopen({}, ResumeChoice::StartOver);
        click(form->TestTag);
        answerUpTo(c.answered);
        while (form->Progress.CurQuestion > c.backTo)
            click(form->PrevBtn);
        // A continued test opens with the block message, so both looks are taken with the message
        // passed.
        if (form->MsgPan->isVisible())
            key(Qt::Key_Space, " ");
        const auto earlier = testPageLook(*form);
        // A copy, because reopen destroys the window that holds the original.
        const TAnswers answers = form->Progress.Answers;

        reopen();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(windowShownAtQuestion);
        // The number told is that of answered questions, not the place the user moved back to: 40
        // in the last case, though it stands at 37.
        EXPECT_EQ(questions[0].Text,
                  QStringLiteral("Продолжить незаконченный тест? Отвечено вопросов: %1 из 99.").arg(c.answered));
        EXPECT_EQ(questions[0].KeepCaption, QStringLiteral("Продолжить"));
        EXPECT_EQ(form->Progress.Answers, answers);
        EXPECT_TRUE(form->MsgPan->isVisible());
        key(Qt::Key_Space, " ");
        EXPECT_EQ(testPageLook(*form), earlier);
        EXPECT_TRUE(form->TestPan->isVisible());
        EXPECT_FALSE(form->AboutPan->isVisible());
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(KeptProgressTest, TheAnswersOfTwoRunsScoreAsOneRun)
{
    reopen();
    click(form->TestTag);
    answerUpTo(40);
    reopen();
    // Passes the block message that a continued test begins with.
    key(Qt::Key_Space, " ");
    answerUpTo(99);
    ASSERT_TRUE(form->ReportPan->isVisible());

    TAnswers expected{};
    // The same rule as in answerUpTo: yes on each third question. Questions count from 1, so
    // element 0 stays zero.
    for (int k = 1; k <= 99; ++k)
        expected[k] = k % 3 == 0 ? 1 : 0;
    EXPECT_EQ(form->Progress.Answers, expected);
    TResults results;
    // Scored here straight from the expected answers, so the window's results are compared with a
    // sum that never went through the kept file.
    ComputeResults(expected, form->Content.Keys, results);
    EXPECT_EQ(form->Results, results);
}

TEST_F(KeptProgressTest, AFinishedTestIsShownUntilItsReportIsSaved)
{
    reopen();
    click(form->TestTag);
    answerUpTo(99);
    ASSERT_TRUE(form->ReportPan->isVisible());
    const TResults results = form->Results;

    reopen();
    // Finishing the test does not remove the kept file, so the next run still has something to
    // offer.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Text, QStringLiteral("Тест пройден, но отчет не сохранен. Показать результаты?"));
    EXPECT_EQ(questions[0].KeepCaption, QStringLiteral("Показать"));
    EXPECT_TRUE(form->ReportPan->isVisible());
    EXPECT_TRUE(form->ReportTag->Enabled());
    EXPECT_TRUE(form->ReportTag->Selected());
    EXPECT_FALSE(form->AboutTag->Selected());
    EXPECT_EQ(form->Results, results);
    // The table picture has to be drawn anew, since this window never saw the test being finished.
    EXPECT_FALSE(form->TableImg->picture().isNull());

    click(form->SaveTag);
    QTemporaryDir out;
    // Answers the save dialog with a path in a second temporary folder, so no dialog waits for a
    // user.
    form->SaveDlg = [&](QWidget*, const SaveDialogSettings&) {
        return std::optional(SaveDialogChoice{out.filePath("r.html")});
    };
    click(form->SaveBtn);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Saving the report is what ends the keeping, and the next run then starts as if no test had
    // been taken.
    EXPECT_FALSE(keptState());

    reopen();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(form->AboutPan->isVisible());
    EXPECT_FALSE(form->ReportTag->Enabled());
}

TEST_F(KeptProgressTest, StartingOverForgetsTheKeptTest)
{
    reopen();
    click(form->TestTag);
    answerUpTo(30);
    reopen({}, ResumeChoice::StartOver);
    ASSERT_EQ(questions.size(), 1u);
    // The file goes as soon as the user chooses to start over, before a new answer could replace
    // it.
    EXPECT_FALSE(keptState());
    EXPECT_TRUE(form->AboutPan->isVisible());
    click(form->TestTag);
    EXPECT_TRUE(form->MsgPan->isVisible());
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    EXPECT_EQ(form->Progress.MaxQuestion, 1);
    EXPECT_EQ(form->Progress.Answers, TAnswers{});
    EXPECT_EQ(form->MsgCaption->Caption(), Cp1251::fromUtf8("Блок 1: Страх"));

    // The test was begun again but no question answered, and that alone keeps nothing, so there is
    // nothing to ask about.
    reopen();
    EXPECT_TRUE(questions.empty());
}

TEST_F(KeptProgressTest, DevmodeNeitherReadsNorWrites)
{
    reopen();
    click(form->TestTag);
    answerUpTo(20);
    // The normal run leaves a kept test behind, so a devmode run that read it would ask, and one
    // that wrote it would change the state compared below.
    const auto before = keptState();
    ASSERT_TRUE(before);

    reopen({"devmode"});
    EXPECT_TRUE(questions.empty());
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    key(Qt::Key_Y, "y");
    click(form->NextBtn);
    EXPECT_EQ(keptState(), before);
    // Nor does it hold the lock that keeps other runs from keeping their tests.
    EXPECT_TRUE(FileStateStore::open(folder.path()));
}

TEST_F(KeptProgressTest, AKeptTestOfOtherQuestionsIsNotOffered)
{
    reopen();
    click(form->TestTag);
    answerUpTo(20);
    // The window is closed first, so the changed questions are the ones the next window loads.
    form.reset();
    // There are still 99 questions, so it is their text, not their number, that tells the kept
    // test is another's.
    data.writeLines("questions.txt", std::vector<std::string>(99, "Другой вопрос."));
    reopen();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(errors.empty());
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    key(Qt::Key_N, "n");
    // The first answer replaces the old file: 2 is the new test's place, where the old one had
    // reached 21.
    EXPECT_EQ(keptState()->MaxQuestion, 2);
}

TEST_F(KeptProgressTest, ABrokenKeptFileIsIgnoredSilentlyAndReplaced)
{
    const QString path = QDir(folder.path()).filePath(FileStateStore::FileName());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The length of the binary case is given because its first byte is zero, which would otherwise
    // end the string at once. The huge case is 1 MiB of digits.
    const Case cases[] = {
        {"empty", ""},
        {"binary", QByteArray("\x00\xff\xfe kordinel", 12)},
        {"cut off", "kordinel-progress 1\nfingerprint 0123"},
        {"a later version", "kordinel-progress 9\n"},
        {"huge", QByteArray(1 << 20, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the window of the case before, so the bytes are written with no store open on the
        // folder.
        form.reset();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        reopen();
        EXPECT_TRUE(questions.empty());
        EXPECT_TRUE(errors.empty());
        click(form->TestTag);
        key(Qt::Key_Space, " ");
        key(Qt::Key_Y, "y");
        ASSERT_TRUE(keptState());
        // Parsing now succeeds, so one answer was enough to put a whole new file in place of the
        // broken one.
        EXPECT_EQ(keptState()->MaxQuestion, 2);
    }
}

// A kept test that is there but may not be read is somebody's: the window says once that this
// run's test is not kept, and the file stays as it was however far the test goes.
TEST_F(KeptProgressTest, AKeptTestThatCannotBeReadIsToldOnceAndLeftAsItWas)
{
    const QString path = QDir(folder.path()).filePath(FileStateStore::FileName());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kordinel-progress 1\nsomebody's test\n");
    file.close();
    // Others get full access to the folder, so the lock can be made and the file could even be
    // replaced; its own mode alone forbids reading it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::WriteOther | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    // The window loads its data from this folder, so the other user must be able to read and enter
    // it.
    std::filesystem::permissions(data.appDir(), std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    {
        // Covers the opening alone, when the kept file is tried and found unreadable. The answers
        // come after the block, so the file stays whole because the store keeps to that first
        // refusal.
        const AsUnprivilegedUser user;
        reopen();
    }
    EXPECT_TRUE(questions.empty());
    // Opening says nothing yet; the error comes when there is a test to keep.
    EXPECT_TRUE(errors.empty());
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    answerUpTo(5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Ход теста не сохраняется: файл «" + QFile::encodeName(path).toStdString() +
                             "» есть, но не читается: нет прав доступа к файлу или папке. Тест можно пройти до конца, "
                             "но если закрыть программу раньше, продолжить его будет нельзя.");
    // The window goes first, so the file is checked after anything its closing might have written.
    form.reset();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kordinel-progress 1\nsomebody's test\n"));
    EXPECT_FALSE(QFileInfo::exists(path + ".new"));
}

TEST_F(KeptProgressTest, ASecondCopyRunsWithoutKeepingItsTest)
{
    reopen();
    click(form->TestTag);
    answerUpTo(10);
    const auto kept = keptState();

    // The first window still holds the lock, so this one gets a store that keeps nothing and knows
    // why.
    TMainForm second(data.appDir(), {}, [this] { return FileStateStore::openOrUnkept(folder.path()); });
    second.AskResume = [this](QWidget*, const ResumeQuestion& question) {
        questions.push_back(question);
        return ResumeChoice::Keep;
    };
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QApplication::processEvents();
    EXPECT_TRUE(questions.empty());
    // The second window is driven through its handlers, which leaves the first one at its
    // question.
    second.TestTagClick(second.TestTag);
    second.ContinueBtnClick(&second);
    for (int i = 0; i < 30; ++i)
        second.YesBtnClick(&second);
    // Thirty presses of yes in the second window must not reach the first one's file.
    EXPECT_EQ(keptState(), kept);
    // Its user is told so once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Ход теста не сохраняется: программа уже запущена, и ход теста сохраняет она.", 0), 0u)
        << errors[0];

    // The first copy still keeps its own.
    key(Qt::Key_Y, "y");
    // Ten answers had brought the first window to question 11, so one more makes 12.
    EXPECT_EQ(keptState()->MaxQuestion, 12);
}
