/*
 * Checks the arrow pictures and the scroll bar that draws them: its arithmetic, its painting, and
 * its answers to pointer and timer. Many tests build a HostedBar, drive it through its setters or
 * through the host's pointer calls, and then compare the recorded changes, the paint count, the
 * item rectangles or pixels of picture(). Expected numbers come from one standard setup, so a
 * change to that setup shifts rows and values throughout. Tests that set a starting value clear
 * the record first, so that it holds just what the tested action caused.
 */
#include "TKyScrollBar.h"
#include "ControlHost.h"
#include "Pixels.h"
#include "SBarImgs.h"
#include "TImageList.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimerEvent>

namespace {

using Rows = std::vector<std::string>;

// Built at the first call and then shared. SetImages takes a pointer, and the static gives the
// bars one list that outlives them.
const TImageList& images()
{
    static const TImageList list = createSBarImgs();
    return list;
}

// The system's bar: 15 x 340, 11-pixel arrows, a view of 336 pixels over 2000.
struct HostedBar {
    TKyScrollBar* bar = new TKyScrollBar;
    // Members are built in this order, so the bar exists before the host and the paint counter
    // refer to it. On destruction changes goes before host, which is why the destructor takes the
    // handler off first: a report during the host's release would write to a vector that is gone.
    ControlHost host{*bar, {400, 700}};
    PaintCounter paints{*bar};
    std::vector<int> changes;
    // Paint count at the moment of the last report; -1 means that nothing was reported. A value of
    // 1 after a single SetValue shows that the paint came before the report.
    int paintsAtChange = -1;

    explicit HostedBar(int height = 340, const TImageList* list = &images())
    {
        bar->resize(15, height);
        bar->SetBackColor(11579568);
        bar->SetImages(list);
        bar->SetViewH(336);
        bar->SetDataLen(1664);
        bar->SetOnChange([this](QObject* sender) {
            EXPECT_EQ(sender, bar);
            changes.push_back(bar->Value());
            paintsAtChange = paints.count;
        });
        // Lets the paints caused by showing and setting up happen now, then drops them from the
        // count, so tests start from zero.
        QApplication::processEvents();
        paints.count = 0;
    }
    // The host releases what the test left pressed, and the bar may then still report.
    ~HostedBar() { bar->SetOnChange(nullptr); }
    // Delivers a timer event straight to the bar, so a test takes a repeat step without waiting
    // out the real interval.
    void tick()
    {
        QTimerEvent event(1);
        QApplication::sendEvent(bar, &event);
    }
};

// Characters for the picture tests. The entry 't' is the thumb at rest, '.' the enabled track and
// 'd' the disabled one; '-' is the default back colour.
const std::map<TColor, char> legend = {
    {clSilver, '-'},
    {11579568, '.'},
    {clNavy, 'N'},
    {rgbColor(215, 215, 215), 'L'},
    {rgbColor(199, 199, 199), 'H'},
    {rgbColor(182, 182, 182), 'D'},
    {clBlue, 'U'},
    {11534336, 't'},
    {clGray, 'B'},
    {13684944, 'd'},
};

Rows art(const QImage& image) { return asciiPicture(image, 0, 0, image.width(), image.height(), legend); }

} // namespace

