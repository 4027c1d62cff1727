/*
 * Drives the main window through saving a report and through opening with damaged, unreadable or
 * absent content. The save tests put a function of their own in place of the file dialog, set the
 * choice it returns, click the save button and compare what then lies in the application folder.
 * The content tests change the Data folder before open(), because the window reads it while
 * opening, and then look at the collected messages and at which tags still work. Failures are
 * expected to arrive as entries in errors and errorDetails while the window goes on responding.
 */
#include "MainFormFixture.h"

#include "AsUnprivilegedUser.h"
#include "Cp1251.h"
#include "Files.h"
#include "PdfTools.h"

#include <QDate>
#include <QLocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <utility>

class SaveTest : public MainFormTest {
protected:
    // Must run before a test touches form, since open() is called here. It returns void because
    // ASSERT_TRUE leaves a function by a plain return.
    void openSavePanel()
    {
        open({"devmode"});
        click(form->ReportTag);
        click(form->SaveTag);
        ASSERT_TRUE(form->SavePan->isVisible());
        // The function is set after open(), when the form exists. It captures this, so an answer
        // assigned later in the test is the one returned at the click.
        form->SaveDlg = [this](QWidget*, const SaveDialogSettings& settings) {
            dialogs.push_back(settings);
            // Read inside the call, because after the click returns the button's look while the
            // dialog was open can no longer be seen.
            buttonLookAtDialog = {form->SaveBtn->Hot(), form->SaveBtn->Pressed()};
            return answer;
        };
    }

    std::vector<SaveDialogSettings> dialogs;
    // Empty means that the user cancelled, which is the state a test starts with unless it assigns
    // a choice.
    std::optional<SaveDialogChoice> answer;
    // Hot and Pressed of the button while the dialog was open.
    std::pair<bool, bool> buttonLookAtDialog{true, true};
};

TEST_F(SaveTest, KeysTypedIntoTheNameBoxAreItsOwn)
{
    openSavePanel();
    click(form->NameEd);
    EXPECT_EQ(form->focusWidget(), form->NameEd);
    const auto answers = form->Progress.Answers;
    const int question = form->Progress.CurQuestion;
    key(Qt::Key_Y, "Y");
    // The key code is N while the text is Cyrillic, as on a Russian layout. On the test page both
    // "Y" and "т" count as answers, so a key leaking past the box would change Answers or
    // CurQuestion.
    key(Qt::Key_N, "т");
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->NameEd->text(), QStringLiteral("Yт"));
    EXPECT_EQ(form->Progress.Answers, answers);
    EXPECT_EQ(form->Progress.CurQuestion, question);

    // Leaving the report page gives the keys back to the window.
    click(form->TestTag);
    EXPECT_NE(form->focusWidget(), form->NameEd);
    key(Qt::Key_Space, " ");
    // The same letter that was plain text in the box is an answer again, so the question moves on
    // by exactly one.
    key(Qt::Key_Y, "y");
    EXPECT_EQ(form->Progress.CurQuestion, question + 1);
}

TEST_F(SaveTest, TheNameBoxTakesAtMostOneHundredCharacters)
{
    openSavePanel();
    click(form->NameEd);
    // 99 letters and "ab" make 101 characters, so "b" is dropped. The filler takes two bytes in
    // UTF-8, which shows that the limit counts characters and not bytes.
    type(QString(99, QChar(u'я')) + "ab");
    EXPECT_EQ(form->NameEd->text(), QString(99, QChar(u'я')) + "a");
    // One character removed leaves room for one more: of "cd" the "c" becomes the hundredth and
    // the "d" is refused.
    key(Qt::Key_Backspace);
    type("cd");
    EXPECT_EQ(form->NameEd->text(), QString(99, QChar(u'я')) + "c");
    EXPECT_FALSE(form->NameEd->hasFrame());
    EXPECT_EQ(form->NameEd->geometry(), QRect(28, 43, 329, 18));
    EXPECT_EQ(form->NameEd->font().pixelSize(), 13);
}

