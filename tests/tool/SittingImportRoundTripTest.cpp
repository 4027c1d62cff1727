/*
 * Feeds the tool's own output back through SittingImport::readFile and compares it with the scores
 * the batch was built to give. One run over four people fills the output folder; the CSV summary
 * is checked first, person by person in input order, and then three of the XML summaries, each
 * holding a single sitting. The titles read from the CSV, once checked, become the expectation for
 * the XML files.
 */
#include "Files.h"
#include "ReportToolRun.h"
#include "SittingImport.h"

#include <QDate>
#include <fstream>

using namespace std::chrono;

// What the tool writes, its summary and its XML summaries, reads back as the sittings it scored:
// the same names, the day of the report, the same percentages and titles.
TEST_F(ReportToolTest, ItsSummariesReadBackAsSittings)
{
    const std::string a = answers();
    // The names stress quoting: a semicolon inside a quoted field, a leading equals sign, and
    // inner quotes with angle brackets.
    std::ofstream(folder.appDir() / "batch.csv", std::ios::binary)
        << "Иванов Иван;" << a << "\r\n"
        << "\"Петров; Пётр\";" << std::string(99, '1') << "\r\n"
        << "=cmd|' /C calc'!A0;" << a << "\r\n"
        << "Łukasz \"Лука\" <Иванов>;" << a << "\r\n";
    // Without --date the reports are dated today in the locale's short form, as the window dates them.
    const ToolRun run = runTool(base() + QStringList{"--batch", q(folder.appDir() / "batch.csv"), "--out-dir", q(out)});
    ASSERT_EQ(run.status, 0) << run.err;
    const QDate today = QDate::currentDate();
    const year_month_day day{year(today.year()), month(unsigned(today.month())),
                             std::chrono::day(unsigned(today.day()))};

    // Scale numbers start at 1 but the arrays at 0, so scale 21 sits at index 20, where all-ones
    // answers give 33 instead of 100.
    SittingPercents yes{}, allYes{};
    for (int i = 1; i <= 21; ++i) {
        yes.at(std::size_t(i - 1)) = expected()[i].Percent;
        allYes.at(std::size_t(i - 1)) = i == 21 ? 33 : 100;
    }
    const std::vector<std::pair<std::string, SittingPercents>> people = {
        {"Иванов Иван", yes}, {"Петров; Пётр", allYes}, {"=cmd|' /C calc'!A0", yes}, {"Łukasz \"Лука\" <Иванов>", yes}};

    const ImportedSittings summary = SittingImport::readFile(out / "summary.csv");
    // Stops here on a wrong count, since the loop indexes Sittings by position in people.
    ASSERT_EQ(summary.Sittings.size(), people.size());
    for (std::size_t k = 0; k < people.size(); ++k) {
        SCOPED_TRACE(people[k].first);
        EXPECT_EQ(summary.Sittings[k].Name, people[k].first);
        EXPECT_EQ(summary.Sittings[k].Day, day);
        EXPECT_EQ(summary.Sittings[k].Percents, people[k].second);
    }
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(summary.Titles.at(std::size_t(i - 1)), "Показатель " + std::to_string(i));

    // This file is found by its prefix and extension, not by the full name, which holds quotes and
    // angle brackets.
    std::string lukasz;
    for (const std::string& name : filesIn(out))
        if (name.starts_with("Łukasz") && name.ends_with(".xml"))
            lukasz = name;
    for (const auto& [file, person] : std::vector<std::pair<std::string, std::size_t>>{
             {"Иванов Иван.xml", 0}, {"Петров; Пётр.xml", 1}, {lukasz, 3}}) {
        SCOPED_TRACE(file);
        const ImportedSittings one = SittingImport::readFile(out / file);
        ASSERT_EQ(one.Sittings.size(), 1u);
        EXPECT_EQ(one.Sittings[0].Name, people[person].first);
        EXPECT_EQ(one.Sittings[0].Day, day);
        EXPECT_EQ(one.Sittings[0].Percents, people[person].second);
        EXPECT_EQ(one.Titles, summary.Titles);
    }
}
