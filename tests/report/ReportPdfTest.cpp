/*
 * Checks the report's PDF from outside: sampleContent builds the report, saveReportPdf or
 * reportPdfBytes writes it, and helpers give back its info, fonts, text or a picture of the page
 * to compare. The picture checks turn positions in points, 72 to the inch, into pixels at 100 to
 * the inch. The last tests look at the raw bytes, which must depend on neither the hash seed nor
 * the time of writing. They change an environment variable of the whole process through
 * SourceDateEpoch, which puts it back.
 */
#include "ReportPdf.h"

#include "Cp1251.h"
#include "Files.h"
#include "PdfTools.h"
#include "Pixels.h"
#include "PlatformError.h"
#include "ResultGraph.h"

#include <QHashSeed>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Titles "Показатель k" and percentages that differ from row to row; 4 and 17 share the highest
// value and are marked.
ReportContent sampleContent()
{
    ReportContent content;
    content.Name = "Петров Пётр <&>";
    content.Date = "15.12.2026";
    // 37 and 90 share no factor, so the percentages differ as long as there are fewer than 90
    // rows: 37, 74, 21 and so on. They stay at or below 89, which leaves the 97 of rows 4 and 17
    // the highest.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        content.Indicators[i] = {Cp1251::fromUtf8("Показатель " + std::to_string(i)), (i * 37) % 90, false};
    content.Indicators[4] = {Cp1251::fromUtf8("Страх неудачи"), 97, true};
    content.Indicators[17] = {Cp1251::fromUtf8("Тревога за отношения (страх и вина)"), 97, true};
    content.Graph = DrawGraph(QSize(465, 329), content.Indicators);
    return content;
}

fs::path writePdf(const QTemporaryDir& dir, const ReportContent& content, const std::string& name = "report.pdf")
{
    const fs::path path = fs::path(dir.path().toStdString()) / name;
    saveReportPdf(path, content);
    return path;
}

// The two tests exclude each other, since dark needs red below 96 and red needs it above 150.
// Silver, 192 in each channel, is neither, nor is a half-blended red edge on white such as 255,
// 128, 128.
bool isDark(TColor c) { return redOf(c) < 96 && greenOf(c) < 96 && blueOf(c) < 96; }
bool isRed(TColor c) { return redOf(c) > 150 && greenOf(c) < 90 && blueOf(c) < 90; }

} // namespace

TEST(ReportPdf, IsOneA4PageWithItsFontsEmbedded)
{
    QTemporaryDir dir;
    const fs::path pdf = writePdf(dir, sampleContent());
    EXPECT_EQ(readFile(pdf).rfind("%PDF-", 0), 0u);

    const std::string info = pdfInfo(pdf);
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)\n")))
        << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Кординель: результаты теста"))) << info;

    // Every font is embedded, and the text is in Liberation Sans.
    const std::string fonts = pdfFonts(pdf);
    std::istringstream lines(fonts);
    std::string line;
    int fontLines = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty())
            continue;
        ++fontLines;
        EXPECT_NE(line.find("LiberationSans"), std::string::npos) << line;
        EXPECT_TRUE(std::regex_search(line, std::regex(" yes +(yes|no) +yes +\\d+ +\\d+ *$"))) << line; // emb, uni
    }
    EXPECT_GE(fontLines, 2) << fonts; // regular and bold
}

TEST(ReportPdf, TextHoldsNameDateAndEveryRowInOrder)
{
    QTemporaryDir dir;
    const ReportContent content = sampleContent();
    const std::string text = pdfText(writePdf(dir, content));

    std::size_t at = 0;
    // Searches from where the last match ended, so the order of the calls is the order the text
    // must have. ASSERT_TRUE leaves only the lambda, not the test: after a miss the offset stays
    // put and later patterns are still tried from there.
    const auto expectNext = [&](const std::string& pattern, const std::string& what) {
        std::smatch match;
        const std::string rest = text.substr(at);
        ASSERT_TRUE(std::regex_search(rest, match, std::regex(pattern))) << what << " after offset " << at << "\n"
                                                                         << text;
        at += std::size_t(match.position(0) + match.length(0));
    };
    expectNext("Кординель: результаты теста", "heading");
    expectNext("Ваше ФИО: +Петров Пётр <&>(?=\n)", "name");
    expectNext("Дата: +15\\.12\\.2026(?=\n)", "date");
    expectNext("Таблица показателей", "table caption");
    // The lookahead checks for the end of the line without consuming it, as the next row's pattern
    // has to begin with that newline.
    expectNext("\n +N +Показатель +%(?=\n)", "header row");
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        SCOPED_TRACE(i);
        const std::string title = Cp1251::toUtf8(content.Indicators[i].Title);
        // Row 17 has parentheses in its title, which the pattern would take for a group, so a
        // backslash goes before each one.
        const std::string escaped = std::regex_replace(title, std::regex("[()]"), "\\$&");
        expectNext("\n +" + std::to_string(i) + " +" + escaped + " +" + std::to_string(content.Indicators[i].Percent) +
                       "(?=\n)",
                   "row " + std::to_string(i));
    }
}

