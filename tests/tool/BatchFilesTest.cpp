// What a batch does with the files of its folder: it replaces none that was there, follows no
// link, never writes its own input, and a batch stopped at any moment is ended by running it
// again. What a single report does with its files: all of them take their places, or none.

#include "Files.h"
#include "ReportToolRun.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every regular file of a folder, links aside, with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.symlink_status().type() == fs::file_type::regular)
            files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// The report pages that a summary lists, in its order (names without separators or quotes).
std::vector<std::string> pagesListed(const std::string& summary)
{
    std::vector<std::string> pages;
    std::istringstream lines(summary);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::size_t first = line.find(';');
        const std::size_t second = line.find(';', first + 1);
        pages.push_back(line.substr(second + 1, line.find(';', second + 1) - second - 1));
    }
    return pages;
}

std::string stemOf(const std::string& page) { return page.substr(0, page.size() - std::string(".html").size()); }

class BatchFilesTest : public ReportToolTest {
protected:
    // Respondents "Респондент 1" … of answers of their own.
    fs::path batchOf(int count, const std::string& name = "batch.csv") const
    {
        std::string text = "ФИО;Ответы\n";
        for (int i = 1; i <= count; ++i) {
            std::string letters = answers();
            std::rotate(letters.begin(), letters.begin() + i % 99, letters.end());
            text += "Респондент " + std::to_string(i) + ";" + letters + "\n";
        }
        writeFile(folder.appDir() / name, text);
        return folder.appDir() / name;
    }

    QStringList batchArguments(const fs::path& file, const fs::path& into) const
    {
        return base() + QStringList{"--date", "03.04.2027", "--jobs", "1", "--batch", q(file), "--out-dir", q(into)};
    }

    ToolRun batch(const fs::path& file, const fs::path& into, const QStringList& more = {}) const
    {
        return runTool(batchArguments(file, into) + more);
    }

    // Starts the batch, does `meanwhile` once the file `sign` is there, and lets it end.
    ToolRun interrupted(const fs::path& file, const fs::path& into, const fs::path& sign,
                        const std::function<void(QProcess&)>& meanwhile)
    {
        QProcess process;
        process.start(qEnvironmentVariable("KORDINEL_BUILD_DIR") + "/kordinel-report", batchArguments(file, into));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(sign) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        meanwhile(process);
        process.waitForFinished(60000);
        ToolRun run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    std::string summaryNamed(const std::string& name) const { return "сводка: " + (out / name).string() + "\n"; }
};

} // namespace

// Group A's reports stay as they were when group B, with a namesake, goes into the same folder;
// the same batch run again finds its own reports and writes nothing more.
TEST_F(BatchFilesTest, NumbersNewReportsAgainstTheFilesThereAndReplacesNone)
{
    writeFile(folder.appDir() / "a.csv", "Иванова Анна;" + answers() + "\nПетров;" + answers() + "\n");
    ASSERT_EQ(batch(folder.appDir() / "a.csv", out).status, 0);
    const auto groupA = contentsOf(out);

    const fs::path groupB = folder.appDir() / "b.csv";
    writeFile(groupB, "Иванова Анна;" + std::string(99, 'y') + "\nиванова анна;" + answers() + "\nСидоров;" +
                          answers() + "\n");
    const ToolRun second = batch(groupB, out);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, summaryNamed("summary (2).csv"));
    const auto both = contentsOf(out);
    for (const auto& [name, bytes] : groupA)
        EXPECT_EQ(both.at(name), bytes) << name;
    EXPECT_EQ(both.size(), groupA.size() + 3 * 3 + 1);
    EXPECT_EQ(pagesListed(both.at("summary (2).csv")),
              (std::vector<std::string>{"Иванова Анна (2).html", "иванова анна (3).html", "Сидоров.html"}));

    const ToolRun again = batch(groupB, out);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, second.out);
    EXPECT_EQ(contentsOf(out), both);
}

