/*
 * Checks a saved report, which is an HTML page, a JPEG picture and an XML summary, first as text
 * and then as files on disk. sampleContent supplies the data, and expectedPage and expectedSummary
 * spell out the matching lines, so these three have to change together. The file tests save into
 * temporary folders and look at contents, names, permissions and links. Failures are provoked by
 * blocked names, missing rights, an empty picture and a size limit; afterwards the earlier files
 * must be intact and no others left behind.
 */
#include "ReportFiles.h"

#include "AsUnprivilegedUser.h"
#include "Cp1251.h"
#include "ErrorText.h"
#include "Files.h"
#include "PlatformError.h"
#include "ResultGraph.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Expected lines are written in UTF-8 and compared as the Windows-1251 bytes of the file.
std::string fileOf(const std::vector<std::string>& utf8Lines)
{
    // Line ends are CR LF, including one after the last line, so a missing final line end makes
    // the comparison fail.
    std::string bytes;
    for (const std::string& line : utf8Lines)
        bytes += Cp1251::fromUtf8(line) + "\r\n";
    return bytes;
}

// Titles T1 to T21; indicator 5's title holds markup characters, 1 is 0, 3 and 9 share the
// highest value 100 and are marked.
ReportContent sampleContent(const std::string& name)
{
    // The name is passed on as UTF-8 while the titles are Windows-1251, which is why just the
    // titles are converted here.
    ReportContent content;
    content.Name = name;
    content.Date = "15.12.2026";
    // The percents 4, 8, ... 84 stay below 100, so indicators 3 and 9, set afterwards, hold the
    // highest value.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        content.Indicators[i] = {std::string("T").append(std::to_string(i)), 4 * i, false};
    content.Indicators[1].Percent = 0;
    content.Indicators[3] = {Cp1251::fromUtf8("Страх"), 100, true};
    // Replaces the title alone; the percent stays 4 * 5 = 20, which the expected table row
    // repeats.
    content.Indicators[5].Title = Cp1251::fromUtf8("Вина & <стыд>");
    content.Indicators[9] = {Cp1251::fromUtf8("Обида \"тихая\""), 100, true};
    content.Graph = DrawGraph(QSize(465, 329), content.Indicators);
    return content;
}

// Both arguments go in as they should appear in the file: the name already escaped, the picture
// already percent-encoded. The calls under test get the raw forms.
std::vector<std::string> expectedPage(const std::string& nameCell, const std::string& picture)
{
    // clang-format off
    std::vector<std::string> lines = {
        "<html><head>",
        "<title>Кординель: результаты теста</title>",
        "<style type=\"text/css\"><!--",
        ".hdr1 {font-size: 18px; font-weight: bold; font-family: Arial}",
        ".hdr2 {font-size: 14px; font-weight: bold; font-family: Arial}",
        "--></style>",
        "</head><body>",
        "<span class=hdr1>Кординель: результаты теста</span><br><br>",
        "<table border=1 cellspacing=2 cellpadding=4>",
        "<tr><td>Ваше ФИО</td><td>" + nameCell + "</td></tr>",
        "<tr><td>Дата</td><td>15.12.2026</td></tr>",
        "</table><br>",
        "<span class=hdr2>Итоговый график</span><br><br>",
        "<img src=\"" + picture + "\"><br><br>",
        "<span class=hdr2>Таблица показателей</span><br><br>",
        "<table border=1 cellspacing=2 cellpadding=4>",
        "<tr><td>N</td><td>Показатель</td><td>%</td></tr>",
        "<tr><td>1</td><td>T1</td><td>0</td></tr>",
        "<tr><td>2</td><td>T2</td><td>8</td></tr>",
        "<tr><td><font color=#FF0000>3</font></td><td><font color=#FF0000>Страх</font></td>"
        "<td><font color=#FF0000>100</font></td></tr>",
        "<tr><td>4</td><td>T4</td><td>16</td></tr>",
        "<tr><td>5</td><td>Вина &amp; &lt;стыд&gt;</td><td>20</td></tr>",
        "<tr><td>6</td><td>T6</td><td>24</td></tr>",
        "<tr><td>7</td><td>T7</td><td>28</td></tr>",
        "<tr><td>8</td><td>T8</td><td>32</td></tr>",
        "<tr><td><font color=#FF0000>9</font></td><td><font color=#FF0000>Обида &quot;тихая&quot;</font></td>"
        "<td><font color=#FF0000>100</font></td></tr>",
    };
    // clang-format on
    for (int i = 10; i <= 21; ++i) {
        // Rows from 10 on have plain titles and no mark, so they can be built by rule; row 10
        // shows T10 and 40.
        const std::string n = std::to_string(i);
        lines.push_back("<tr><td>" + n + "</td><td>T" + n + "</td><td>" + std::to_string(4 * i) + "</td></tr>");
    }
    lines.push_back("</table><br>");
    lines.push_back("</body></html>");
    return lines;
}