// Pictures 0 to 3 are the up arrow at rest, hot, pressed and disabled; 4 to 7 are the same turned
// over top to bottom. Row y of picture 4 is therefore row 10 - y of picture 0: the tip at (7, 0)
// is found at (7, 10).
TEST(SBarImgs, EightMaskedPicturesTheDownArrowsUpsideDown)
{
    const TImageList& list = images();
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Width(), 15);
    EXPECT_EQ(list.Height(), 11);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list.picture(k).size(), QSize(15, 11));
        EXPECT_EQ(list.picture(k + 4), list.picture(k).mirrored(false, true));
    }
    struct Case {
        int index, x, y;
        bool opaque;
        TColor colour;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},
        {0, 7, 0, true, clNavy},
        {0, 7, 3, true, rgbColor(215, 215, 215)},
        {0, 5, 9, true, rgbColor(199, 199, 199)},
        {0, 9, 10, true, rgbColor(182, 182, 182)},
        {0, 14, 6, false, 0},
        {1, 7, 0, true, clBlue},
        {1, 7, 8, true, rgbColor(244, 244, 244)},
        {1, 7, 9, true, rgbColor(215, 215, 215)},
        {2, 7, 3, true, clGray},
        {2, 0, 9, true, clNavy},
        {3, 7, 1, true, rgbColor(215, 215, 215)},
        {3, 4, 10, true, rgbColor(215, 215, 215)},
        {3, 3, 10, true, clGray},
        {3, 1, 5, false, 0},
        {4, 7, 10, true, clNavy},
        {4, 0, 0, true, clNavy},
        {4, 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const QRgb pixel = list.picture(c.index).pixel(c.x, c.y);
        EXPECT_EQ(qAlpha(pixel), c.opaque ? 255 : 0);
        // A transparent pixel is checked by its alpha alone; the colour 0 in those cases is not
        // compared.
        if (c.opaque) {
            EXPECT_EQ(fromQRgb(pixel), c.colour);
        }
    }
}

TEST(TKyScrollBar, ConstructorDefaults)
{
    TKyScrollBar b;
    EXPECT_EQ(b.BackColor(), clSilver);
    EXPECT_EQ(b.Images(), nullptr);
    EXPECT_EQ(b.ViewH(), 100);
    EXPECT_EQ(b.DataLen(), 100);
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(b.Step(), 10);
    EXPECT_TRUE(b.isEnabled());
    // Without an image list an arrow is 8 rows high, so the up arrow ends at row 7.
    EXPECT_EQ(b.UpItem().Bottom, 7);
}

TEST(TKyScrollBar, LineAndPageSteps)
{
    struct Case {
        int step, viewH, line, page;
    };
    const Case cases[] = {
        {10, 336, 33, 302}, {10, 15, 1, 14}, {10, 25, 2, 22},
        {10, 5, 1, 4},      {10, 1, 1, 1},   {100, 336, 336, 302},
        {1, 336, 3, 302},   {50, 0, 1, 1},   {100, INT32_MAX, INT32_MAX, 1932735282},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + "% of " + std::to_string(c.viewH));
        TKyScrollBar b;
        b.SetStep(c.step);
        b.SetViewH(c.viewH);
        EXPECT_EQ(b.lineStep(), c.line);
        EXPECT_EQ(b.pageStep(), c.page);
    }
}

TEST(TKyScrollBar, StepIsClampedWithoutRepaint)
{
    HostedBar h;
    const std::pair<int, int> cases[] = {{0, 1}, {250, 100}, {-3, 1}, {55, 55}, {100, 100}, {1, 1}};
    for (const auto& [given, stored] : cases) {
        h.bar->SetStep(given);
        EXPECT_EQ(h.bar->Step(), stored) << given;
    }
    EXPECT_EQ(h.paints.count, 0);
}

