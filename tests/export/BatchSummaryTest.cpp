/*
 * Runs batch summaries against real temporary folders and compares what is left on disk with what
 * should be there. The first test walks a table of earlier summary.csv contents through one fixed
 * sequence of add, write, add and finish. The second sets up a link and an input file that both
 * look like a stopped summary, then tries both ExistingFiles modes on the same folder, so its
 * steps depend on their order.
 */
#include "BatchSummary.h"

#include "Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

namespace fs = std::filesystem;

// A summary there is taken up again only when it is this batch's own, stopped before its end:
// the same header and rows as far as it goes, a whole first row at least.
TEST(BatchSummary, TakesUpOnlyItsOwnStoppedSummary)
{
    const std::string header = "ФИО;Дата\r\n";
    const std::string one = "Иванов;1\r\n";
    const std::string two = "Петров;2\r\n";
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::optional<std::string> there; // summary.csv before the batch
        Files after;
    };
    const Case cases[] = {
        {"none there", std::nullopt, {{"summary.csv", header + one + two}}},
        {"its own, stopped", header + one, {{"summary.csv", header + one + two}}},
        {"its own, stopped within a row", header + one + "Пет", {{"summary.csv", header + one + two}}},
        {"its own, whole", header + one + two, {{"summary.csv", header + one + two}}},
        {"another batch's", header + two, {{"summary.csv", header + two}, {"summary (2).csv", header + one + two}}},
        {"the same first row, then another", header + one + "Сидоров;3\r\n",
         {{"summary.csv", header + one + "Сидоров;3\r\n"}, {"summary (2).csv", header + one + two}}},
        {"one that lists more", header + one + two + one,
         {{"summary.csv", header + one + two + one}, {"summary (2).csv", header + one + two}}},
        {"a header alone", header, {{"summary.csv", header}, {"summary (2).csv", header + one + two}}},
        {"an empty file", "", {{"summary.csv", ""}, {"summary (2).csv", header + one + two}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        // No value leaves the folder empty, while an empty string creates a file of zero bytes;
        // the two cases expect different names.
        if (c.there)
            writeFile(folder / "summary.csv", *c.there);
        const ReportFolder files(folder);
        BatchSummary summary(files, ExistingFiles::Keep, std::nullopt, header);
        summary.add(one);
        // Writing after one row splits the output in two. With "Сидоров;3" there, everything still
        // matches at this point, and the difference shows only once the second row is added.
        summary.write();
        summary.add(two);
        const std::optional<fs::path> path = summary.finish();
        Files after;
        for (const std::string& name : filesIn(folder))
            after[name] = readFile(folder / name);
        EXPECT_EQ(after, c.after);
        // One file afterwards means summary.csv was created or taken up; two mean it was left
        // alone and the next number used.
        EXPECT_EQ(path, folder / (c.after.size() == 1 ? "summary.csv" : "summary (2).csv"));
    }
}

// Nor is a link taken up, nor the batch's own input; and a batch without a row leaves no summary.
TEST(BatchSummary, LeavesLinksAndItsInputAndWritesNothingWithoutARow)
{
    QTemporaryDir dir;
    const fs::path folder = fs::path(dir.path().toStdString()) / "out";
    fs::create_directory(folder);
    writeFile(fs::path(dir.path().toStdString()) / "elsewhere.csv", "H\r\n1\r\n");
    // The target is relative to the link's own folder, so it leads to elsewhere.csv beside "out".
    // Its header and first row match the batch below, so only being a link rules it out.
    fs::create_symlink("../elsewhere.csv", folder / "summary.csv");
    writeFile(folder / "summary (2).csv", "H\r\n1\r\n");
    const ReportFolder files(folder);

    BatchSummary none(files, ExistingFiles::Replace, std::nullopt, "H\r\n");
    EXPECT_EQ(none.finish(), std::nullopt);
    // Keep has to run first: Replace turns summary.csv into a regular file with these same rows,
    // which Keep would then take up instead of giving "summary (3).csv".
    for (const ExistingFiles existing : {ExistingFiles::Keep, ExistingFiles::Replace}) {
        BatchSummary summary(files, existing, files.regularFile("summary (2).csv"), "H\r\n");
        summary.add("1\r\n");
        summary.add("2\r\n");
        const std::optional<fs::path> written = summary.finish();
        const fs::path expected = folder / (existing == ExistingFiles::Keep ? "summary (3).csv" : "summary.csv");
        EXPECT_EQ(written, expected);
        EXPECT_EQ(readFile(expected), "H\r\n1\r\n2\r\n");
    }
    // Unchanged content here shows that Replace did not write through the link.
    EXPECT_EQ(readFile(fs::path(dir.path().toStdString()) / "elsewhere.csv"), "H\r\n1\r\n");
    EXPECT_EQ(readFile(folder / "summary (2).csv"), "H\r\n1\r\n");
    EXPECT_FALSE(fs::is_symlink(folder / "summary.csv")) << "replaced itself with Replace";
}