// The counterpart of expectedPage for the summary, with the name again given in its escaped form.
std::vector<std::string> expectedSummary(const std::string& nameElement)
{
    // clang-format off
    std::vector<std::string> lines = {
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>",
        "<report>",
        "  <program>Кординель</program>",
        "  <date>15.12.2026</date>",
        "  <name>" + nameElement + "</name>",
        "  <text>",
    };
    // clang-format on
    for (int i = 1; i <= 21; ++i) {
        std::string title = "T" + std::to_string(i);
        // Repeats the exceptions of sampleContent: 0 for the first indicator, 100 for 3 and 9, and
        // 4 * i otherwise.
        std::string value = std::to_string(i == 1 ? 0 : 4 * i);
        if (i == 3 || i == 9)
            value = "100";
        if (i == 3)
            title = "Страх";
        if (i == 5)
            title = "Вина &amp; &lt;стыд&gt;";
        if (i == 9)
            title = "Обида &quot;тихая&quot;";
        lines.push_back("    <param>");
        lines.push_back("      <title>" + title + "</title>");
        lines.push_back("      <value>" + value + "</value>");
        // The colour line is present for marked indicators alone; the others have no element in
        // its place.
        if (i == 3 || i == 9)
            lines.push_back("      <color>red</color>");
        lines.push_back("    </param>");
    }
    lines.push_back("  </text>");
    lines.push_back("</report>");
    return lines;
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PlatformError& error) {
        // Just PlatformError is turned into text; an exception of another type goes on to the test
        // framework and fails the test.
        return error.what();
    }
    return "no error";
}

// The error of an action run under a file-size limit of 1 KiB; with SIGXFSZ ignored, as both
// programs run, a write beyond the limit fails with EFBIG.
std::string errorUnderSizeLimit(const std::function<void()>& action)
{
    // Ignoring the signal comes before setting the limit, since by default SIGXFSZ ends the
    // process at the first write beyond it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Lowers the soft limit and leaves the hard one alone, because an ordinary process may raise
    // the soft limit again but not the hard one.
    limited.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::string message = errorOf(action);
    // The old limit returns before the old signal handling, so no write meets the limit with the
    // default action in force. The test's own later writes need the limit lifted too.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    return message;
}

} // namespace