// The thumb takes the view's share of the track, rounded to the nearest row: 318 * 336 / 2000 =
// 53.4 gives 53. It is raised to at least 8 rows and then held to the track less 8. The upper
// limit wins on a short track: 14 * 100 / 200 = 7 is raised to 8 and cut to 14 - 8 = 6.
TEST(TKyScrollBar, ThumbLength)
{
    struct Case {
        const char* name;
        int height;
        bool images;
        int viewH, dataLen;
        int trackTop, trackLen, thumbLen;
    };
    const Case cases[] = {
        {"the system's bar", 340, true, 336, 1664, 11, 318, 53},
        {"short thumb raised to 8", 340, true, 10, 100000, 11, 318, 8},
        {"everything visible leaves 8 rows of track", 340, true, 336, 0, 11, 318, 310},
        {"track shorter than 16", 30, false, 100, 100, 8, 14, 6},
        {"no image list", 340, false, 336, 1664, 8, 324, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedBar h(c.height, c.images ? &images() : nullptr);
        h.bar->SetViewH(c.viewH);
        h.bar->SetDataLen(c.dataLen);
        EXPECT_EQ(h.bar->TrackTop(), c.trackTop);
        EXPECT_EQ(h.bar->TrackLen(), c.trackLen);
        EXPECT_EQ(h.bar->ThumbLen(), c.thumbLen);
        EXPECT_EQ(h.bar->ThumbItem().Top, c.trackTop);
        EXPECT_EQ(h.bar->ThumbItem().Bottom, c.trackTop + c.thumbLen - 1);
        EXPECT_EQ(h.bar->UpItem().Bottom, c.trackTop - 1);
        // Both arrows have the same height, so the down arrow starts as far from the bottom as the
        // track does from the top.
        EXPECT_EQ(h.bar->DownItem().Top, c.height - c.trackTop);
        EXPECT_EQ(h.bar->isEnabled(), c.dataLen > 0);
    }
}

// A view that knows only part of its length yet draws the bar exactly once the part reaches this.
TEST(TKyScrollBar, TheSettledDataLenIsTheLeastLengthOfTheShortestThumb)
{
    struct Case {
        const char* name;
        int height;
        bool images;
        int viewH;
        std::int32_t settled;
    };
    const Case cases[] = {
        {"the system's bar", 340, true, 336, 12235},
        {"no image list", 340, false, 336, 12472},
        {"a track too short for any thumb but one", 30, false, 100, 0},
        {"a view of no height", 340, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedBar h(c.height, c.images ? &images() : nullptr);
        h.bar->SetViewH(c.viewH);
        EXPECT_EQ(h.bar->settledDataLen(), c.settled);
        // The largest possible length gives the shortest thumb this bar can have, which the
        // settled length must already reach.
        h.bar->SetDataLen(INT32_MAX);
        const int shortest = h.bar->ThumbLen();
        h.bar->SetDataLen(c.settled);
        EXPECT_EQ(h.bar->ThumbLen(), shortest);
        if (c.settled > 0) {
            h.bar->SetDataLen(c.settled - 1);
            EXPECT_GT(h.bar->ThumbLen(), shortest);
        }
    }
}

TEST(TKyScrollBar, ValueIsClampedAndReportedAfterThePaint)
{
    struct Case {
        int given, value, thumbTop;
    };
    const Case cases[] = {{-5, 0, 11}, {832, 832, 143}, {1664, 1664, 275}, {1665, 1664, 275}, {1, 1, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        HostedBar h;
        // Starts from a value that no case asks for, so that each case is a real change, also the
        // one clamped to 0.
        h.bar->SetValue(7);
        h.changes.clear();
        h.paints.count = 0;
        h.bar->SetValue(c.given);
        EXPECT_EQ(h.bar->Value(), c.value);
        EXPECT_EQ(h.changes, std::vector<int>{c.value});
        EXPECT_EQ(h.paintsAtChange, 1);
        EXPECT_EQ(h.bar->ThumbItem().Top, c.thumbTop);
        // Bottom is the thumb's last row, so 53 rows end at Top + 52. At the full value of 1664
        // the thumb covers rows 275 to 327 and leaves row 328, the track's last, free.
        EXPECT_EQ(h.bar->ThumbItem().Bottom, c.thumbTop + 52);
        // The clamp comes before the comparison: a second 1665 becomes 1664 again, equals the
        // current value, and causes neither a paint nor a report.
        h.bar->SetValue(c.given);
        EXPECT_EQ(h.changes.size(), 1u) << "the current value changes nothing";
        EXPECT_EQ(h.paints.count, 1);
    }
}

TEST(TKyScrollBar, LineAndPageOperations)
{
    HostedBar h;
    h.bar->LineDown();
    h.bar->PageDown();
    h.bar->LineUp();
    h.bar->PageUp();
    h.bar->PageUp();
    h.bar->SetValue(1660);
    h.bar->LineDown();
    h.bar->LineDown();
    // Eight calls give six reports. The second PageUp finds the bar at 0 already, and the last
    // LineDown finds it at 1664, where the one before it was stopped instead of reaching 1693.
    EXPECT_EQ(h.changes, (std::vector<int>{33, 335, 302, 0, 1660, 1664}));
}

// The line step here is a tenth of the integer range, so value plus step does not fit 32 bits and
// has to stop at the maximum instead of wrapping round to a negative value. View plus length does
// not fit either, yet the thumb must come out as half the track, 159 of 318 rows.
TEST(TKyScrollBar, StepsStopAtTheEndsOfTheIntegerRange)
{
    HostedBar h;
    h.bar->SetDataLen(INT32_MAX);
    h.bar->SetViewH(INT32_MAX);
    h.bar->SetValue(INT32_MAX - 5);
    h.bar->LineDown();
    EXPECT_EQ(h.bar->Value(), INT32_MAX);
    h.bar->PageDown();
    EXPECT_EQ(h.bar->Value(), INT32_MAX);
    EXPECT_EQ(h.bar->ThumbLen(), 159);
    h.bar->SetViewH(-INT32_MAX);
    h.bar->SetDataLen(-1);
    EXPECT_GE(h.bar->ThumbLen(), 8 - 318);
}

// Lowering DataLen pulls the value down with it, here from 1000 to 500, without calling the
// handler. An owner that lowers the length has to read Value() itself.
TEST(TKyScrollBar, LoweringDataLenBelowValueIsNotReported)
{
    HostedBar h;
    h.bar->SetValue(1000);
    h.changes.clear();
    h.paints.count = 0;
    h.bar->SetDataLen(500);
    EXPECT_EQ(h.bar->Value(), 500);
    EXPECT_TRUE(h.changes.empty());
    EXPECT_EQ(h.paints.count, 1);
    EXPECT_EQ(h.bar->ThumbItem().Top, 11) << "the thumb waits at the top for the next change";
    h.bar->SetDataLen(500);
    h.bar->SetViewH(336);
    EXPECT_EQ(h.paints.count, 1) << "unchanged values do nothing";
    h.bar->SetValue(499);
    EXPECT_GT(h.bar->ThumbItem().Top, 11);
}

// A 15 x 40 bar with a thumb of 9 rows: arrows, the track's columns and the thumb. The back
// colour ('-') shows through the arrows' transparent pixels.
TEST(TKyScrollBar, LooksPixelByPixel)
{
    const Rows upNormal = {
        "-------N-------", "------NNN------", "-----NNNNN-----", "----NNNLNNN----",
        "---NNNLLLNNN---", "--NNNLLLLLNNN--", "-NNNLLLLLLLNNN-", "NNNLLLLLLLLLNNN",
        "NNLLLLLLLLLLLNN", "NNNNNHHHHHNNNNN", "NNNNNDDDDDNNNNN",
    };
    const Rows upDisabled = {
        "-------B-------", "------BLB------", "-----BLLLB-----", "----BLLLLLB----",
        "---BLLLLLLLB---", "--BLLLLLLLLLB--", "-BLLLLLLLLLLLB-", "BLLLLLLLLLLLLLB",
        "BLLLLLLLLLLLLLB", "BLLLLLLLLLLLLLB", "BBBBLLLLLLLBBBB",
    };
    // The down arrow is the up arrow with its rows in reverse order, so just the up arrow is
    // written out.
    const auto flipped = [](Rows rows) { return Rows(rows.rbegin(), rows.rend()); };
    const auto rows = [](const std::string& row, int n) { return Rows(std::size_t(n), row); };
    const auto join = [](std::initializer_list<Rows> parts) {
        Rows all;
        for (const Rows& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The heights add up to 40: 11 rows of arrow, 9 of thumb, 9 of bare track and 11 of arrow. The
    // defaults of 100 for view and length give the thumb half of the 18 track rows. A disabled bar
    // shows all 18 rows plain, with no thumb.
    const Rows enabled = join({upNormal, rows("---NN.ttt.NN---", 9), rows("---NN.....NN---", 9), flipped(upNormal)});
    const Rows disabled = join({upDisabled, rows("---BdddddddB---", 18), flipped(upDisabled)});

    TKyScrollBar bar;
    bar.resize(15, 40);
    bar.SetImages(&images());
    EXPECT_EQ(bar.ThumbLen(), 9);
    EXPECT_EQ(art(bar.picture()), enabled);
    bar.SetDataLen(0);
    EXPECT_EQ(art(bar.picture()), disabled);
}

// Rows of the system's bar: up arrow 0-10, track 11-328 with the thumb from 11, down arrow 329-339.
TEST(TKyScrollBar, ArrowPressStepsAtOnceThenRepeatsWhileThePointerStaysOnIt)
{
    HostedBar h;
    h.bar->SetValue(100);
    h.changes.clear();
    h.host.move(7, 335);
    h.host.press(7, 335);
    EXPECT_EQ(h.changes, std::vector<int>{133});
    ASSERT_TRUE(h.bar->repeatTimerActive());
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(h.bar);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].interval, 200);
    h.tick();
    h.tick();
    EXPECT_EQ(h.changes, (std::vector<int>{133, 166, 199}));
    h.host.move(7, 320);
    EXPECT_FALSE(h.bar->DownItem().Hot);
    h.tick();
    // The bar is 15 pixels wide, so column 15 is the first one outside it and column 14 the last
    // one on it.
    h.host.move(15, 335);
    h.tick();
    EXPECT_EQ(h.changes.size(), 3u) << "the repeat pauses off the arrow";
    h.host.move(14, 335);
    h.tick();
    EXPECT_EQ(h.changes.back(), 232);
    h.host.release(14, 335);
    EXPECT_FALSE(h.bar->repeatTimerActive());
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(h.bar).isEmpty());
    EXPECT_FALSE(h.bar->DownItem().Pressed);
}

TEST(TKyScrollBar, HoldingTheUpArrowRunsToZeroOnTheEventLoopsTimer)
{
    HostedBar h;
    h.bar->SetValue(70);
    h.changes.clear();
    h.host.move(7, 5);
    h.host.press(7, 5);
    EXPECT_EQ(h.changes, std::vector<int>{37});
    // Runs the event loop, so the bar's own timer makes the steps here: 37, then 4, then 0, where
    // 4 - 33 is clamped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.bar->Value() == 0; }, 5000));
    EXPECT_EQ(h.changes, (std::vector<int>{37, 4, 0}));
    h.host.release(7, 5);
}

// Hot and Pressed are separate flags. An arrow that is held loses its hot look when the pointer
// leaves it, and a press that began on the bare track keeps the other zones cold until it is
// released. Row 200 lies below the thumb, and a press there does not move the thumb: row 20 still
// shows its colour.
TEST(TKyScrollBar, ZonesShowHotAndPressed)
{
    struct Case {
        const char* name;
        std::function<void(ControlHost&)> act;
        bool upHot, thumbHot, thumbPressed;
        QPoint probe;
        TColor colour;
    };
    const TColor hotFill = rgbColor(244, 244, 244);
    const TColor pressedFill = clGray;
    const Case cases[] = {
        {"hover on the up arrow", [](ControlHost& h) { h.move(7, 5); }, true, false, false, {7, 8}, hotFill},
        {"pressed up arrow",
         [](ControlHost& h) {
             h.move(7, 5);
             h.press(7, 5);
         },
         true,
         false,
         false,
         {7, 8},
         pressedFill},
        {"pressed up arrow that the pointer left",
         [](ControlHost& h) {
             h.move(7, 5);
             h.press(7, 5);
             h.move(7, 30);
         },
         false,
         false,
         false,
         {7, 8},
         rgbColor(215, 215, 215)},
        {"hover on the thumb", [](ControlHost& h) { h.move(7, 20); }, false, true, false, {7, 20}, clBlue},
        {"pressed thumb",
         [](ControlHost& h) {
             h.move(7, 20);
             h.press(7, 20);
         },
         false,
         true,
         true,
         {7, 20},
         clNavy},
        {"pointer leaves the bar",
         [](ControlHost& h) {
             h.move(7, 20);
             h.move(30, 20);
         },
         false,
         false,
         false,
         {7, 20},
         11534336},
        {"held elsewhere, the thumb stays cold",
         [](ControlHost& h) {
             h.move(7, 200);
             h.press(7, 200);
             h.move(7, 20);
         },
         false,
         false,
         false,
         {7, 20},
         11534336},
        {"held elsewhere, the arrow stays cold",
         [](ControlHost& h) {
             h.move(7, 200);
             h.press(7, 200);
             h.move(7, 5);
         },
         false,
         false,
         false,
         {7, 8},
         rgbColor(215, 215, 215)},
        {"right press",
         [](ControlHost& h) {
             h.move(7, 5);
             h.press(7, 5, Qt::RightButton);
         },
         true,
         false,
         false,
         {7, 8},
         hotFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedBar h;
        c.act(h.host);
        EXPECT_EQ(h.bar->UpItem().Hot, c.upHot);
        EXPECT_EQ(h.bar->ThumbItem().Hot, c.thumbHot);
        EXPECT_EQ(h.bar->ThumbItem().Pressed, c.thumbPressed);
        EXPECT_EQ(pixelAt(h.bar->picture(), c.probe.x(), c.probe.y()), c.colour);
    }
}

TEST(TKyScrollBar, RightAndMiddlePressesChangeNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        HostedBar h;
        h.host.move(7, 335);
        h.paints.count = 0;
        h.host.press(7, 335, button);
        h.host.release(7, 335, button);
        h.host.move(7, 20);
        // Counting starts again once the thumb is hot, so the single paint expected below is the
        // one for the pointer leaving rows 11 to 63.
        h.paints.count = 0;
        h.host.press(7, 20, button);
        h.host.move(7, 100);
        EXPECT_TRUE(h.changes.empty());
        EXPECT_FALSE(h.bar->repeatTimerActive());
        EXPECT_FALSE(h.bar->ThumbItem().Pressed);
        EXPECT_EQ(h.paints.count, 1) << "only the thumb's hot state went";
    }
}

// A drag turns the rows moved since the press into a value, cutting off the fraction: 100 * 1664 /
// 265 = 627.9 gives 627. The thumb is then placed from that value and not from the pointer, so it
// may lag a row behind: 100 rows down puts it at 11 + 99.
TEST(TKyScrollBar, DraggingTheThumbClampsAndShowsTheValuesPlace)
{
    struct Case {
        int x, y, value, thumbTop;
    };
    // Grabbed 5 rows below the thumb's top; the thumb's room is 318 - 53 = 265 rows. Off the
    // bar the column does not matter.
    const Case cases[] = {
        {7, 16 + 100, 627, 11 + 99}, {7, 16 - 50, 0, 11}, {7, 16 + 265, 1664, 275},
        {7, 16 + 500, 1664, 275},    {7, 16 + 1, 6, 11},  {200, 16 + 200, 1255, 11 + 199},
        {-9, 16 + 300, 1664, 275},
    };
    HostedBar h;
    h.host.move(7, 16);
    h.host.press(7, 16);
    int paints = h.paints.count;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        h.host.move(c.x, c.y);
        EXPECT_EQ(h.bar->Value(), c.value);
        EXPECT_EQ(h.bar->ThumbItem().Top, c.thumbTop);
        if (c.x == 7 && c.y >= 0 && c.y < 340) {
            EXPECT_LE(h.paints.count - paints, 1) << "one paint per move on the bar";
        }
        paints = h.paints.count;
    }
    h.host.release(-9, 16 + 300);
    EXPECT_FALSE(h.bar->ThumbItem().Pressed);
    // Seven moves give six reports, because the move to 16 + 500 asks for 1664 when the bar is
    // already there.
    EXPECT_EQ(h.changes, (std::vector<int>{627, 0, 1664, 6, 1255, 1664}));
}

// After a change of DataLen the thumb waits at the top of the track; a drag move that asks for
// the value the bar already has still moves it there.
TEST(TKyScrollBar, DragMovesAThumbLeftAtTheTopToItsValue)
{
    HostedBar h;
    h.bar->SetValue(1000);
    h.bar->SetDataLen(1000);
    ASSERT_EQ(h.bar->ThumbLen(), 80);
    ASSERT_EQ(h.bar->ThumbItem().Top, 11);
    h.host.move(7, 16);
    h.host.press(7, 16);
    h.changes.clear();
    const int paints = h.paints.count;
    // The thumb of 80 rows leaves 318 - 80 = 238 rows of room, so a move of 238 rows asks for the
    // full 1000, which the bar already has. The thumb goes to row 248 with one paint and no
    // report.
    h.host.move(7, 16 + 238);
    EXPECT_EQ(h.bar->Value(), 1000);
    EXPECT_TRUE(h.changes.empty());
    EXPECT_EQ(h.bar->ThumbItem().Top, 248);
    EXPECT_EQ(h.paints.count - paints, 1);
}

TEST(TKyScrollBar, WithoutImagesTheArrowsAreEightRowsThatStepButAreNotDrawn)
{
    HostedBar h(340, nullptr);
    h.bar->SetBackColor(clSilver);
    // The right and bottom bounds are exclusive: these are rows 0 to 7, and below rows 332 to 339.
    EXPECT_TRUE(allPixels(h.bar->picture(), 0, 0, 15, 8, clSilver));
    EXPECT_TRUE(allPixels(h.bar->picture(), 0, 332, 15, 340, clSilver));
    EXPECT_EQ(pixelAt(h.bar->picture(), 3, 8), clNavy);
    h.host.move(7, 333);
    h.host.press(7, 333);
    h.host.release(7, 333);
    h.host.move(7, 7);
    h.host.press(7, 7);
    h.host.release(7, 7);
    EXPECT_EQ(h.changes, (std::vector<int>{33, 0}));
}

// A DataLen of 0 disables the bar, so neither the arrow nor the thumb area reacts to a click.
TEST(TKyScrollBar, ADisabledBarTakesNoClicks)
{
    HostedBar h;
    h.bar->SetDataLen(0);
    EXPECT_FALSE(h.bar->isEnabled());
    h.host.click(7, 335);
    h.host.click(7, 20);
    EXPECT_TRUE(h.changes.empty());
    EXPECT_FALSE(h.bar->repeatTimerActive());
}

// Placing the arrows again clears their pressed flags, so it must also end the repeat they
// started: their release would no longer stop it.
TEST(TKyScrollBar, PlacingTheArrowsAgainEndsTheirRepeat)
{
    HostedBar h;
    h.host.move(7, 335);
    h.host.press(7, 335);
    ASSERT_TRUE(h.bar->repeatTimerActive());
    // Even the same list places the arrows again, and that ends the repeat while the button is
    // still down.
    h.bar->SetImages(&images());
    EXPECT_FALSE(h.bar->repeatTimerActive());
    h.host.release(7, 335);
    h.host.move(7, 334);
    EXPECT_TRUE(h.bar->DownItem().Hot);
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(h.bar).isEmpty());
    EXPECT_EQ(h.changes, std::vector<int>{33});
}