TEST_F(SaveTest, SavingWritesTheThreeFilesWhereTheDialogSays)
{
    openSavePanel();
    click(form->NameEd);
    type(QStringLiteral("Петров Пётр"));
    // The folder and the file have Cyrillic names, so the path has to survive the way from QString
    // to the file system unharmed.
    const std::filesystem::path folder = data.appDir() / "Отчеты";
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(data.appDir() / "Results");
    answer = SaveDialogChoice{QString::fromStdString((folder / "отчет1.html").string())};
    click(form->SaveBtn);

    // The streamed part is evaluated only if the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Title, QStringLiteral("Сохранить отчет"));
    EXPECT_EQ(dialogs[0].Filters,
              QStringList({QStringLiteral("Отчеты (*.html)"), QStringLiteral("Отчет PDF (*.pdf)")}));
    EXPECT_EQ(dialogs[0].DefaultSuffix, QStringLiteral("html"));
    EXPECT_EQ(std::filesystem::path(dialogs[0].InitialDir.toStdString()), data.appDir() / "Results");
    EXPECT_FALSE(form->SaveBtn->Hot());
    EXPECT_FALSE(form->SaveBtn->Pressed());

    // The files are read as raw bytes in Windows-1251, while the literals here are UTF-8. Texts
    // with Cyrillic letters are therefore converted before the search.
    const std::string page = readFile(folder / "отчет1.html");
    const std::string summary = readFile(folder / "отчет1.xml");
    EXPECT_TRUE(std::filesystem::exists(folder / "отчет1.jpg"));
    const std::string date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    EXPECT_NE(page.find(Cp1251::fromUtf8("<td>Петров Пётр</td>")), std::string::npos);
    // The picture is named without its folder, so the page finds it as long as the two files stay
    // side by side.
    EXPECT_NE(page.find("<img src=\"" + Cp1251::fromUtf8("отчет1.jpg") + "\">"), std::string::npos);
    EXPECT_NE(summary.find(Cp1251::fromUtf8("  <name>Петров Пётр</name>")), std::string::npos);
    EXPECT_NE(summary.find("  <date>" + Cp1251::fromUtf8(date) + "</date>"), std::string::npos);
    for (int i = 1; i <= 21; ++i)
        EXPECT_NE(summary.find("      <value>" + std::to_string(form->Results[i].Percent) + "</value>"),
                  std::string::npos);
}

TEST_F(SaveTest, ThePdfEntryWritesThePdfPageAlone)
{
    openSavePanel();
    click(form->NameEd);
    type(QStringLiteral("Петров Пётр"));
    const std::filesystem::path pdf = data.appDir() / "отчет1.pdf";
    // The second member is the zero-based index into Filters, so 1 picks the PDF entry.
    answer = SaveDialogChoice{QString::fromStdString(pdf.string()), 1};
    click(form->SaveBtn);

    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(dialogs[0].Filters.value(1), QStringLiteral("Отчет PDF (*.pdf)"));
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // for a prefix.
    EXPECT_EQ(readFile(pdf).rfind("%PDF-", 0), 0u);
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Петров Пётр"), std::string::npos) << text;
    // The space after the number keeps "Показатель 1 " from being found in "Показатель 10 ".
    for (int i = 1; i <= 21; ++i)
        EXPECT_NE(text.find("Показатель " + std::to_string(i) + " "), std::string::npos) << i;
    // Nothing but the page: no picture, no summary, no temporary file.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.appDir()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, std::set<std::string>({"Data", "отчет1.pdf"}));
}