TEST(ReportPdf, GraphFrameAndDataLineLieWhereTheGeometryPutsThem)
{
    QTemporaryDir dir;
    // content.Graph keeps the picture of the sample percentages while Indicators change below, so
    // a line found at 50 and 80 comes from Indicators and not from that picture.
    ReportContent content = sampleContent();
    // Indicators 1 to 10 at 50, then a climb from 11 to 12, then 80.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        content.Indicators[i].Percent = i <= 11 ? 50 : 80;
    const QImage page = pdfPage(writePdf(dir, content), 100);
    ASSERT_EQ(page.size(), QSize(827, 1170)); // A4 at 100 dots per inch

    const GraphGeometry g(QSize(465, 329));
    // QTransform applies the left factor first: picture pixels to points, then points to page
    // pixels.
    const QTransform toPage = reportPdfGraphPlacement(QSize(465, 329)) * QTransform::fromScale(100 / 72.0, 100 / 72.0);
    // The page pixel under the centre of a picture pixel.
    const auto at = [&](double x, double y) {
        const QPointF p = toPage.map(QPointF(x + 0.5, y + 0.5));
        return pixelAt(page, int(p.x()), int(p.y()));
    };

    // The frame on columns 32 and 449 and rows 16 and 297, white inside, silver outside.
    for (int x = 40; x < 449; x += 37) {
        EXPECT_TRUE(isDark(at(x, 16))) << x;
        EXPECT_TRUE(isDark(at(x, 297))) << x;
        EXPECT_EQ(at(x, 14), clSilver) << x;
        EXPECT_EQ(at(x, 302), clSilver) << x; // between the ticks and the labels
    }
    for (int y = 30; y < 297; y += 37) {
        EXPECT_TRUE(isDark(at(32, y))) << y;
        EXPECT_TRUE(isDark(at(449, y))) << y;
        EXPECT_EQ(at(451, y), clSilver) << y;
    }
    EXPECT_EQ(at(40, 30), clWhite);
    EXPECT_EQ(at(440, 290), clWhite);
    // Silver grid lines at the grid rows and columns.
    EXPECT_EQ(at(60, g.ValueToY(30)), clSilver);
    EXPECT_EQ(at(g.IndexToX(3), 250), clSilver);

    // The data line: along row ValueToY(50) up to indicator 11, then to ValueToY(80) at 12.
    for (int x = g.IndexToX(1) + 2; x < g.IndexToX(11); x += 5) {
        EXPECT_TRUE(isRed(at(x, g.ValueToY(50)))) << x;
        EXPECT_FALSE(isRed(at(x, g.ValueToY(50) - 4))) << x;
        EXPECT_FALSE(isRed(at(x, g.ValueToY(50) + 4))) << x;
    }
    // Halfway between the two points, where a straight climb must pass; a gap between the two
    // level parts would show here.
    const double midX = (g.IndexToX(11) + g.IndexToX(12)) / 2.0;
    const double midY = (g.ValueToY(50) + g.ValueToY(80)) / 2.0;
    EXPECT_TRUE(isRed(at(midX, midY)));
    for (int x = g.IndexToX(12) + 2; x < g.IndexToX(21); x += 5)
        EXPECT_TRUE(isRed(at(x, g.ValueToY(80)))) << x;
    EXPECT_FALSE(isRed(at(g.IndexToX(1) - 4, g.ValueToY(50))));
    EXPECT_FALSE(isRed(at(g.IndexToX(21) + 4, g.ValueToY(80))));
    // Nothing else on the graph is red.
    const QPointF topLeft = toPage.map(QPointF(0, 0));
    const QPointF bottomRight = toPage.map(QPointF(465, 329));
    // The scan covers the graph's full height but ends three picture pixels short of indicator 1,
    // so the line's own start is not counted; m11 is the width of a picture pixel on the page.
    int red = 0;
    for (int y = int(topLeft.y()); y < int(bottomRight.y()); ++y)
        for (int x = int(topLeft.x()); x < int(topLeft.x()) + int((g.IndexToX(1) - 3) * toPage.m11()); ++x)
            red += isRed(pixelAt(page, x, y));
    EXPECT_EQ(red, 0);
}

