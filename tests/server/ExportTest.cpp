/*
 * Checks the export of finished respondents in two ways: by running the built server program as a
 * separate process, and by calling runExport inside the test. The first test takes each
 * respondent's date and page name from the summary the export wrote, gives them with the same
 * answers to the report tool, and compares the files of both byte for byte. The other two pass
 * options directly and check what is kept, renamed, replaced or refused.
 */
#include "ExportCommand.h"
#include "ServerFixture.h"

#include "Files.h"

#include <QProcess>
#include <set>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Starts a program from the directory that KORDINEL_BUILD_DIR names, gives it up to 60 seconds and
// hands back its exit code with what it wrote to standard error. A crash gives -1, so it cannot
// pass for success.
ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In a build with AddressSanitizer a leak found at exit would change the exit code, and the
    // tests would take that for a failed run. Other builds ignore the variable.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KORDINEL_BUILD_DIR") + "/" + program, arguments);
    process.waitForFinished(60000);
    ProgramRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

} // namespace

class Export : public ServerFixture {
protected:
    fs::path dir() const { return fs::path(m_dir.path().toStdString()); }
    fs::path data() const { return fs::path(KORDINEL_SOURCE_DIR) / "data" / "Data"; }
};

TEST_F(Export, ReportsAreTheToolsBytesForTheSameNameAnswersAndDay)
{
    const std::string answers = "1101001110" "0101110001" "1110001011" "0001111010" "1010101010"
                                "0110011001" "1111100000" "0000011111" "1001001001" "011011011";
    const std::string first = invite("Иванов <И.> & Ко");
    answerAll(first, answers);
    m_now += 86400; // the next day
    const std::string second = invite("Петров");
    answerAll(second, std::string(QuestionCount, '1'));
    // The fixture's own storage is let go first, since the next step opens the same database from
    // another process.
    m_storage.reset();

    const ProgramRun exported = runProgram("kordinel-server", {"export", "--db", q(dbPath()), "--out-dir", q(dir() / "out"),
                                                        "--data", q(data())});
    ASSERT_EQ(exported.status, 0) << exported.err;

    const std::string summary = readFile(dir() / "out" / "summary.csv");
    struct Case {
        std::string name;
        std::string answers;
    };
    const Case cases[] = {{"Иванов <И.> & Ко", answers}, {"Петров", std::string(99, '1')}};
    std::set<std::string> dates;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The date and the page the export wrote for this respondent, as the summary has them.
        const std::size_t row = summary.find("\n" + c.name + ";");
        ASSERT_NE(row, std::string::npos) << summary;
        // row is the line break before the name, so the date starts after that break, the name's
        // bytes and a semicolon. For Петров, 12 bytes in UTF-8, that is row + 1 + 12 + 1 = row +
        // 14. pageStart - 1 below is the semicolon that ends the date.
        const std::size_t dateStart = row + 1 + c.name.size() + 1;
        const std::size_t pageStart = summary.find(';', dateStart) + 1;
        const std::string date = summary.substr(dateStart, pageStart - 1 - dateStart);
        const std::string page = summary.substr(pageStart, summary.find(';', pageStart) - pageStart);
        dates.insert(date);
        const fs::path exportedPage = dir() / "out" / page;
        ASSERT_TRUE(fs::exists(exportedPage)) << summary;
        const fs::path reference = dir() / "ref" / page;
        fs::create_directories(reference.parent_path());
        const ProgramRun tool = runProgram("kordinel-report", {"--data", q(data()), "--name", QString::fromStdString(c.name),
                                                        "--date", QString::fromStdString(date), "--answers",
                                                        QString::fromStdString(c.answers), "-o", q(reference)});
        ASSERT_EQ(tool.status, 0) << tool.err;
        // Both pictures are encoded on this machine, so their bytes may be compared too.
        for (const char* extension : {".html", ".xml", ".jpg"}) {
            SCOPED_TRACE(extension);
            // replace_extension changes the path it is called on, so each call works on a fresh
            // copy.
            EXPECT_EQ(readFile(fs::path(exportedPage).replace_extension(extension)),
                      readFile(fs::path(reference).replace_extension(extension)));
        }
    }
    // Two days, in the order the two finished.
    EXPECT_EQ(dates.size(), 2u);
    EXPECT_LT(summary.find("Иванов"), summary.find("Петров"));
}

TEST_F(Export, NeverReplacesAFileThatWasThereUnlessTold)
{
    answerAll(invite("А"), std::string(QuestionCount, '0'));
    fs::create_directories(dir() / "out");
    writeFile(dir() / "out" / "summary.csv", "earlier");
    writeFile(dir() / "out" / "А.html", "earlier page");
    ExportOptions options;
    options.Db = dbPath();
    options.OutDir = dir() / "out";
    options.Data = data();
    EXPECT_EQ(runExport(options), 0);
    EXPECT_EQ(readFile(dir() / "out" / "summary.csv"), "earlier");
    EXPECT_EQ(readFile(dir() / "out" / "А.html"), "earlier page");
    // The new summary has to point at the page's new name; А.html would lead to the earlier page.
    EXPECT_NE(readFile(dir() / "out" / "summary (2).csv").find("А (2).html"), std::string::npos);
    options.Existing = ExistingFiles::Replace;
    EXPECT_EQ(runExport(options), 0);
    EXPECT_NE(readFile(dir() / "out" / "summary.csv"), "earlier");
    EXPECT_NE(readFile(dir() / "out" / "А.html"), "earlier page");
}

TEST_F(Export, RefusesAMissingDatabaseAndOneWithoutAFinishedRespondent)
{
    // Invited but with no answers given, so the database exists and has nobody to export.
    invite("не закончил");
    ExportOptions options;
    options.Db = dbPath();
    options.OutDir = dir() / "out";
    options.Data = data();
    EXPECT_THROW(runExport(options), std::runtime_error);
    options.Db = dir() / "missing.db";
    EXPECT_THROW(runExport(options), StorageError);
    // Asking for a database that is missing must fail without leaving a new one behind.
    EXPECT_FALSE(fs::exists(dir() / "missing.db"));
}
