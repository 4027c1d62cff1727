/*
 * Checks how marked-up text becomes positioned lines, without showing the viewer on screen. Text
 * goes in through SetLines or LoadFromFile, and the tests read the result back from Lines, DataLen
 * and Source. Expected sizes come from widthOf and heightOf, which measure with the fonts that
 * viewerFont makes from the shared face. Font and width must be set before the text, because
 * wrapping happens when the text is given. Tests that use bare picture names load a file first,
 * since its folder is where those names are looked up.
 */
#include "Canvas.h"
#include "Fonts.h"
#include "MarkupLayout.h"
#include "PlatformError.h"
#include "TKyViewer.h"
#include "TempDataFolder.h"
#include "ThrowMsg.h"

#include <QImage>

namespace {

using Strings = std::vector<std::string>;

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int n = 0; n < times; ++n)
        all += text;
    return all;
}

const QFont face = Fonts::pixelFont("Arial", 13);

// The font passes through viewerFont, as it does for the viewer's lines, so the result can be
// compared with a line's Width. One pixel of canvas is enough for measuring.
int widthOf(const std::string& text, int points = 10, bool bold = false)
{
    Canvas canvas(1, 1);
    canvas.setFont(viewerFont(face, points, bold));
    return canvas.textWidth(text);
}

// The height of "A" stands for any text in that font: expectStacked expects it of blank lines too.
int heightOf(int points = 10, bool bold = false)
{
    Canvas canvas(1, 1);
    canvas.setFont(viewerFont(face, points, bold));
    return canvas.textHeight("A");
}

struct Line {
    std::string text;
    TLineAlign align = TLineAlign::Left;
    int x = 0;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '"' << line.text << "\" align " << int(line.align) << " x " << line.x;
}

std::vector<Line> linesOf(const TKyViewer& viewer)
{
    std::vector<Line> lines;
    for (const auto& line : viewer.Lines())
        lines.push_back({std::string(line->Text), line->Align, line->X});
    return lines;
}

// Lines are stacked without gaps, and a text line is as high as its font.
void expectStacked(const TKyViewer& viewer)
{
    int y = 0;
    for (const auto& line : viewer.Lines()) {
        EXPECT_EQ(line->Y, y) << line->Text;
        // A picture line takes its height from the picture, so the font check is left out, but the
        // line still moves y on.
        if (!line->Bitmap) {
            EXPECT_EQ(line->Height, heightOf(line->FontSize, line->Bold)) << line->Text;
        }
        y += line->Height;
    }
}

// Face and size are set before a test can give a text, since SetLines wraps to the width it finds
// at that moment.
struct Viewer {
    TKyViewer viewer;
    explicit Viewer(int width, int height = 100)
    {
        viewer.setFont(face);
        viewer.resize(width, height);
    }
};

constexpr auto L = TLineAlign::Left;
constexpr auto M = TLineAlign::Center;
constexpr auto J = TLineAlign::Justify;

} // namespace