// Whoever can write the folder chooses its names: links there, to files elsewhere or to none, are
// names like any other and are never followed, with --replace neither; and a batch file kept in
// the folder under the summary's name stays as it is.
TEST_F(BatchFilesTest, FollowsNoLinkInItsFolderAndNeverWritesItsInput)
{
    const fs::path other = folder.appDir() / "other";
    fs::create_directory(other);
    writeFile(other / "victim.html", "victim");
    fs::create_symlink("../other/victim.html", out / "Петров.html");
    fs::create_symlink("../other/ghost.xml", out / "Сидоров.xml");
    const fs::path input = out / "summary.csv";
    const std::string rows = "Петров;" + answers() + "\nСидоров;" + answers() + "\n";
    writeFile(input, rows);

    const ToolRun kept = batch(input, out);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, summaryNamed("summary (2).csv"));
    EXPECT_TRUE(fs::is_symlink(out / "Петров.html") && fs::is_symlink(out / "Сидоров.xml"));
    EXPECT_EQ(pagesListed(readFile(out / "summary (2).csv")),
              (std::vector<std::string>{"Петров (2).html", "Сидоров (2).html"}));

    const ToolRun replaced = batch(input, out, {"--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, summaryNamed("summary (2).csv"));
    EXPECT_EQ(fs::symlink_status(out / "Петров.html").type(), fs::file_type::regular);
    EXPECT_EQ(fs::symlink_status(out / "Сидоров.xml").type(), fs::file_type::regular);
    EXPECT_EQ(pagesListed(readFile(out / "summary (2).csv")),
              (std::vector<std::string>{"Петров.html", "Сидоров.html"}));

    EXPECT_EQ(readFile(other / "victim.html"), "victim");
    EXPECT_FALSE(fs::exists(other / "ghost.xml"));
    EXPECT_EQ(readFile(input), rows);
}

TEST_F(BatchFilesTest, WritesNoSummaryWithoutAReport)
{
    writeFile(out / "summary.csv", "earlier");
    writeFile(folder.appDir() / "bad.csv", "Иванов;12345\nПетров;y\n");
    const ToolRun run = batch(folder.appDir() / "bad.csv", out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(contentsOf(out), (std::map<std::string, std::string>{{"summary.csv", "earlier"}}));
}

// --replace writes over the files of the names, and flushes the disk once at the end rather than
// each replaced file: a batch run again is as fast as the first.
TEST_F(BatchFilesTest, ReplacesTheFilesOfTheNamesAndFlushesOnce)
{
    ASSERT_EQ(batch(batchOf(3), out).status, 0);
    writeFile(out / "summary.csv", "earlier");
    const fs::path changed = folder.appDir() / "changed.csv";
    writeFile(changed, "Респондент 1;" + std::string(99, 'y') + "\nРеспондент 2;" + std::string(99, 'n') + "\n");
    ASSERT_EQ(batch(changed, out / "fresh").status, 0);

    const fs::path trace = folder.appDir() / "syncs";
    const ToolRun run = runTool(batchArguments(changed, out) + QStringList{"--replace"}, {"ASAN_OPTIONS=detect_leaks=0"}, {},
                                "exec strace -f -qq -e trace=fsync,fdatasync,syncfs,msync -o " + q(trace) +
                                    " \"$0\" \"$@\"");
    EXPECT_EQ(run.status, 0) << run.err;
    auto expected = contentsOf(out / "fresh");
    auto written = contentsOf(out);
    EXPECT_EQ(written.at("summary.csv"), expected.at("summary.csv"));
    for (const char* file : {"Респондент 1.html", "Респондент 1.jpg", "Респондент 1.xml", "Респондент 2.xml"})
        EXPECT_EQ(written.at(file), expected.at(file)) << file;
    EXPECT_EQ(written.at("Респондент 3.xml").empty(), false) << "a name of no row is left as it was";

    std::vector<std::string> syncs;
    std::istringstream lines(readFile(trace));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t call = line.find_last_of(' ', line.find('(')) + 1;
        syncs.push_back(line.substr(call, line.find('(') - call));
    }
    EXPECT_EQ(syncs, std::vector<std::string>{"syncfs"}) << readFile(trace);
}

// Killed at any moment, a batch leaves only whole files of its reports and a summary that lists
// reports on the disk; the same batch run again ends it, with the files of a batch never stopped.
TEST_F(BatchFilesTest, AKilledBatchIsEndedByRunningItAgain)
{
    const fs::path file = batchOf(70);
    ASSERT_EQ(batch(file, out / "whole").status, 0);
    const auto whole = contentsOf(out / "whole");

    const fs::path into = out / "killed";
    interrupted(file, into, into / "summary.csv", [](QProcess& process) { process.kill(); });
    const auto killed = contentsOf(into);
    ASSERT_LT(killed.size(), whole.size()) << "killed before its end";
    for (const auto& [name, bytes] : killed)
        if (name != "summary.csv")
            EXPECT_EQ(bytes, whole.at(name)) << name;
    EXPECT_TRUE(whole.at("summary.csv").starts_with(killed.at("summary.csv")));
    const std::vector<std::string> listed = pagesListed(killed.at("summary.csv"));
    ASSERT_FALSE(listed.empty());
    for (const std::string& page : listed)
        for (const char* extension : {".html", ".jpg", ".xml"})
            EXPECT_EQ(killed.count(stemOf(page) + extension), 1u) << page << extension;

    // As if killed between the files of a report.
    fs::remove(into / listed.back());
    const ToolRun again = batch(file, into);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "сводка: " + (into / "summary.csv").string() + "\n");
    EXPECT_TRUE(contentsOf(into) == whole);
}

TEST_F(BatchFilesTest, AFolderThatVanishesStopsTheBatchWithOneMessage)
{
    const fs::path into = out / "vanishing";
    const ToolRun run = interrupted(batchOf(70), into, into / "Респондент 1.html", [&](QProcess&) {
        for (int tries = 0; tries < 1000 && fs::exists(into); ++tries) {
            std::error_code ignored;
            fs::remove_all(into, ignored);
        }
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("kordinel-report: папка «" + into.string() +
                           "» исчезла во время пакета: пакет остановлен, записано отчетов "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(" из 70\n"), std::string::npos) << run.err;
}

// A report of one respondent takes its place with all its files or not at all, its PDF and PNG
// pictures among them: a file that cannot be written leaves an earlier report of the name whole.
TEST_F(BatchFilesTest, AReportTakesItsPlaceWithAllItsFilesOrNone)
{
    writeFile(out / "r.html", "earlier");
    fs::create_directory(out / "r.pdf");
    const ToolRun run = runTool(
        base() + QStringList{"--answers", QString::fromStdString(answers()), "--pdf", "--png", "-o", q(out / "r.html")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("«" + (out / "r.pdf").string() + "»"), std::string::npos) << run.err;
    EXPECT_EQ(filesIn(out), (std::set<std::string>{"r.html", "r.pdf"}));
    EXPECT_EQ(readFile(out / "r.html"), "earlier");
}