// At a height of 200 the track has 200 - 22 = 178 rows, and 178 * 336 / 2000 = 29.9 gives a thumb
// of 30. The value stays at 800, but the thumb goes back to the top of the track.
TEST(TKyScrollBar, ResizePlacesTheArrowsAndSizesTheThumb)
{
    HostedBar h;
    h.bar->SetValue(800);
    h.bar->resize(15, 200);
    EXPECT_EQ(h.bar->DownItem().Top, 189);
    EXPECT_EQ(h.bar->TrackLen(), 178);
    EXPECT_EQ(h.bar->ThumbLen(), 30);
    EXPECT_EQ(h.bar->ThumbItem().Top, 11);
    EXPECT_EQ(h.bar->Value(), 800);
}

// A bar lower than its two arrows has rows where both arrows lie; the pointer there is on the
// up arrow alone, and a press steps once.
TEST(TKyScrollBar, WhereTheArrowsOverlapThePointerIsOnTheUpArrow)
{
    // At a height of 15 the up arrow covers rows 0 to 10 and the down arrow rows 4 to 14, so row 6
    // lies in both.
    HostedBar h(15);
    h.bar->SetValue(100);
    h.changes.clear();
    h.host.move(7, 6);
    EXPECT_TRUE(h.bar->UpItem().Hot);
    EXPECT_FALSE(h.bar->DownItem().Hot);
    h.host.press(7, 6);
    EXPECT_EQ(h.changes, std::vector<int>{67});
    EXPECT_TRUE(h.bar->UpItem().Pressed);
    EXPECT_FALSE(h.bar->DownItem().Pressed);
    // Row 3 is above the overlap, so its colour shows the up arrow's state whatever is drawn over
    // the shared rows.
    EXPECT_EQ(pixelAt(h.bar->picture(), 7, 3), clGray) << "the up arrow drawn pressed";
    h.host.release(7, 6);
    EXPECT_FALSE(h.bar->repeatTimerActive());
}