// Splits at the first space and drops the whole run of spaces behind the word: "one   two three"
// gives "one" and "two three". A leading space yields an empty word, so "  two" gives "" and
// "two". A tab is no separator and stays inside its word.
TEST(TKyViewerLayout, SplitFirstWord)
{
    struct Case {
        std::string text, word, rest;
    };
    const Case cases[] = {
        {"one", "one", ""},      {"one two", "one", "two"}, {"one   two three", "one", "two three"},
        {"  two", "", "two"},    {"one   ", "one", ""},     {"", "", ""},
        {"a\tb c", "a\tb", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [word, rest] = SplitFirstWord(c.text);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(TKyViewerLayout, LinesOfTheMarkup)
{
    // Two cases stand on either side of this sum: at this width "aaa bbb" fits on one line, and
    // one pixel less sends bbb to the next.
    const int two = widthOf("aaa") + widthOf(" ") + widthOf("bbb");
    struct Case {
        const char* name;
        int width;
        Strings text;
        std::vector<Line> expected;
    };
    // An empty string ends the paragraph and adds a blank line, and #A does the same; the other
    // commands here end it without one. So {"aaa", "bbb", ""} yields "aaa bbb" and a blank line,
    // while "aaa bbb" with nothing after it yields no line. Unknown commands such as #Q end a
    // paragraph too. A number after $ is hexadecimal: #X=$10 indents by 16.
    const Case cases[] = {
        {"empty text", 200, {}, {}},
        {"a paragraph needs its ending", 200, {"aaa bbb"}, {}},
        {"two text lines form one paragraph", 200, {"aaa", "bbb", ""}, {{"aaa bbb"}, {""}}},
        {"two empty strings, two blank lines", 200, {"", ""}, {{""}, {""}}},
        {"A is an empty string", 200, {"aaa", "#A", "#A"}, {{"aaa"}, {""}, {""}}},
        {"runs of spaces are one separator", 200, {"aaa   bbb  ", ""}, {{"aaa bbb"}, {""}}},
        {"spaces at the start are dropped", 200, {"   aaa", ""}, {{"aaa"}, {""}}},
        {"a continued paragraph keeps one more space", 200, {"aaa", "  bbb", ""}, {{"aaa  bbb"}, {""}}},
        {"a word that exactly fills the line fits", two, {"aaa bbb ccc", ""}, {{"aaa bbb"}, {"ccc"}, {""}}},
        {"one pixel less and it wraps", two - 1, {"aaa bbb ccc", ""}, {{"aaa"}, {"bbb ccc"}, {""}}},
        {"justified paragraph, last line left",
         two,
         {"#W", "aaa bbb aaa bbb aaa", "#L"},
         {{"aaa bbb", J}, {"aaa bbb", J}, {"aaa", L}}},
        {"justified blank line", 200, {"#W", ""}, {{"", J}}},
        {"centred lines", two, {"#M", "aaa bbb ccc", ""}, {{"aaa bbb", M}, {"ccc", M}, {"", M}}},
        {"every command ends the paragraph",
         200,
         {"aaa", "#", "bbb", "#Q", "ccc", "#l", "ddd", "#A"},
         {{"aaa"}, {"bbb"}, {"ccc"}, {"ddd"}, {""}}},
        {"indent",
         200,
         {"#X=12", "aaa", "#X=-3", "bbb", "#X=$10", "ccc", ""},
         {{"aaa", L, 12}, {"bbb", L, -3}, {"ccc", L, 16}, {"", L, 16}}},
        {"a word wider than the line stands alone",
         widthOf("aaa"),
         {"aaaaaaaaaaaa bb aaaaaaaaaaaa", ""},
         {{"aaaaaaaaaaaa"}, {"bb"}, {"aaaaaaaaaaaa"}, {""}}},
        {"an indent beyond the width sets every word alone",
         100,
         {"#X=100", "aa  bb", "  cc", ""},
         {{"aa", L, 100}, {"bb", L, 100}, {"cc", L, 100}, {"", L, 100}}},
        {"an indent of the widest integer",
         100,
         {"#X=-2147483648", "aa bb", ""},
         {{"aa bb", L, INT32_MIN}, {"", L, INT32_MIN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v(c.width);
        v.viewer.SetLines(c.text);
        EXPECT_EQ(linesOf(v.viewer), c.expected);
        expectStacked(v.viewer);
        EXPECT_EQ(v.viewer.Source(), c.text);
    }
}

// Settings carry on from paragraph to paragraph until a command changes them: after #S=12 and
// #C=255 the rest of the text keeps size 12 and colour 255. A bare #B leaves bold off here, and
// the lower-case #b and #i leave it on.
TEST(TKyViewerLayout, FontSizeBoldAndColourOfTheLines)
{
    Viewer v(400);
    v.viewer.SetLines({"plain", "#B+", "bold", "#S=12", "#C=255", "big", "#B-", "unbold", "#B", "also", "", "#B+", "#b",
                       "still", "#i", ""});
    struct Expected {
        std::string text;
        int size;
        bool bold;
        TColor colour;
    };
    const Expected expected[] = {{"plain", 10, false, 0},    {"bold", 10, true, 0},    {"big", 12, true, 255},
                                 {"unbold", 12, false, 255}, {"also", 12, false, 255}, {"", 12, false, 255},
                                 {"still", 12, true, 255},   {"", 12, true, 255}};
    ASSERT_EQ(v.viewer.Lines().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        const TTextLine& line = *v.viewer.Lines()[i];
        EXPECT_EQ(line.Text, expected[i].text);
        EXPECT_EQ(line.FontSize, expected[i].size);
        EXPECT_EQ(line.Bold, expected[i].bold);
        EXPECT_EQ(line.FontColor, expected[i].colour);
        EXPECT_EQ(line.Width, widthOf(std::string(line.Text), line.FontSize, line.Bold));
    }
    expectStacked(v.viewer);
    // Both sizes agree with 96 dots to the inch: 12 * 96 / 72 is 16 pixels, and 10 * 96 / 72 is
    // 13.3, cut to 13.
    EXPECT_EQ(viewerFont(face, 12, false).pixelSize(), 16);
    EXPECT_EQ(viewerFont(face, 10, true).pixelSize(), 13);
    QFont styled = face;
    styled.setItalic(true);
    styled.setUnderline(true);
    styled.setStrikeOut(true);
    const QFont plain = viewerFont(styled, 10, false);
    EXPECT_FALSE(plain.italic() || plain.underline() || plain.strikeOut() || plain.bold());
    EXPECT_EQ(plain.family(), face.family());
    EXPECT_GT(heightOf(12), heightOf(10));

    v.viewer.SetLines({"again", ""});
    EXPECT_EQ(v.viewer.Lines()[0]->FontSize, 10) << "every text starts afresh";
    EXPECT_FALSE(v.viewer.Lines()[0]->Bold);
    EXPECT_EQ(v.viewer.Lines()[0]->FontColor, 0u);
}

// The scroll range is the text height less the view height, but not below zero. With lines of 15
// pixels, ten of them in a view of 100 leave 150 - 100 = 50, and three leave 0 since their 45
// pixels fit.
TEST(TKyViewerLayout, DataLenIsTheTextBelowTheView)
{
    const int h = heightOf();
    struct Case {
        int lines, viewHeight, dataLen;
    };
    for (const Case c : {Case{10, 100, 10 * h - 100}, Case{3, 100, 0}, Case{0, 100, 0}, Case{10, 10 * h, 0}}) {
        SCOPED_TRACE(c.lines);
        Viewer v(200, c.viewHeight);
        v.viewer.SetLines(Strings(std::size_t(c.lines), ""));
        EXPECT_EQ(v.viewer.DataLen(), c.dataLen);
        EXPECT_EQ(v.viewer.Value(), 0);
    }
}

// The room the words leave over is shared evenly among the gaps, so the last of several words ends
// at the right edge. Five words of 76 in 449 have gaps of (449 - 380) / 4 = 17.25, and the sums
// 17.25, 34.5, 51.75 and 69 become 17, 34, 52 and 69. The crowded line has a gap of 10 - 16 = -6,
// so its second word starts at 8 - 6 = 2 and overlaps the first.
TEST(TKyViewerLayout, JustifiedOffsets)
{
    struct Case {
        const char* name;
        // 64 bits, because an indent of -2147483648 in a view 100 wide leaves 2147483748 pixels,
        // more than a 32-bit integer holds.
        std::int64_t room;
        std::vector<int> widths;
        std::vector<std::int64_t> expected;
    };
    // In the last case the gap is (12 - 11) / 10 = 0.1. Five such gaps in single precision round
    // up to 1, so the sixth word stands at 5 + 1 = 6; an exact 0.5 would go to the even 0 and put
    // it at 5.
    const Case cases[] = {
        {"gap 17.25, 34.5 goes to the even 34", 449, {76, 76, 76, 76, 76}, {0, 76 + 17, 152 + 34, 228 + 52, 304 + 69}},
        {"two words", 100, {10, 20}, {0, 80}},
        {"one word", 100, {10}, {0}},
        {"crowded line", 10, {8, 8}, {0, 2}},
        {"the gap in single precision: 5 x 0.1f is just above 0.5",
         12,
         std::vector<int>(11, 1),
         {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(justifiedOffsets(c.room, c.widths), c.expected);
    }
}

// The number must be the whole argument: a trailing space, a stray letter, an empty argument and a
// missing "=" raise alike. 2147483648 is one more than a signed 32-bit integer can hold.
TEST(TKyViewerLayout, BadIntegerArgumentsRaiseAndKeepTheLinesBefore)
{
    struct Case {
        std::string command, message;
    };
    const Case cases[] = {
        {"#S=12 ", "'12 ' is not a valid integer value"},
        {"#S=", "'' is not a valid integer value"},
        {"#C", "'' is not a valid integer value"},
        {"#X=1x", "'1x' is not a valid integer value"},
        {"#C=2147483648", "'2147483648' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Eight blank lines of 15 pixels in a view of 20 leave a range of 100, so 30 is a valid
        // position and a reset to 0 would show.
        Viewer v(200, 20);
        v.viewer.SetLines(Strings(8, ""));
        v.viewer.SetValue(30);
        ASSERT_EQ(v.viewer.Value(), 30);
        const int dataLen = v.viewer.DataLen();
        // The lines made before the bad command replace the old ones, but the range and the
        // position still belong to the earlier text.
        EXPECT_THROW_MSG(v.viewer.SetLines({"aaa", "", "bbb", c.command, "ccc", ""}), EConvertError, c.message);
        EXPECT_EQ(linesOf(v.viewer), (std::vector<Line>{{"aaa"}, {""}, {"bbb"}}))
            << "the command ended bbb's paragraph first";
        EXPECT_EQ(v.viewer.DataLen(), dataLen);
        EXPECT_EQ(v.viewer.Value(), 30);
    }
}

class TKyViewerPictures : public ::testing::Test {
protected:
    TempDataFolder folder;
    std::filesystem::path dataPath(const std::string& name) { return folder.dataDir() / name; }
    void writePicture(const std::string& name, int width, int height, Qt::GlobalColor colour)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(dataPath(name).string()), "BMP"));
    }
};

TEST_F(TKyViewerPictures, PicturesBesideTheLoadedFile)
{
    writePicture("logo.bmp", 30, 12, Qt::red);
    folder.write("help.txt", "#X=4\r\n#M\r\n#I=logo.bmp\r\ntext\r\n\r\n");
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    EXPECT_EQ(v.viewer.FileName(), dataPath("help.txt"));
    ASSERT_EQ(v.viewer.Lines().size(), 3u);
    const TTextLine& picture = *v.viewer.Lines()[0];
    ASSERT_TRUE(picture.Bitmap);
    EXPECT_EQ(picture.Bitmap->size(), QSize(30, 12));
    EXPECT_EQ(picture.Width, 30);
    EXPECT_EQ(picture.Height, 12);
    EXPECT_EQ(picture.X, 4);
    EXPECT_EQ(picture.Align, M);
    EXPECT_EQ(picture.Text, "");
    EXPECT_EQ(v.viewer.Lines()[1]->Y, 12);

    // A text given later still finds its pictures beside the file loaded last, also when the
    // name starts with a separator.
    for (const char* name : {"logo.bmp", "\\logo.bmp", "/logo.bmp"}) {
        SCOPED_TRACE(name);
        v.viewer.SetLines({std::string("#I=") + name});
        ASSERT_EQ(v.viewer.Lines().size(), 1u);
        EXPECT_EQ(v.viewer.Lines()[0]->Width, 30);
    }
}

TEST_F(TKyViewerPictures, BeforeAnyFileThePathIsUsedAsItStands)
{
    writePicture("logo.bmp", 5, 6, Qt::blue);
    Viewer v(200);
    v.viewer.SetLines({"#I=" + dataPath("logo.bmp").string()});
    ASSERT_EQ(v.viewer.Lines().size(), 1u);
    EXPECT_EQ(v.viewer.Lines()[0]->Height, 6);
}

// A file that can't be opened raises EFOpenError, and one whose content is no bitmap raises
// EInvalidGraphic. The messages carry the full path, not the bare name from the markup.
TEST_F(TKyViewerPictures, MissingOrInvalidPicturesRaise)
{
    folder.write("bad.bmp", "BM not really a bitmap");
    folder.write("help.txt", "aaa\r\n\r\n");
    std::filesystem::create_directory(dataPath("folder.bmp"));
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    const std::string missing = dataPath("missing.bmp").string();
    EXPECT_THROW_MSG(v.viewer.SetLines({"bbb", "#I=missing.bmp", "ccc", ""}), EFOpenError,
                     "Не удалось открыть рисунок «" + missing + "»: нет такого файла или папки");
    EXPECT_EQ(linesOf(v.viewer), (std::vector<Line>{{"bbb"}}));
    EXPECT_THROW_MSG(v.viewer.SetLines({"#I=bad.bmp"}), EInvalidGraphic,
                     "Не удалось открыть рисунок «" + dataPath("bad.bmp").string() + "»: это не рисунок BMP");
    EXPECT_THROW(v.viewer.SetLines({"#I=folder.bmp"}), EFOpenError);
    EXPECT_THROW(v.viewer.SetLines({"#I="}), EFOpenError);
}

// CR LF counts as one line end, and a lone CR or LF as one each. The end after the last line adds
// no empty string, so "aaa\n" is the single string "aaa", whose paragraph stays open and gives no
// line. The Windows-1251 and the UTF-8 case expect the same bytes. The long text is 400,000 times
// three bytes of #L commands, which make no lines of their own.
TEST_F(TKyViewerPictures, LoadFromFileSplitsLinesLikeAStringList)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Line> expected;
    };
    const Case cases[] = {
        {"CR LF, lone CR and lone LF", "aaa\r\n\rbbb\n\nccc\r\r", {{"aaa"}, {""}, {"bbb"}, {""}, {"ccc"}, {""}}},
        {"a last line end adds no line", "aaa\n", {}},
        {"no line end at all", "aaa", {}},
        {"an empty file", "", {}},
        {"Windows-1251 bytes stay as they are", "\xc4\xe0 \xed\xe5\xf2\r\n\r\n", {{"\xc4\xe0 \xed\xe5\xf2"}, {""}}},
        {"UTF-8 becomes Windows-1251", "\xEF\xBB\xBF\xD0\x94\xD0\xB0 \xD0\xBD\xD0\xB5\xD1\x82\r\n\r\n", {{"\xc4\xe0 \xed\xe5\xf2"}, {""}}},
        {"a text of more than a megabyte", repeated("#L\n", 400'000) + "last words\n\n", {{"last words"}, {""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("text.txt", c.bytes);
        Viewer v(200);
        v.viewer.LoadFromFile(dataPath("text.txt"));
        EXPECT_EQ(linesOf(v.viewer), c.expected);
    }
}

// The source is the file's lines after LoadFromFile, and the list itself after SetLines.
TEST_F(TKyViewerPictures, TheSourceIsTheLastTextGiven)
{
    // The last LF closes the empty fourth string. The source keeps the double space that the
    // layout counts as one separator.
    folder.write("text.txt", "#B+\r\nword\rtwo  words\n\n");
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("text.txt"));
    EXPECT_EQ(v.viewer.Source(), (std::vector<std::string>{"#B+", "word", "two  words", ""}));
    v.viewer.SetLines({"one", ""});
    EXPECT_EQ(v.viewer.Source(), (std::vector<std::string>{"one", ""}));
    v.viewer.LoadFromFile(dataPath("text.txt"));
    EXPECT_EQ(v.viewer.Source().size(), 4u);
}

TEST_F(TKyViewerPictures, LoadingAMissingFileKeepsTheText)
{
    folder.write("help.txt", "aaa\r\n\r\n");
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    v.viewer.LoadFromFile(dataPath("missing.txt"));
    v.viewer.LoadFromFile(folder.dataDir());
    EXPECT_EQ(linesOf(v.viewer), (std::vector<Line>{{"aaa"}, {""}}));
    EXPECT_EQ(v.viewer.FileName(), dataPath("help.txt"));
}

// Each picture file is decoded once per layout, and its lines share the pixels.
TEST_F(TKyViewerPictures, ManyReferencesToOnePictureShareOneDecoding)
{
    writePicture("logo.bmp", 40, 30, Qt::red);
    writePicture("other.bmp", 4, 3, Qt::blue);
    // An empty file is loaded just to tell the viewer which folder the picture names belong to.
    folder.write("help.txt", "");
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    Strings text(2000, "#I=logo.bmp");
    text.push_back("#I=other.bmp");
    v.viewer.SetLines(text);
    ASSERT_EQ(v.viewer.Lines().size(), 2001u);
    // Copies of a QImage share their pixels until one is written to, so equal addresses prove one
    // decoding. constBits is needed, as bits on a non-const image would detach a copy of its own.
    const uchar* pixels = v.viewer.Lines()[0]->Bitmap->constBits();
    for (std::size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(v.viewer.Lines()[i]->Bitmap->constBits(), pixels) << i;
    }
    EXPECT_EQ(v.viewer.Lines()[2000]->Bitmap->size(), QSize(4, 3));
    EXPECT_EQ(v.viewer.Lines()[1999]->Y, 1999 * 30);
}

// Only regular files of up to 64 MB are read: a device such as /dev/zero or a huge file is
// refused at once instead of exhausting memory; a link to a picture is followed.
TEST_F(TKyViewerPictures, OnlyRegularFilesOfASaneSizeAreRead)
{
    writePicture("logo.bmp", 5, 6, Qt::blue);
    std::filesystem::create_symlink(dataPath("logo.bmp"), dataPath("link.bmp"));
    folder.write("huge.bmp", "BM");
    // Extends the two bytes to 67,108,865, one more than the limit. The message expected below
    // names the size and not the format, so the size is tested before the content.
    std::filesystem::resize_file(dataPath("huge.bmp"), (64u << 20) + 1);
    folder.write("help.txt", "");
    Viewer v(200);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    // The name is appended to the folder as text, hence the two separators in a row in the
    // expected path; the / operator of std::filesystem would drop the folder before a name that
    // starts with a separator. The .. steps lead up to the root, where further ones have no
    // effect.
    EXPECT_THROW_MSG(v.viewer.SetLines({"#I=/../../../../../../../dev/zero"}), EFOpenError,
                     "Не удалось открыть рисунок «" + dataPath("").string() +
                         "/../../../../../../../dev/zero»: это не обычный файл");
    EXPECT_THROW_MSG(v.viewer.SetLines({"#I=huge.bmp"}), EFOpenError,
                     "Не удалось открыть рисунок «" + dataPath("huge.bmp").string() + "»: файл слишком велик");
    v.viewer.SetLines({"#I=link.bmp"});
    ASSERT_EQ(v.viewer.Lines().size(), 1u);
    EXPECT_EQ(v.viewer.Lines()[0]->Height, 6);
}

// Line positions are 32-bit: a text taller than that is cut after its last whole line that
// ends within the range, and the end of it can be scrolled to and shown.
TEST_F(TKyViewerPictures, ATextTallerThanLinePositionsCanHoldIsCut)
{
    writePicture("tall.bmp", 2, 30000, Qt::red);
    folder.write("help.txt", "");
    Viewer v(200, 100);
    v.viewer.LoadFromFile(dataPath("help.txt"));
    // 72000 pictures of 30000 rows come to 2,160,000,000, beyond the 2,147,483,647 that a 32-bit
    // position can hold.
    Strings text(72000, "#I=tall.bmp");
    text.push_back("after");
    text.push_back("");
    v.viewer.SetLines(text);
    // The division gives 71582 whole lines, ending at 2,147,460,000. The two text lines after the
    // pictures would fit into the 23,647 rows left, yet they are dropped too, because nothing
    // follows the cut.
    const std::size_t fit = INT32_MAX / 30000;
    ASSERT_EQ(v.viewer.Lines().size(), fit);
    const TTextLine& last = *v.viewer.Lines().back();
    EXPECT_EQ(last.Y, std::int64_t(fit - 1) * 30000);
    // Added in 64 bits, as a 32-bit sum past the limit could wrap round and pass the check.
    EXPECT_LE(std::int64_t(last.Y) + last.Height, INT32_MAX);
    EXPECT_EQ(v.viewer.DataLen(), std::int32_t(fit * 30000 - 100));
    v.viewer.SetValue(v.viewer.DataLen());
    const QImage picture = v.viewer.picture();
    EXPECT_EQ(picture.pixel(0, 99), QColor(Qt::red).rgb());
}