TEST(ReportFiles, PathsOfThePictureAndTheSummary)
{
    struct Case {
        const char* name;
        std::string page, picture, summary;
    };
    // The page's extension is replaced, but .jpg and .xml are kept and added to: for a page named
    // r.jpg the picture would otherwise have the page's own name and overwrite it. Only the last
    // extension counts, so r.v2.html gives r.v2.jpg. The name ".html" needs a row because
    // std::filesystem sees it as a stem without an extension.
    const Case cases[] = {
        {"html", "/d/Отчеты/отчет1.html", "/d/Отчеты/отчет1.jpg", "/d/Отчеты/отчет1.xml"},
        {"other extension", "/d/r.htm", "/d/r.jpg", "/d/r.xml"},
        {"no extension", "/d/r", "/d/r.jpg", "/d/r.xml"},
        {"dots in the folder", "/d.x/r", "/d.x/r.jpg", "/d.x/r.xml"},
        {"two extensions", "/d/r.v2.html", "/d/r.v2.jpg", "/d/r.v2.xml"},
        {"named like the picture", "/d/r.jpg", "/d/r.jpg.jpg", "/d/r.jpg.xml"},
        {"named like the summary", "/d/r.xml", "/d/r.xml.jpg", "/d/r.xml.xml"},
        {"nothing but the extension", "/d/.html", "/d/.jpg", "/d/.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportPaths paths{fs::path(c.page)};
        EXPECT_EQ(paths.Page, fs::path(c.page));
        EXPECT_EQ(paths.Picture, fs::path(c.picture));
        EXPECT_EQ(paths.Summary, fs::path(c.summary));
    }
}

TEST(ReportFiles, PageAndSummaryLineByLine)
{
    struct Case {
        const char* name;
        std::string nameUtf8;
        std::string written;
    };
    const Case cases[] = {
        {"Cyrillic name", "Иванов Иван Иванович", "Иванов Иван Иванович"},
        {"empty name", "", ""},
        {"markup in the name", "<b>Tom & \"Jerry\"</b>", "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;"},
        {"letters outside the code page", "Łuk Wóz", "&#321;uk W&#243;z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportContent content = sampleContent(c.nameUtf8);
        // Compares whole files, so a changed space or an additional line fails as well.
        EXPECT_EQ(reportPageText(content, "отчет1.jpg"), fileOf(expectedPage(c.written, "отчет1.jpg")));
        EXPECT_EQ(reportSummaryText(content), fileOf(expectedSummary(c.written)));
    }
    // Guards the expectation itself: one declaration, then 91 lines made of five opening lines, 21
    // entries of four lines and two colour lines, then two closing lines, 94 in all.
    EXPECT_EQ(expectedSummary("").size(), 1u + 91u + 2u);
}

TEST(ReportFiles, PageRefersToThePictureByARelativeUrl)
{
    struct Case {
        const char* name;
        std::string picture, src;
    };
    // Two steps show in the results. Characters that would break a relative URL become percent
    // codes of their UTF-8 bytes, so '#' gives %23; then the text is escaped as markup, so '&'
    // gives &amp; and a letter outside the code page gives a numeric reference. A colon is encoded
    // too, since "a:" at the start would be taken for a scheme.
    const Case cases[] = {
        {"plain name", "отчет1.jpg", "отчет1.jpg"},
        {"a space", "отчет 1.jpg", "отчет%201.jpg"},
        {"fragment and query marks", "отчет #1?.jpg", "отчет%20%231%3F.jpg"},
        {"what looks like a scheme", "a:b.jpg", "a%3Ab.jpg"},
        {"percent sign", "100%.jpg", "100%25.jpg"},
        {"a backslash, which browsers read as a slash", "back\\slash.jpg", "back%5Cslash.jpg"},
        {"quotes and angle brackets", "\"a\"<b>.jpg", "%22a%22%3Cb%3E.jpg"},
        {"brackets, braces, bar, caret and backquote", "[a]{b}|c^d`e.jpg", "%5Ba%5D%7Bb%7D%7Cc%5Ed%60e.jpg"},
        {"controls", "a\tb\x7F.jpg", "a%09b%7F.jpg"},
        {"what a path holds raw", "a-b_c.d~e!$'()*+,;=@.jpg", "a-b_c.d~e!$'()*+,;=@.jpg"},
        {"markup characters", "a&b.jpg", "a&amp;b.jpg"},
        {"a C1 control, which HTML would read as another letter", "a\u0085b.jpg", "a%C2%85b.jpg"},
        {"letters outside the code page stay letters", "Łódź.jpg", "&#321;&#243;d&#378;.jpg"},
        {"a noncharacter and private use", "a\uFFFEb\uE000.jpg", "a%EF%BF%BEb%EE%80%80.jpg"},
        {"bytes that are not UTF-8", "a\xFF\xD0.jpg", "a%FF%D0.jpg"},
    };
    const ReportContent content = sampleContent("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = reportPageText(content, c.picture);
        // The search text includes the quotes and the line end, so the address must match as a
        // whole and not merely in part.
        EXPECT_NE(page.find(Cp1251::fromUtf8("<img src=\"" + c.src + "\"><br><br>\r\n")), std::string::npos);
    }
}

TEST(ReportFiles, SaveWritesThreeFilesSideBySideAndReplacesThem)
{
    QTemporaryDir folder;
    // QTemporaryDir deletes the folder with its contents at the end of the test.
    const fs::path dir = folder.path().toStdString();
    const ReportPaths paths(dir / "отчет1.html");
    ReportContent content = sampleContent("Иванов");
    // The summary exists before the first save while the other two files do not, so one call both
    // creates and replaces.
    writeFile(paths.Summary, "old summary, longer than nothing");

    saveReport(paths, content);
    // An exact set of names also shows that no temporary file remains.
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"отчет1.html", "отчет1.jpg", "отчет1.xml"}));
    EXPECT_EQ(readFile(paths.Page), fileOf(expectedPage("Иванов", "отчет1.jpg")));
    EXPECT_EQ(readFile(paths.Summary), fileOf(expectedSummary("Иванов")));
    // The start-of-image marker FF D8 and the first byte of the marker after it.
    EXPECT_EQ(readFile(paths.Picture).substr(0, 3), "\xFF\xD8\xFF");

    content.Name = "Петров";
    // Default indicators give another graph, so a picture file left from the first save would be
    // noticed.
    content.Graph = DrawGraph(QSize(465, 329), ReportIndicators());
    const std::string firstPicture = readFile(paths.Picture);
    saveReport(paths, content);
    EXPECT_EQ(filesIn(dir).size(), 3u);
    EXPECT_EQ(readFile(paths.Page), fileOf(expectedPage("Петров", "отчет1.jpg")));
    EXPECT_EQ(readFile(paths.Summary), fileOf(expectedSummary("Петров")));
    EXPECT_NE(readFile(paths.Picture), firstPicture);
}