// The name's own ".pdf" or ".html" decides the kind of report over the entry the list showed.
TEST_F(SaveTest, ATypedSuffixChoosesTheReport)
{
    struct Case {
        const char* name;
        int filter;
        std::set<std::string> files;
    };
    // Both cases set the suffix against the list entry: ".pdf" with entry 0 gives a PDF, ".HTML"
    // with entry 1 gives the page, picture and summary. The capitals stay in the page's own name,
    // while the other two suffixes are lower case.
    const Case cases[] = {
        {"отчет.pdf", 0, {"Data", "отчет.pdf"}},
        {"отчет.HTML", 1, {"Data", "отчет.HTML", "отчет.jpg", "отчет.xml"}},
    };
    openSavePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = SaveDialogChoice{QString::fromStdString((data.appDir() / c.name).string()), c.filter};
        click(form->SaveBtn);
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Holds for both cases because the PDF is expected exactly where the list showed the HTML
        // entry.
        EXPECT_EQ(readFile(data.appDir() / c.name).rfind("%PDF-", 0) == 0, c.filter == 0);
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(data.appDir()))
            files.insert(entry.path().filename().string());
        EXPECT_EQ(files, c.files);
        // The next case compares the whole folder, so what this one wrote must go. The loop runs
        // over the collected names, not over the directory being changed.
        for (const std::string& file : files)
            if (file != "Data")
                std::filesystem::remove(data.appDir() / file);
    }
}

TEST_F(SaveTest, AFailedPdfIsShownWithItsFileName)
{
    openSavePanel();
    // The folder "missing" does not exist, which makes the write fail. The save must report that
    // and not create the folder.
    answer = SaveDialogChoice{QString::fromStdString((data.appDir() / "missing" / "отчет.pdf").string()), 1};
    click(form->SaveBtn);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("отчет.pdf"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(data.appDir() / "missing"));
}

TEST_F(SaveTest, CancellingTheDialogWritesNothing)
{
    openSavePanel();
    click(form->SaveBtn);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(errors.empty());
    // The button's look was reset before the dialog opened.
    EXPECT_EQ(buttonLookAtDialog, std::make_pair(false, false));
    EXPECT_FALSE(form->SaveBtn->Pressed());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(data.appDir()))
        ++files;
    EXPECT_EQ(files, 5u); // Data and its four files
}

TEST_F(SaveTest, AFailedSaveIsShownAndTheProgramGoesOn)
{
    openSavePanel();
    answer = SaveDialogChoice{QString::fromStdString((data.appDir() / "missing" / "report.html").string())};
    click(form->SaveBtn);
    ASSERT_EQ(errors.size(), 1u);
    // The chosen name is report.html, yet the single message names the picture, so the failure
    // over report.jpg is the one that ends the save.
    EXPECT_NE(errors[0].find("report.jpg"), std::string::npos) << errors[0];
    click(form->TableTag);
    EXPECT_TRUE(form->TableImg->Visible());
}

TEST_F(MainFormTest, WithoutKeysTheReportStepShowsTheScoringError)
{
    data.remove("keys.txt");
    open();
    EXPECT_TRUE(errors.empty());
    click(form->TestTag);
    // Space closes a block's message and "y" answers a question, until the first error stops the
    // loop. The 99 answers and a Space for each block stay well under 200, which only keeps a
    // failing test from running forever.
    for (int guard = 0; guard < 200 && errors.empty(); ++guard)
        key(form->MsgPan->isVisible() ? Qt::Key_Space : Qt::Key_Y, form->MsgPan->isVisible() ? " " : "y");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid floating point operation");
    EXPECT_TRUE(form->TestPan->isVisible());
    EXPECT_FALSE(form->ReportPan->isVisible());
    EXPECT_TRUE(form->ReportTag->Enabled());
    EXPECT_TRUE(form->ReportTag->Selected());
    // MaxQuestion stays at 99 here, whereas a report that succeeds takes it to 100.
    EXPECT_EQ(form->Progress.CurQuestion, 99);
    EXPECT_EQ(form->Progress.MaxQuestion, 99);

    // The program goes on: the same error again from the tag.
    click(form->ReportTag);
    EXPECT_EQ(errors.size(), 2u);
    click(form->AboutTag);
    EXPECT_TRUE(form->AboutPan->isVisible());
}

TEST_F(MainFormTest, AReportTagWhoseReportFailsDoesNotSelectItself)
{
    data.remove("keys.txt");
    open({"devmode"});
    click(form->ReportTag);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid floating point operation");
    // Unlike the step after the last answer, which leaves the report tag selected although scoring
    // failed, a failed click on the tag leaves the previous page and its tag in place.
    EXPECT_FALSE(form->ReportTag->Selected());
    EXPECT_TRUE(form->AboutTag->Selected());
    EXPECT_TRUE(form->AboutPan->isVisible());
}

