/*
 * Checks that a viewer which lays out only the beginning of a long file, and leaves the rest
 * waiting, behaves like one given the whole text at once. Each test writes a text to a temporary
 * folder, loads it into a Page and looks at whether the rest waits or has been finished by the
 * event loop, by input or by a direct call. Where a reference is needed, a second Page gets the
 * same lines through SetLines and the lines, lengths and sometimes pictures are compared. A mere
 * request for the contents can finish a waiting layout, so laidOut() is read before such requests.
 */
#include "ControlHost.h"
#include "Fonts.h"
#include "PlatformError.h"
#include "SBarImgs.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "TempDataFolder.h"
#include "TextLines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <functional>
#include <random>

namespace {

using Strings = std::vector<std::string>;

// The about page: a 393 x 336 viewer beside the 15 x 340 bar with its arrow pictures, linked.
struct Page {
    QWidget* panel = new QWidget;
    ControlHost host{*panel, {500, 400}};
    TKyViewer* viewer = new TKyViewer(panel);
    TKyScrollBar* bar = new TKyScrollBar(panel);
    TImageList images = createSBarImgs();

    Page()
    {
        panel->resize(450, 380);
        viewer->setFont(Fonts::pixelFont("Arial", 13));
        viewer->setGeometry(0, 0, 393, 336);
        bar->setGeometry(400, 0, 15, 340);
        bar->SetImages(&images);
        viewer->SetScrollBar(bar);
        viewer->show();
        bar->show();
        // Handles the events pending from the two show() calls, so that a test starts with a page
        // already on the screen.
        QApplication::processEvents();
    }
    // The body of a destructor runs before the members are destroyed, so the viewer goes while the
    // images and the host still exist.
    ~Page() { delete viewer; }
};

enum class Shape { Paragraphs, OneParagraph };

// Mark-up like a long manual's: headings, justified paragraphs of words that do not repeat,
// indented items, and the given lines somewhere far past the first screen. Or all its words in one
// paragraph, which holds no promise of its height before it is laid out.
std::string longText(const Strings& far = {}, Shape shape = Shape::Paragraphs)
{
    // The seed is fixed and the generator's sequence is set by the standard, so every run builds
    // the same text and a failure can be repeated.
    std::mt19937 random(1251);
    const auto word = [&] {
        std::string w;
        // random() % 9 is 0 to 8, which makes words of 2 to 10 letters.
        for (int n = 2 + int(random() % 9); n > 0; --n)
            w += char('a' + random() % 26);
        return w;
    };
    Strings lines;
    const bool paragraphs = shape == Shape::Paragraphs;
    for (int paragraph = 0; paragraph < 700; ++paragraph) {
        if (paragraph % 10 == 0 && paragraphs)
            for (const char* line : {"#M", "#S=12", "#B+", "Heading", "#S=10", "#B-", "#W"})
                lines.emplace_back(line);
        // 600 is a multiple of 10, so among paragraphs the given lines stand right after a
        // heading's mark-up. They are far enough down that a viewer laying out only its beginning
        // has not reached them.
        if (paragraph == 600)
            lines.insert(lines.end(), far.begin(), far.end());
        if (paragraphs)
            lines.emplace_back(paragraph % 7 == 3 ? "#X=16" : "#X=0");
        std::string text;
        // 10 to 29 words. The count runs down, so with 20 words the commas follow the third (w =
        // 18) and the twelfth (w = 9).
        for (int w = 10 + int(random() % 20); w > 0; --w)
            text += word() + (w % 9 == 0 ? ", " : " ");
        lines.push_back(text);
        // The empty line ends the paragraph. Without it the texts run on into one, which only the
        // empty line after the loop ends. Mark-up draws no random numbers, so both shapes hold the
        // same words.
        if (paragraphs)
            lines.emplace_back("");
    }
    lines.emplace_back("");
    std::string all;
    for (const std::string& line : lines)
        all += line + "\r\n";
    return all;
}

Strings linesOfText(const std::string& text)
{
    // The views point into text, so the result is built of strings that own their characters.
    const std::vector<std::string_view> views = splitLines(text);
    return {views.begin(), views.end()};
}

struct Line {
    std::string text;
    int x, y, width, height;
    // Tells only that a line has a picture. Two viewers can then be compared without regard to
    // their bitmap objects.
    bool picture;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(const TKyViewer& viewer)
{
    // Values are copied out, so a list taken here does not change when the viewer gets another
    // text.
    std::vector<Line> lines;
    for (const auto& line : viewer.Lines())
        lines.push_back({std::string(line->Text), line->X, line->Y, line->Width, line->Height, bool(line->Bitmap)});
    return lines;
}

void savePicture(const TempDataFolder& data, const char* name)
{
    QImage picture(30, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(picture.save(QString::fromStdString((data.dataDir() / name).string()), "BMP"));
}

// The viewer before its rest is laid out shows what a viewer of the whole text shows, and after it
// holds the same lines.
void showsItsFirstScreenAsTheWholeTextDoes(const std::string& text)
{
    // Declared before the pages and so destroyed after them: the folder is there as long as a
    // viewer might need it.
    TempDataFolder data;
    data.write("help.txt", text);
    Page later;
    Page whole;
    later.viewer->LoadFromFile(data.dataDir() / "help.txt");
    // The comparison means something only while the rest still waits. A text laid out at once
    // would make the two viewers equal without testing anything.
    ASSERT_FALSE(later.viewer->laidOut()) << "the file is long enough to wait";
    whole.viewer->SetLines(linesOfText(text));
    EXPECT_EQ(later.viewer->picture(), whole.viewer->picture());
    EXPECT_EQ(later.bar->picture(), whole.bar->picture());
    EXPECT_EQ(later.bar->isEnabled(), whole.bar->isEnabled());

    // Finishes the rest at once, without the event loop. The lines and lengths are compared only
    // from here on, and the pictures once more, since finishing must not move what is already
    // shown.
    later.viewer->ensureLaidOut();
    EXPECT_TRUE(later.viewer->laidOut());
    EXPECT_EQ(linesOf(*later.viewer), linesOf(*whole.viewer));
    EXPECT_EQ(later.viewer->DataLen(), whole.viewer->DataLen());
    EXPECT_EQ(later.bar->DataLen(), whole.bar->DataLen());
    EXPECT_EQ(later.viewer->picture(), whole.viewer->picture());
    EXPECT_EQ(later.bar->picture(), whole.bar->picture());
}

} // namespace

TEST(TKyViewerRest, ALongFileShowsItsFirstScreenAndBarAsTheWholeTextDoes)
{
    for (const Shape shape : {Shape::Paragraphs, Shape::OneParagraph}) {
        // The trace shows 0 for Paragraphs and 1 for OneParagraph.
        SCOPED_TRACE(int(shape));
        showsItsFirstScreenAsTheWholeTextDoes(longText({}, shape));
    }
}

// 300 empty lines are 4,500 pixels, short enough for a thumb longer than the shortest: its length
// needs the whole text.
TEST(TKyViewerRest, ATextTooShortToSettleTheThumbIsLaidOutWhole)
{
    TempDataFolder data;
    std::string text;
    for (int n = 0; n < 300; ++n)
        text += "\r\n";
    data.write("help.txt", text);
    Page p;
    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    EXPECT_TRUE(p.viewer->laidOut());
    // 300 lines of 15 pixels, less the viewer's height of 336, leave 4164 pixels to scroll.
    EXPECT_EQ(p.bar->DataLen(), 4500 - 336);
}

TEST(TKyViewerRest, TheRestFollowsTheFirstPaintFromTheEventLoop)
{
    TempDataFolder data;
    data.write("help.txt", longText());
    Page p;
    // Hidden before the load, so that the events handled next find a waiting text in a viewer that
    // is not seen.
    p.viewer->hide();
    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    QApplication::processEvents();
    EXPECT_FALSE(p.viewer->laidOut()) << "a viewer nobody sees lays out nothing more";
    p.viewer->show();
    QElapsedTimer clock;
    clock.start();
    // One turn of the loop need not be enough, so events are handled until the layout is done. The
    // limit of 20 seconds turns a layout that never ends into a failure instead of a hang.
    while (!p.viewer->laidOut() && clock.elapsed() < 20000)
        QApplication::processEvents();
    EXPECT_TRUE(p.viewer->laidOut());
}

// Each of these could need the whole text at once (End, a drag of the thumb, the wheel at the
// bottom), so each waits for the rest, wherever it is aimed.
TEST(TKyViewerRest, AKeyAClickOrAWheelTurnFinishesTheRestFirst)
{
    TempDataFolder data;
    data.write("help.txt", longText());
    struct Case {
        const char* name;
        std::function<void(Page&)> act;
    };
    const Case cases[] = {
        {"key", [](Page& p) { QTest::keyClick(p.host.handle(), Qt::Key_End); }},
        {"press on the bar", [](Page& p) { p.host.press(407, 200); }},
        {"double click elsewhere", [](Page& p) { QTest::mouseDClick(p.host.handle(), Qt::LeftButton, {}, {5, 5}); }},
        {"wheel",
         [](Page& p) {
             // An angle of -120 is one notch of a common wheel, turned towards the user. sendEvent
             // delivers it directly, before returning.
             QWheelEvent wheel({100, 100}, p.viewer->mapToGlobal(QPointF(100, 100)), {}, {0, -120}, Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(p.viewer, &wheel);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.viewer->LoadFromFile(data.dataDir() / "help.txt");
        ASSERT_FALSE(p.viewer->laidOut());
        c.act(p);
        EXPECT_TRUE(p.viewer->laidOut());
        // Pairs with the press on the bar. The other cases pass here too, after their check is
        // made.
        p.host.release(407, 200);
    }
    // Input while the viewer is hidden (another page shows) goes on without waiting for the rest.
    Page p;
    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    // Hidden only after the load, so the text is already waiting when the key arrives.
    p.viewer->hide();
    QTest::keyClick(p.host.handle(), Qt::Key_Y);
    EXPECT_FALSE(p.viewer->laidOut());
}

TEST(TKyViewerRest, AnErrorAnywhereInTheFileIsRaisedAtItsLoadLikeAWholeLayoutRaisesIt)
{
    struct Case {
        const char* name;
        Strings far;
        bool fails;
    };
    const Case cases[] = {
        {"size", {"#S=ten"}, true},
        {"colour", {"#C=1x"}, true},
        {"indent", {"#X="}, true},
        {"missing picture", {"#I=none.bmp"}, true},
        {"a picture that is there", {"#I=tall.bmp", "#S=12"}, false},
        {"a sign inside a line is text", {"a #S=ten"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        savePicture(data, "tall.bmp");
        const std::string text = longText(c.far);
        data.write("help.txt", text);
        // Both viewers start from this short text, so that after a failed load there is a common
        // earlier state to compare.
        data.write("before.txt", "one\r\n\r\n");
        Page later;
        Page whole;
        // The reference reads its pictures from the same folder.
        later.viewer->LoadFromFile(data.dataDir() / "before.txt");
        whole.viewer->LoadFromFile(data.dataDir() / "before.txt");
        // "none" stands for no error, so the two outcomes can be compared as strings. Another type
        // of exception is not caught and fails the test.
        std::string laterError = "none";
        std::string wholeError = "none";
        try {
            later.viewer->LoadFromFile(data.dataDir() / "help.txt");
        } catch (const PlatformError& error) {
            laterError = error.what();
        }
        try {
            whole.viewer->SetLines(linesOfText(text));
        } catch (const PlatformError& error) {
            wholeError = error.what();
        }
        EXPECT_EQ(laterError, wholeError);
        // Equal strings alone would also pass if neither viewer failed, so the expected outcome is
        // checked as well.
        EXPECT_EQ(laterError != "none", c.fails);
        // A failed load leaves nothing waiting, while a good one leaves the rest to wait. This
        // must come before linesOf, which has to give the complete lines even of a waiting text.
        EXPECT_EQ(later.viewer->laidOut(), c.fails);
        EXPECT_EQ(linesOf(*later.viewer), linesOf(*whole.viewer));
        EXPECT_EQ(later.viewer->DataLen(), whole.viewer->DataLen());
        EXPECT_EQ(later.bar->DataLen(), whole.bar->DataLen());
    }
}

TEST(TKyViewerRest, ANewTextWhileTheRestWaitsReplacesIt)
{
    TempDataFolder data;
    data.write("help.txt", longText());
    data.write("short.txt", "one\r\n\r\ntwo\r\n\r\n");
    Page p;
    Page reference;
    // The same four lines that short.txt splits into; its last line break adds no fifth.
    reference.viewer->SetLines({"one", "", "two", ""});

    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    ASSERT_FALSE(p.viewer->laidOut());
    p.viewer->LoadFromFile(data.dataDir() / "short.txt");
    EXPECT_TRUE(p.viewer->laidOut());
    EXPECT_EQ(linesOf(*p.viewer), linesOf(*reference.viewer));

    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    ASSERT_FALSE(p.viewer->laidOut());
    // The same replacement again, this time by lines given directly instead of a file.
    p.viewer->SetLines({"one", "", "two", ""});
    EXPECT_TRUE(p.viewer->laidOut());
    EXPECT_EQ(linesOf(*p.viewer), linesOf(*reference.viewer));
    EXPECT_EQ(p.bar->DataLen(), reference.bar->DataLen());

    // A viewer may go while its rest waits.
    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    // The page is destroyed at the end of the test with its layout unfinished, which is the case
    // under test.
    EXPECT_FALSE(p.viewer->laidOut());
}

TEST(TKyViewerRest, TheSourceOfAWaitingTextIsTheWholeFile)
{
    TempDataFolder data;
    const std::string text = longText();
    data.write("help.txt", text);
    Page p;
    p.viewer->LoadFromFile(data.dataDir() / "help.txt");
    ASSERT_FALSE(p.viewer->laidOut());
    // Asking for the source of a waiting text returns all its lines, and the next check shows that
    // it finishes the layout too.
    EXPECT_EQ(p.viewer->Source(), linesOfText(text));
    EXPECT_TRUE(p.viewer->laidOut());
}