// A save that fails on any of the three files writes none of them: an earlier report of the same
// names stays whole, and nothing partial is left beside it.
TEST(ReportFiles, AFailedSaveLeavesTheEarlierReportWhole)
{
    struct Case {
        const char* name;
        const char* blocked; // "folder": the report's folder is missing; else the file a folder stands on
        // The names expected in the folder afterwards, counting the folder that blocks one of
        // them.
        std::set<std::string> present;
        const char* message;
    };
    // The message depends on where the save stops: a missing folder is noticed when a file is
    // created, a folder in a file's place when the file is to be written. The percent sign stands
    // for the temporary folder, whose path is known at run time.
    const Case cases[] = {
        {"missing folder", "folder", {}, "Не удалось создать файл «%/missing/r.jpg»"},
        {"folder at the picture", "r.jpg", {"r.jpg", "r.xml"}, "Не удалось записать файл «%/r.jpg»"},
        {"folder at the page", "r.html", {"r.jpg", "r.html", "r.xml"}, "Не удалось записать файл «%/r.html»"},
        {"folder at the summary", "r.xml", {"r.jpg", "r.xml"}, "Не удалось записать файл «%/r.xml»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const fs::path dir = folder.path().toStdString();
        const bool missing = std::string(c.blocked) == "folder";
        const ReportPaths paths(missing ? dir / "missing" / "r.html" : dir / "r.html");
        if (!missing) {
            // The earlier report gets no page, so an r.html that appears in the picture and
            // summary cases could come from the failed save alone.
            writeFile(paths.Picture, "old picture");
            writeFile(paths.Summary, "old summary");
            // For the page there is nothing to delete, which fs::remove reports by returning
            // false, not by throwing.
            fs::remove(dir / c.blocked);
            fs::create_directory(dir / c.blocked);
        }
        const ReportContent content = sampleContent("Иванов");

        const std::string message = errorOf([&] { saveReport(paths, content); });
        std::string expected = c.message;
        expected.replace(expected.find('%'), 1, dir.string());
        // Compares the beginning alone, because the system's reason may follow the file name.
        EXPECT_EQ(message.substr(0, expected.size()), expected) << message;

        if (missing) {
            // The save must not create the report's folder on its own.
            EXPECT_FALSE(fs::exists(dir / "missing"));
            continue;
        }
        // Even when the summary, checked last in the table, is the blocked one, no new picture or
        // page may have been put in place before the failure.
        EXPECT_EQ(filesIn(dir), c.present);
        const std::string blocked = c.blocked;
        // The blocked name is a folder now and has no content to read, so it is left out of the
        // comparison.
        if (blocked != "r.jpg")
            EXPECT_EQ(readFile(paths.Picture), "old picture");
        if (blocked != "r.xml")
            EXPECT_EQ(readFile(paths.Summary), "old summary");
    }
}

// A folder that may not be written stops the report with the system's reason in Russian, as an
// ordinary user meets it (Qt's own text for it is English).
TEST(ReportFiles, AFolderThatMayNotBeWrittenIsToldInRussian)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    // Reading and entering stay allowed for the owner and for others, so what fails is creating a
    // file and not reaching the folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string message;
    {
        // Lives for the save alone; the permissions are changed back and the folder is listed
        // after its scope has ended.
        const AsUnprivilegedUser user;
        message = errorOf([&] { saveReport(ReportPaths(dir / "r.html"), sampleContent("Иванов")); });
    }
    // Gives the write permission back, without which an ordinary user's QTemporaryDir could not
    // delete entries in the folder.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(message, "Не удалось создать файл «" + (dir / "r.jpg").string() + "»: нет прав доступа к файлу или папке");
    // The refusal must come before any file exists, temporary ones included.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{});
}