TEST(ReportPdf, MarkedRowsAreRedAndTheOthersBlack)
{
    QTemporaryDir dir;
    const ReportContent content = sampleContent();
    const QImage page = pdfPage(writePdf(dir, content), 100);
    // The table fills the page below the graph: 22 rows between the graph's caption and the
    // bottom margin. Count red pixels per row band.
    const double graphBottom = reportPdfGraphPlacement(QSize(465, 329)).map(QPointF(0, 329)).y();
    const double top = (graphBottom + 10 + 18) * 100 / 72;
    const double bottom = (841.89 - 40) * 100 / 72;
    const double rowHeight = (bottom - top) / 22;
    for (int i = 0; i <= ReportIndicators::Count; ++i) {
        SCOPED_TRACE(i);
        // The band is drawn in by a pixel or two at both edges, so that what lies on the border
        // with a neighbouring row stays out of the counts.
        const int t = int(top + i * rowHeight) + 2;
        const int b = int(top + (i + 1) * rowHeight) - 1;
        int red = 0, dark = 0;
        // The title cells, between the table's column lines.
        for (int y = t; y < b; ++y)
            for (int x = 100; x < 700; ++x) {
                red += isRed(pixelAt(page, x, y));
                dark += isDark(pixelAt(page, x, y));
            }
        const bool marked = i > 0 && content.Indicators[i].Marked;
        // More than 20 pixels count as text, which lets a few stray ones pass. Both checks are
        // needed: a marked row must have red text and no black text beside it.
        EXPECT_EQ(red > 20, marked) << red;
        EXPECT_EQ(dark > 20, !marked) << dark;
    }
}

// Bold carries the mark where the red does not: on a grey printout.
TEST(ReportPdf, MarkedRowsAndTheHeaderAreBoldAndTheOthersNot)
{
    QTemporaryDir dir;
    const ReportContent content = sampleContent();
    const std::vector<PdfTextPiece> pieces = pdfTextPieces(writePdf(dir, content));
    // Matches a piece's whole text and answers for the first such piece. The nullopt for no match
    // equals neither true nor false, so a row that is absent fails the test rather than passing as
    // not bold.
    const auto boldOf = [&](const std::string& text) -> std::optional<bool> {
        for (const PdfTextPiece& piece : pieces)
            if (piece.text == text)
                return piece.bold;
        return std::nullopt;
    };
    EXPECT_EQ(boldOf("N Показатель"), true);
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        SCOPED_TRACE(i);
        const std::string row = std::to_string(i) + " " + Cp1251::toUtf8(content.Indicators[i].Title);
        EXPECT_EQ(boldOf(row), content.Indicators[i].Marked);
    }
}

