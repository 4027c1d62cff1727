/*
 * Checks what the three export writers leave on disk: nothing new when they are dropped
 * unfinished, exact bytes and permissions for the CSV, and precise messages when an SPSS row or a
 * folder is refused. Each test writes into the fixture's own folder and then reads the files or
 * lists the names there. The order of calls under test is construct, add for each sitting, finish.
 */
#include "ExportFixture.h"

#include "Files.h"
#include "PlatformError.h"
#include "SittingsCsv.h"
#include "SittingsSav.h"
#include "SittingsWorkbook.h"
#include "ThrowMsg.h"

#include <sys/stat.h>

namespace {

// Every name in the folder, hidden ones too.
std::set<std::string> everything(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// An export stopped before its end leaves neither a part of a file nor a temporary one, and an
// earlier file of the name stays whole.
TEST_F(ExportTest, AnUnfinishedExportLeavesTheEarlierFile)
{
    const std::vector<Sitting> sittings = trickySittings();
    for (const char* name : {"sittings.csv", "sittings.xlsx", "sittings.sav"})
        writeFile(m_folder / name, "earlier");
    {
        // The inner scope destroys all three writers without finish(), so the checks after it see
        // what the destructors left behind.
        SittingsCsv csv(m_folder / "sittings.csv", titles());
        SittingsWorkbook workbook(m_folder / "sittings.xlsx", titles());
        SittingsSav sav(m_folder / "sittings.sav", titles(), SavShape::of(sittings));
        for (const Sitting& s : sittings) {
            csv.add(s);
            workbook.add(s);
            sav.add(s);
        }
    }
    EXPECT_EQ(everything(m_folder), (std::set<std::string>{"sittings.csv", "sittings.sav", "sittings.xlsx"}));
    for (const char* name : {"sittings.csv", "sittings.xlsx", "sittings.sav"})
        EXPECT_EQ(readFile(m_folder / name), "earlier") << name;
}

TEST_F(ExportTest, TheLongTableStartsWithItsMarkAndHeader)
{
    SittingsCsv csv(m_folder / "sittings.csv", titles());
    csv.add(trickySittings()[2]);
    csv.finish();
    const std::string bytes = readFile(m_folder / "sittings.csv");
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The line end is found at 57: 3 bytes of mark and 54 of header. Taking 57 - 1 = 56 bytes from
    // offset 3 gives the header with its CR LF.
    EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 1), "person,code,sitting,date,group,indicator,title,percent\r\n");
    // Sitting 2 has the id 2 * 7 + 1 = 15 and, for indicator 1, (2 * 37 + 11) % 101 = 85 percent.
    // Its absent code and group appear as empty fields.
    EXPECT_NE(bytes.find("\r\n\"O'Brien, \"\"Пётр\"\"; мл.\",,15,2024-12-31,,1,\"Тревожность\",85\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + IndicatorCount);
    struct stat status {};
    ASSERT_EQ(::stat((m_folder / "sittings.csv").c_str(), &status), 0);
    // umask() can be read just by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// The SPSS file declares its rows, widths and groups first: a sitting beyond them is refused
// with a message, not written as a broken file.
TEST_F(ExportTest, TheSpssFileRefusesWhatItsShapeLeftOut)
{
    const std::vector<Sitting> sittings = trickySittings();
    struct Case {
        const char* name;
        void (*change)(Sitting&);
        const char* message;
    };
    const Case cases[] = {
        {"a longer name", [](Sitting& s) { s.Name += "ъ"; }, "ФИО или код длиннее объявленного"},
        {"a longer code", [](Sitting& s) { s.Code = std::string(40, 'x'); }, "ФИО или код длиннее объявленного"},
        {"another group", [](Sitting& s) { s.Group = "Другая"; }, "группа не объявлена заранее"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SittingsSav sav(m_folder / "sittings.sav", titles(), SavShape::of(sittings));
        Sitting changed = sittings[0];
        // A letter added to a shorter name would still fit the declared width; added to the
        // longest, it does not.
        changed.Name = sittings[5].Name; // the longest
        c.change(changed);
        EXPECT_THROW_MSG(sav.add(changed), EInOutError,
                         "Не удалось записать файл «" + (m_folder / "sittings.sav").string() + "»: " + c.message);
    }
    {
        SittingsSav sav(m_folder / "sittings.sav", titles(), SavShape::of(sittings));
        for (const Sitting& s : sittings)
            sav.add(s);
        // The shape declared six rows and all six are in, so a seventh is refused.
        EXPECT_THROW(sav.add(sittings[0]), EInOutError);

        SittingsSav fewer(m_folder / "fewer.sav", titles(), SavShape::of(sittings));
        fewer.add(sittings[0]);
        EXPECT_THROW_MSG(fewer.finish(), EInOutError,
                         "Не удалось записать файл «" + (m_folder / "fewer.sav").string() +
                             "»: сеансов меньше, чем объявлено: 1 из 6");
    }
    // The full table was never finished either, so it leaves no file.
    EXPECT_EQ(everything(m_folder), std::set<std::string>{});
}

TEST_F(ExportTest, AFolderThatCannotBeWrittenIsNamed)
{
    const std::filesystem::path missing = m_folder / "missing" / "sittings.csv";
    EXPECT_THROW_MSG(SittingsCsv(missing, titles()), EFOpenError,
                     "Не удалось создать файл «" + missing.string() + "»: нет такого файла или папки");
}