TEST(ReportFiles, EncoderErrorEndsTheSaveBeforeAnyFile)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    const ReportPaths paths(dir / "r.html");
    writeFile(paths.Picture, "old picture");
    ReportContent content = sampleContent("");
    // A null image makes the encoder fail, a failure that has nothing to do with the disk.
    content.Graph = QImage();
    const std::string message = errorOf([&] { saveReport(paths, content); });
    // rfind with position 0 tests for a prefix: the message begins with the picture's path, and
    // the encoder's own words follow.
    EXPECT_EQ(message.rfind("Не удалось записать файл «" + paths.Picture.string() + "»: ", 0), 0u) << message;
    // Neither page nor summary was begun, and the old picture is still the sole entry.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"r.jpg"});
    EXPECT_EQ(readFile(paths.Picture), "old picture");
}

TEST(ReportFiles, SavesUnderANameNearTheLengthLimit)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    // With ".html" the name has 255 bytes, the usual limit for one name on Linux, so a temporary
    // name formed by adding a suffix to it would be too long.
    const std::string stem(250, 'a');
    saveReport(ReportPaths(dir / (stem + ".html")), sampleContent(""));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{stem + ".html", stem + ".jpg", stem + ".xml"}));
}

TEST(ReportFiles, ResavingKeepsThePermissionsAndWritesThroughALink)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    const ReportPaths paths(dir / "r.html");
    saveReport(paths, sampleContent("Иванов"));
    // Takes away the rights of group and others, so a replacement created with default permissions
    // would usually show.
    fs::permissions(paths.Page, fs::perms::owner_read | fs::perms::owner_write);
    saveReport(paths, sampleContent("Петров"));
    // The mask leaves the permission bits for comparison and drops set-user-ID and similar ones.
    EXPECT_EQ(fs::status(paths.Page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(paths.Page), fileOf(expectedPage("Петров", "r.jpg")));

    fs::create_directory(dir / "kept");
    fs::rename(paths.Summary, dir / "kept" / "r.xml");
    fs::create_symlink(fs::path("kept") / "r.xml", paths.Summary);
    saveReport(paths, sampleContent("Сидоров"));
    // Replacing the link with a regular file would leave the old text in "kept"; both the link and
    // the target's new content are checked.
    EXPECT_TRUE(fs::is_symlink(paths.Summary));
    EXPECT_EQ(readFile(dir / "kept" / "r.xml"), fileOf(expectedSummary("Сидоров")));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"kept", "r.html", "r.jpg", "r.xml"}));
}

TEST(ReportFiles, AFileSizeLimitIsAnErrorNamingTheFile)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    const ReportPaths paths(dir / "r.html");
    writeFile(paths.Picture, "old picture");
    // The picture is larger than 1 KiB, so the save already fails on it and the message names it,
    // not the page or the summary.
    const std::string message = errorUnderSizeLimit([&] { saveReport(paths, sampleContent("Иванов")); });

    EXPECT_EQ(message, "Не удалось записать файл «" + paths.Picture.string() + "»: " + systemErrorText(EFBIG));
    // The partly written data must be gone; the old picture is the one file left.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"r.jpg"});
    EXPECT_EQ(readFile(paths.Picture), "old picture");
}