TEST_F(MainFormTest, AContentErrorOpensTheWindowWithTheTestLocked)
{
    data.writeLines("blocks.txt", {"1 2a", "Текст"});
    open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid numeric input");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->AboutPan->isVisible());
    EXPECT_FALSE(form->TestTag->Enabled());
    EXPECT_FALSE(form->ReportTag->Enabled());
    // The help text is still loaded, although the error in the blocks locks the test.
    EXPECT_FALSE(form->HelpViewer->Lines().empty());
    click(form->TestTag);
    EXPECT_TRUE(form->AboutPan->isVisible());
    EXPECT_FALSE(form->TestPan->isVisible());
}

TEST_F(MainFormTest, ABadHelpTextIsShownOnceAndLeavesTheTestUsable)
{
    // Nothing follows "#S=", so the number to be read is an empty string, which the message quotes
    // as ''.
    data.writeLines("help.txt", {"#S=", "Текст", ""});
    open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'' is not a valid integer value");
    EXPECT_EQ(errorDetails[0], "Файл Data/help.txt");
    EXPECT_TRUE(form->TestTag->Enabled());
    click(form->TestTag);
    EXPECT_TRUE(form->TestPan->isVisible());
    key(Qt::Key_Space, " ");
    key(Qt::Key_Y, "y");
    EXPECT_EQ(form->Progress.CurQuestion, 2);
}

TEST_F(MainFormTest, AContentErrorTellsItsFileAndLineBesideTheMessage)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::string> lines;
        const char* message;
        const char* details;
    };
    // The line number counts from 1 and includes blank lines: "26 5o" is the fifth entry of its
    // list. In "3  17" the two spaces enclose an empty item, hence the '' in the message.
    const Case cases[] = {
        {"bad block header",
         "blocks.txt",
         {"1 25", "Текст", "#", "", "26 5o"},
         "Invalid numeric input",
         "Файл Data/blocks.txt, строка 5"},
        {"bad key item",
         "keys.txt",
         {"Первый", "1 2", "Второй", "3  17"},
         "'' is not a valid integer value",
         "Файл Data/keys.txt, строка 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes good content again, so that the blocks.txt broken by the first case does not also
        // fail the second.
        WriteContent(data);
        data.writeLines(c.file, c.lines);
        errors.clear();
        errorDetails.clear();
        open();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.message);
        EXPECT_EQ(errorDetails[0], c.details);
        EXPECT_FALSE(form->TestTag->Enabled());
    }
}

// The content is read as an ordinary user reads it, whoever runs the test: root reads every file.
TEST_F(MainFormTest, AnUnreadableContentFileIsAnErrorNamingIt)
{
    namespace fs = std::filesystem;
    // The folder itself is opened to other users, so that keys.txt is the one thing the reading
    // stumbles over.
    fs::permissions(data.appDir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data.dataDir() / "keys.txt", fs::perms::none);
    {
        // The inner block limits the change of user to open(); the checks come after the object is
        // gone.
        const AsUnprivilegedUser user;
        open();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Не удалось открыть файл «", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("keys.txt»: нет прав доступа к файлу или папке"), std::string::npos) << errors[0];
    EXPECT_EQ(errorDetails[0], "Файл Data/keys.txt");
    EXPECT_FALSE(form->TestTag->Enabled());
}

TEST_F(MainFormTest, AKeyErrorNamesTheTokenInTheErrorBox)
{
    data.writeLines("keys.txt", {"Показатель", "3  17"});
    open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'' is not a valid integer value");
}

TEST_F(MainFormTest, WithoutADataFolderTheWindowOpensSilently)
{
    std::filesystem::remove_all(data.dataDir());
    open();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(form->HelpViewer->Lines().empty());
    // An absent folder does not lock the test, in contrast to a file that is there but cannot be
    // read.
    EXPECT_TRUE(form->TestTag->Enabled());
    // Every block starts at 0, so every block tag is open from the start.
    EXPECT_TRUE(form->BlockTag4->Enabled());
}