TEST(ReportPdf, AFailedSaveNamesTheFileAndLeavesNothing)
{
    QTemporaryDir dir;
    const fs::path missing = fs::path(dir.path().toStdString()) / "missing" / "отчет.pdf";
    try {
        saveReportPdf(missing, sampleContent());
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("отчет.pdf"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_empty(dir.path().toStdString()));

    // A second save replaces the first whole.
    const fs::path pdf = writePdf(dir, sampleContent());
    ReportContent other = sampleContent();
    other.Name = "Сидоров";
    saveReportPdf(pdf, other);
    EXPECT_NE(pdfText(pdf).find("Сидоров"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator()), 1);
}

namespace {

// Every object that the cross-reference table lists starts where the table says, and startxref
// points at the table: the file needs no repair to be read.
void expectSoundCrossReferences(const std::string& pdf)
{
    const std::size_t table = pdf.rfind("\nxref\n");
    ASSERT_NE(table, std::string::npos);
    const std::size_t startxref = pdf.rfind("\nstartxref\n");
    ASSERT_NE(startxref, std::string::npos);
    // 11 is the length of the marker with both its newlines; table + 1 steps over the newline to
    // the x of xref.
    EXPECT_EQ(std::stoll(pdf.substr(startxref + 11)), static_cast<long long>(table + 1));
    std::istringstream entries(pdf.substr(table + 6));
    int first = 0, count = 0;
    entries >> first >> count;
    ASSERT_GT(count, 2);
    for (int k = 0; k < count; ++k) {
        std::string offset, generation, kind;
        entries >> offset >> generation >> kind;
        if (kind != "n")
            continue;
        const std::string object = std::to_string(first + k) + " 0 obj";
        // Comparing at the offset itself, not searching, makes an offset that is one byte off
        // fail: the entry for object 5 must point at the 5 of "5 0 obj".
        EXPECT_EQ(pdf.compare(std::size_t(std::stoll(offset)), object.size(), object), 0) << object;
    }
}

// Sets the environment variable for its own lifetime, or unsets it when given nullptr, and puts
// the former state back on leaving scope. An m_old without a value means that the variable did not
// exist, which differs from an empty one.
struct SourceDateEpoch {
    explicit SourceDateEpoch(const char* value)
    {
        // Copied into a string, because setenv may invalidate what getenv returned.
        if (const char* old = std::getenv("SOURCE_DATE_EPOCH"))
            m_old = old;
        if (value)
            ::setenv("SOURCE_DATE_EPOCH", value, 1);
        else
            ::unsetenv("SOURCE_DATE_EPOCH");
    }
    ~SourceDateEpoch()
    {
        if (m_old)
            ::setenv("SOURCE_DATE_EPOCH", m_old->c_str(), 1);
        else
            ::unsetenv("SOURCE_DATE_EPOCH");
    }
    std::optional<std::string> m_old;
};

} // namespace

// The page is a function of the report: the same bytes whatever the process's hash seed (which
// Qt's writer once let order the fonts) and whenever it is written.
TEST(ReportPdf, TheSameReportGivesTheSameBytes)
{
    // A value inherited from the environment could put a date into the file and break the last
    // check.
    const SourceDateEpoch unset(nullptr);
    const ReportContent content = sampleContent();
    const std::string first = reportPdfBytes(content);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        // Each round draws a new seed. One round could match by luck: were two orders equally
        // likely, twelve would agree once in 4096 times.
        QHashSeed::resetRandomGlobalSeed();
        ASSERT_EQ(reportPdfBytes(content), first);
    }
    expectSoundCrossReferences(first);
    EXPECT_EQ(first.find("/CreationDate"), std::string::npos);
}

TEST(ReportPdf, TheCreationDateFollowsSourceDateEpoch)
{
    struct Case {
        const char* name;
        const char* epoch;
        const char* date; // nullptr: no date in the file
    };
    // Zero is a valid epoch and gives a date, unlike no value at all. 1765800000 is 20437 days of
    // 86400 seconds and 43200 more, hence noon, 120000Z. Text and negative numbers are expected to
    // act like an unset variable.
    const Case cases[] = {
        {"unset", nullptr, nullptr},
        {"the epoch", "0", "/CreationDate (D:19700101000000Z)"},
        {"a release date", "1765800000", "/CreationDate (D:20251215120000Z)"},
        {"not a number", "soon", nullptr},
        {"negative", "-5", nullptr},
    };
    const ReportContent content = sampleContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceDateEpoch epoch(c.epoch);
        const std::string pdf = reportPdfBytes(content);
        if (c.date)
            EXPECT_NE(pdf.find(std::string(c.date) + "\n"), std::string::npos);
        else
            EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos);
        // A date entry adds bytes, which can shift the objects after it, so the table is checked
        // anew for each case.
        expectSoundCrossReferences(pdf);
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "dated.pdf";
        writeFile(path, pdf);
        EXPECT_TRUE(std::regex_search(pdfInfo(path), std::regex("\nPages: +1\n")));
    }
}