// A batch leaves its files to the page cache and flushes the file system once at the end. The
// files are the same either way; a file that replaces another takes the flushed way with its
// permissions and links; a failed write leaves nothing behind and says what the flushed way says.
TEST(ReportFiles, FilesFlushedLaterAreTheSameFilesWithTheSameErrors)
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    // Separate folders under one parent let the two ways write the same file names, which matters
    // because the page contains the picture's name.
    fs::create_directories(dir / "now");
    fs::create_directories(dir / "later");
    saveReport(ReportPaths(dir / "now" / "r.html"), sampleContent("Иванов"), Flush::Now);
    saveReport(ReportPaths(dir / "later" / "r.html"), sampleContent("Иванов"), Flush::Later);
    for (const char* name : {"r.html", "r.jpg", "r.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(dir / "later" / name), readFile(dir / "now" / name));
        // The permissions are compared between the two ways and not with a fixed number, since the
        // umask may differ from one machine to another.
        EXPECT_EQ(fs::status(dir / "later" / name).permissions(), fs::status(dir / "now" / name).permissions());
    }
    EXPECT_EQ(filesIn(dir / "later"), (std::set<std::string>{"r.html", "r.jpg", "r.xml"}));

    // The second save to this folder meets existing files: a page with narrowed permissions and a
    // summary that is a link to a file outside the folder.
    const ReportPaths later(dir / "later" / "r.html");
    fs::permissions(later.Page, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(later.Summary, dir / "r.xml");
    fs::create_symlink(dir / "r.xml", later.Summary);
    saveReport(later, sampleContent("Петров"), Flush::Later);
    EXPECT_EQ(fs::status(later.Page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(later.Page), fileOf(expectedPage("Петров", "r.jpg")));
    // The link stays a link, and the file it points to receives the new summary.
    EXPECT_TRUE(fs::is_symlink(later.Summary));
    EXPECT_EQ(readFile(dir / "r.xml"), fileOf(expectedSummary("Петров")));

    const ReportPaths missing(dir / "missing" / "r.html");
    // Both calls name the same path, so the messages can be compared directly without spelling out
    // the text.
    EXPECT_EQ(errorOf([&] { saveReport(missing, sampleContent(""), Flush::Later); }),
              errorOf([&] { saveReport(missing, sampleContent(""), Flush::Now); }));

    fs::create_directories(dir / "limited");
    // A new folder makes the save take the way for files that do not exist yet, which is where a
    // partial file could remain.
    const ReportPaths big(dir / "limited" / "r.html");
    const std::string message = errorUnderSizeLimit([&] { saveReport(big, sampleContent("Иванов"), Flush::Later); });
    EXPECT_EQ(message, "Не удалось записать файл «" + big.Picture.string() + "»: " + systemErrorText(EFBIG));
    EXPECT_EQ(filesIn(dir / "limited"), std::set<std::string>{});

    // A folder that exists is enough for the flush; a missing one gives ENOENT with the folder
    // named in the message.
    EXPECT_NO_THROW(flushFileSystem(dir));
    EXPECT_EQ(errorOf([&] { flushFileSystem(dir / "missing"); }), "Не удалось записать файлы на диск в папке «" +
                                                                      (dir / "missing").string() +
                                                                      "»: " + systemErrorText(ENOENT));
}

// Whatever the name holds, the summary is well-formed XML 1.0 in which every byte is a
// Windows-1251 character: forbidden characters show as U+FFFD, U+0098 by number.
TEST(ReportFiles, TheSummaryStaysWellFormedWhateverTheName)
{
    // The NUL is added as a string of its own because a literal converted to std::string would end
    // there and lose what follows.
    const std::string name = std::string("a\x01 b\x1B[31m \xC2\x98 <&>\"") + std::string(1, '\0') + "\xEF\xBF\xBF";
    const std::string summary = reportSummaryText(sampleContent(name));
    // 0x98 is the one byte without a character in Windows-1251, so it may not occur even though
    // the name contains U+0098.
    EXPECT_EQ(summary.find('\x98'), std::string::npos);
    for (char c : summary) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, CR and LF are the sole characters below 0x20 that XML 1.0 admits.
        EXPECT_TRUE(byte >= 0x20 || c == '\t' || c == '\r' || c == '\n') << int(byte);
    }
    std::string utf8 = Cp1251::toUtf8(summary);
    // The text has been converted, so its declaration must be changed to match, or the parser
    // would decode UTF-8 bytes by the old encoding. The 12 is the length of "windows-1251".
    utf8.replace(utf8.find("windows-1251"), 12, "UTF-8");
    QXmlStreamReader xml(QByteArray::fromStdString(utf8));
    QString shownName;
    while (!xml.atEnd()) {
        // Reading goes on to the end of the document after the name is found, so that errors
        // further down are noticed too.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("name"))
            shownName = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Four forbidden characters, 0x01, ESC, NUL and U+FFFF, come back as U+FFFD. U+0098 is allowed
    // in XML 1.0 and returns unchanged from its numeric reference, as do the markup characters
    // from theirs.
    EXPECT_EQ(shownName.toStdString(), "a\xEF\xBF\xBD b\xEF\xBF\xBD[31m \xC2\x98 <&>\"\xEF\xBF\xBD\xEF\xBF\xBD");
}
