/*
 * Exports sittings and has independent programs read the files back: R for the CSV, R's haven
 * package for the SPSS file and LibreOffice for the workbook. Each reader's output is brought to
 * tab-separated lines and compared with lines built straight from the same sittings. The expected
 * lines differ by format in how they treat texts, absent groups and long group names, and the
 * helpers take those differences as parameters.
 */
#include "ExportFixture.h"

#include "CsvText.h"
#include "ExportColumns.h"
#include "Files.h"
#include "ProgramRun.h"
#include "SittingDay.h"
#include "SittingsExport.h"

#include <sstream>

namespace {

enum class Texts { AsGiven, Guarded };

// The CSV is expected to hold texts passed through formulaGuarded, which matters for values such
// as "=1+2 Формула" and "+7".
std::string text(const std::string& value, Texts texts)
{
    return texts == Texts::Guarded ? CsvText::formulaGuarded(value) : value;
}

// The long table as tab-separated lines: what R prints of what it read.
std::string longLines(const std::vector<Sitting>& sittings, const IndicatorTitles& titles, Texts texts)
{
    // An absent code or group is an empty string here, because read.csv keeps a blank field of a
    // character column as "" and does not turn it into NA.
    std::string lines;
    for (const Sitting& s : sittings)
        for (int i = 1; i <= IndicatorCount; ++i)
            lines += text(s.Name, texts) + "\t" + (s.Code ? text(*s.Code, texts) : "") + "\t" + std::to_string(s.Id) +
                     "\t" + SittingDay::iso(s.Day) + "\t" + (s.Group ? text(*s.Group, texts) : "") + "\t" +
                     std::to_string(i) + "\t" + text(titles[i], texts) + "\t" + std::to_string(s.percent(i)) + "\n";
    return lines;
}

// The wide table as tab-separated lines, the group as `noGroup` when there is none.
std::string wideLines(const std::vector<Sitting>& sittings, const std::string& noGroup,
                      std::string (*groupText)(const std::string&))
{
    std::string lines;
    for (const Sitting& s : sittings) {
        lines += s.Name + "\t" + s.Code.value_or("") + "\t" + std::to_string(s.Id) + "\t" + SittingDay::iso(s.Day) +
                 "\t" + (s.Group ? groupText(*s.Group) : noGroup);
        for (int i = 1; i <= IndicatorCount; ++i)
            lines += "\t" + std::to_string(s.percent(i));
        lines += "\n";
    }
    return lines;
}

std::string sameText(const std::string& s) { return s; }

// A value label as SPSS keeps it: 120 bytes at most, cut between characters.
std::string savLabel(const std::string& s)
{
    // n is the index of the first byte left out. While that byte is a UTF-8 continuation byte
    // (10xxxxxx), the cut would split a character, so n moves back to the lead byte. With 119
    // Latin letters and then "Г", n goes from 120 to 119 and the whole "Г" is dropped. A short
    // text has n equal to its size and skips the loop.
    std::size_t n = std::min<std::size_t>(s.size(), SittingsSav::MaxValueLabelBytes);
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

void writeAll(const std::filesystem::path& folder, const std::vector<Sitting>& sittings, const IndicatorTitles& titles)
{
    // The shape comes from the same sittings that are added below, so the declared row count,
    // widths and groups match what is written.
    SittingsExport files(folder, titles, SavShape::of(sittings));
    for (const Sitting& s : sittings)
        files.add(s);
    files.finish();
}

std::string csvByR(const std::filesystem::path& path)
{
    // Prints the column names, then the classes, then the rows. The script stops if a date is
    // missing or unreadable, and quote = FALSE lets quotes inside the texts come out as they were
    // read.
    const ProgramRun r = runR("d <- read.csv('" + path.string() +
                              "')\n"
                              "cat(names(d), sep = '\\t'); cat('\\n'); cat(sapply(d, class), sep = '\\t'); cat('\\n')\n"
                              "stopifnot(!anyNA(as.Date(d$date)))\n"
                              "write.table(d, stdout(), sep = '\\t', quote = FALSE, row.names = FALSE, "
                              "col.names = FALSE, na = 'NA')\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

std::string savByHaven(const std::filesystem::path& path)
{
    // Prints four lines before the rows: names, column labels, group codes with their labels, and
    // the class of the date column. as_factor replaces group codes by their labels, and zap_labels
    // leaves plain numbers. The range 6:26 takes the 21 indicator columns after the first five; it
    // is written out here and must follow IndicatorCount if that changes.
    const ProgramRun r = runR(
        "suppressMessages(library(haven)); d <- read_sav('" + path.string() +
        "')\n"
        "cat(names(d), sep = '\\t'); cat('\\n')\n"
        "cat(sapply(d, function(x) attr(x, 'label')), sep = '\\t'); cat('\\n')\n"
        "l <- attr(d$group, 'labels'); cat(paste(l, names(l), sep = '=', collapse = '\\t')); cat('\\n')\n"
        "cat(class(d$date), '\\n')\n"
        "w <- data.frame(person = d$person, code = d$code, sitting = as.character(d$sitting), date = format(d$date),\n"
        "  group = as.character(as_factor(d$group)), zap_labels(d[, 6:26]))\n"
        "write.table(w, stdout(), sep = '\\t', quote = FALSE, row.names = FALSE, col.names = FALSE, na = 'NA')\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

// Separated text read field by field (quotes taken off), its lines joined again by tabs and line feeds.
std::string fieldsByTabs(const std::string& bytes)
{
    std::string lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at the line feed alone, so the carriage return of a CR LF ending is still
        // there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::optional<std::vector<std::string>> fields = CsvText::split(line, '\t');
        EXPECT_TRUE(fields) << line;
        // EXPECT_TRUE does not stop the function, so fields is tested again; a line that cannot be
        // split gives an empty line.
        for (std::size_t k = 0; fields && k < fields->size(); ++k)
            lines += (k ? "\t" : "") + (*fields)[k];
        lines += "\n";
    }
    return lines;
}

// The workbook's two sheets as LibreOffice turns them into text: tab-separated UTF-8, cells as shown.
std::pair<std::string, std::string> workbookByLibreOffice(const std::filesystem::path& path)
{
    // The profile and HOME lie inside the test's folder, which keeps the run away from the user's
    // own LibreOffice settings and lets TearDown remove it all.
    const std::filesystem::path out = path.parent_path() / "libreoffice";
    const ProgramRun r = runProgram({"soffice", "--headless", "--norestore",
                                     "-env:UserInstallation=file://" + (out / "profile").string(), "--convert-to",
                                     "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,true,false,false,-1",
                                     "--outdir", out.string(), path.string()},
                                    {"HOME=" + out.string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    const std::string base = (out / path.stem()).string();
    // Each sheet becomes a file of its own, named after the workbook and the sheet.
    return {fieldsByTabs(readFile(base + "-Сеансы.csv")), fieldsByTabs(readFile(base + "-Показатели.csv"))};
}

} // namespace

TEST_F(ExportTest, RReadsTheLongTableAsIs)
{
    const std::vector<Sitting> sittings = trickySittings();
    writeAll(m_folder, sittings, titles());
    const std::string read = csvByR(m_folder / "sittings.csv");
    EXPECT_EQ(read, "person\tcode\tsitting\tdate\tgroup\tindicator\ttitle\tpercent\n"
                    "character\tcharacter\tinteger\tcharacter\tcharacter\tinteger\tcharacter\tinteger\n" +
                        longLines(sittings, titles(), Texts::Guarded));
}

TEST_F(ExportTest, HavenReadsTheSpssFileWithItsRussianLabels)
{
    const std::vector<Sitting> sittings = trickySittings();
    writeAll(m_folder, sittings, titles());
    const std::string read = savByHaven(m_folder / "sittings.sav");

    std::string names = "person\tcode\tsitting\tdate\tgroup";
    std::string labels = "ФИО\tКод\tСеанс\tДата\tГруппа";
    for (int i = 1; i <= IndicatorCount; ++i) {
        names += "\t" + ExportColumns::indicatorName(i);
        labels += "\t" + titles()[i];
    }
    const SavShape shape = SavShape::of(sittings);
    // Sittings 0, 1 and 4 share one group, 3 has the long one, and 2 and 5 have none. The
    // assertion must come before the two elements are indexed.
    ASSERT_EQ(shape.Groups.size(), 2u);
    const std::string values = "1=" + savLabel(shape.Groups[0]) + "\t2=" + savLabel(shape.Groups[1]);
    // R's cat puts a space between the class and the line feed, hence "Date " with a space at its
    // end.
    EXPECT_EQ(read, names + "\n" + labels + "\n" + values + "\nDate \n" + wideLines(sittings, "NA", savLabel));
}

TEST_F(ExportTest, LibreOfficeOpensTheWorkbook)
{
    const std::vector<Sitting> sittings = trickySittings();
    writeAll(m_folder, sittings, titles());
    const auto [sheet, titleSheet] = workbookByLibreOffice(m_folder / "sittings.xlsx");
    std::string header = "ФИО\tКод\tСеанс\tДата\tГруппа";
    for (int i = 1; i <= IndicatorCount; ++i)
        header += "\t" + std::to_string(i);
    // Unlike the other two formats, the workbook is expected to show texts unguarded and the long
    // group name uncut.
    EXPECT_EQ(sheet, header + "\n" + wideLines(sittings, "", sameText));
    std::string expectedTitles = "N\tПоказатель\n";
    for (int i = 1; i <= IndicatorCount; ++i)
        expectedTitles += std::to_string(i) + "\t" + titles()[i] + "\n";
    EXPECT_EQ(titleSheet, expectedTitles);
}

// Many sittings, read back by all three readers: the same numbers everywhere.
TEST_F(ExportTest, AllThreeHoldTheSameNumbers)
{
    const std::vector<Sitting> sittings = manySittings(400);
    writeAll(m_folder, sittings, titles());
    const std::string csv = csvByR(m_folder / "sittings.csv");
    // The inner find reaches the end of the names line and the outer one the end of the classes
    // line; the rows start one past it.
    EXPECT_EQ(csv.substr(csv.find('\n', csv.find('\n') + 1) + 1), longLines(sittings, titles(), Texts::Guarded));
    const std::string sav = savByHaven(m_folder / "sittings.sav");
    // The class line is the last before the rows, and its six characters are skipped with it.
    EXPECT_EQ(sav.substr(sav.find("Date \n") + 6), wideLines(sittings, "NA", savLabel));
    const std::string sheet = workbookByLibreOffice(m_folder / "sittings.xlsx").first;
    EXPECT_EQ(sheet.substr(sheet.find('\n') + 1), wideLines(sittings, "", sameText));
}