// Compares each look with a bar left at rest: the rows of an arrow may differ only in the looks
// that concern that arrow. Moving or dragging the thumb must leave both arrows as they were. Each
// picture is also saved under its name.
TEST(TKyScrollBar, AllLooksAsPictures)
{
    struct Look {
        const char* name;
        std::function<void(HostedBar&)> act;
    };
    const Look looks[] = {
        {"normal", [](HostedBar&) {}},
        {"middle", [](HostedBar& h) { h.bar->SetValue(832); }},
        {"up-hot", [](HostedBar& h) { h.host.move(7, 5); }},
        {"down-pressed",
         [](HostedBar& h) {
             h.host.move(7, 335);
             h.host.press(7, 335);
         }},
        {"thumb-hot", [](HostedBar& h) { h.host.move(7, 20); }},
        {"thumb-dragged",
         [](HostedBar& h) {
             h.host.move(7, 20);
             h.host.press(7, 20);
             h.host.move(7, 120);
         }},
        {"disabled", [](HostedBar& h) { h.bar->SetDataLen(0); }},
    };
    const HostedBar plain;
    const QImage normal = plain.bar->picture();
    const auto rows = [](const QImage& image, int top, int bottom) { return image.copy(0, top, 15, bottom - top); };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        HostedBar h;
        look.act(h);
        const QImage picture = h.bar->picture();
        const std::string name = look.name;
        const int up = h.bar->UpItem().Bottom + 1;
        const int down = h.bar->DownItem().Top;
        if (name == "disabled") {
            // With a DataLen of 0 the thumb's rectangle still covers 310 rows, row 170 among them,
            // so the track colour there shows that the thumb is not drawn.
            EXPECT_EQ(pixelAt(picture, 7, 170), TColor(13684944)) << "a plain track";
        } else {
            const TColor thumb = name == "thumb-dragged" ? clNavy : name == "thumb-hot" ? clBlue : TColor(11534336);
            EXPECT_EQ(pixelAt(picture, 7, h.bar->ThumbItem().Top + 1), thumb);
        }
        EXPECT_EQ(rows(picture, 0, up) != rows(normal, 0, up), name == "up-hot" || name == "disabled")
            << "the up arrow";
        EXPECT_EQ(rows(picture, down, 340) != rows(normal, down, 340), name == "down-pressed" || name == "disabled")
            << "the down arrow";
        saveLook(picture, "scroll-bar-" + name);
    }
}
