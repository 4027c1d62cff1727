/*
 * Checks the two-way link that SetScrollBar makes between a viewer and a scroll bar. The viewer
 * pushes its range, height and position to the bar, and the bar reports its own moves back through
 * the OnChange event, which the link takes over. Page puts both on a panel with paint counters, so
 * the tests can show that a move on one side reaches the other with a single repaint and no echo.
 * The last tests destroy either side first and go on using the other.
 */
#include "ControlHost.h"
#include "Fonts.h"
#include "SBarImgs.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"

#include <QApplication>

namespace {

using Strings = std::vector<std::string>;

// The about page: a 393 x 336 viewer beside the 15 x 340 bar with its arrow pictures.
struct Page {
    QWidget* panel = new QWidget;
    ControlHost host{*panel, {500, 400}};
    TKyViewer* viewer = new TKyViewer(panel);
    TKyScrollBar* bar = new TKyScrollBar(panel);
    PaintCounter viewerPaints{*viewer};
    PaintCounter barPaints{*bar};
    TImageList images = createSBarImgs();

    Page()
    {
        panel->resize(450, 380);
        viewer->setFont(Fonts::pixelFont("Arial", 13));
        viewer->setGeometry(0, 0, 393, 336);
        bar->setGeometry(400, 0, 15, 340);
        bar->SetImages(&images);
        viewer->show();
        bar->show();
        QApplication::processEvents();
    }
    // Deleting null does nothing, so a test that has already deleted the viewer must set the
    // pointer to null first.
    ~Page() { delete viewer; }
    void resetCounts()
    {
        // Paints still waiting in the event queue would otherwise be counted after the reset.
        QApplication::processEvents();
        viewerPaints.count = 0;
        barPaints.count = 0;
    }
};

// Blank lines of 15 pixels each.
Strings blankLines(int n) { return Strings(std::size_t(n), ""); }

} // namespace

TEST(TKyViewerLink, LinkingPushesTheViewersFiguresAndTakesTheBarsOnChange)
{
    Page p;
    p.viewer->SetLines(blankLines(100));
    ASSERT_EQ(p.viewer->DataLen(), 1500 - 336);
    p.viewer->SetValue(40);
    int othersCalls = 0;
    p.bar->SetOnChange([&](QObject*) { ++othersCalls; });
    p.viewer->SetScrollBar(p.bar);
    EXPECT_EQ(p.viewer->ScrollBar(), p.bar);
    EXPECT_EQ(p.bar->DataLen(), 1164);
    EXPECT_EQ(p.bar->ViewH(), 336);
    EXPECT_EQ(p.bar->Value(), 40);
    EXPECT_EQ(othersCalls, 1) << "the old handler saw the value pushed before the link took the event";
    p.bar->LineDown();
    EXPECT_EQ(othersCalls, 1);
    EXPECT_EQ(p.viewer->Value(), 73);
    // Linking the same bar twice must do no harm. Unlinking clears the event and does not bring
    // back the handler that was set before the link, and the bar then keeps its 73 whatever the
    // viewer does.
    p.viewer->SetScrollBar(p.bar);
    p.viewer->SetScrollBar(nullptr);
    EXPECT_FALSE(p.bar->OnChange());
    p.viewer->SetValue(0);
    EXPECT_EQ(p.bar->Value(), 73);
}

TEST(TKyViewerLink, EachFollowsTheOtherOnceWithoutEcho)
{
    Page p;
    p.viewer->SetScrollBar(p.bar);
    p.viewer->SetLines(blankLines(100));
    p.resetCounts();

    p.bar->PageDown();
    EXPECT_EQ(p.bar->Value(), 302);
    EXPECT_EQ(p.viewer->Value(), 302);
    // The count is read without processing events in between, so the repaint has to happen inside
    // PageDown.
    EXPECT_EQ(p.viewerPaints.count, 1);
    EXPECT_EQ(p.barPaints.count, 1);

    p.viewer->SetValue(5000);
    EXPECT_EQ(p.viewer->Value(), 1164);
    EXPECT_EQ(p.bar->Value(), 1164);
    EXPECT_EQ(p.viewerPaints.count, 2);
    EXPECT_EQ(p.barPaints.count, 2);

    // While the viewer follows the bar it writes nothing back, even where it clamps differently.
    p.bar->SetDataLen(3000);
    p.bar->SetValue(2500);
    EXPECT_EQ(p.viewer->Value(), 1164);
    EXPECT_EQ(p.bar->Value(), 2500);
}

TEST(TKyViewerLink, LayoutUpdatesTheBar)
{
    struct Case {
        int lines, dataLen;
        bool enabled;
    };
    // At 15 pixels a line in a view of 336, 100 lines leave 1500 - 336 = 1164 and 23 leave 345 -
    // 336 = 9. Ten lines fit, so the bar has nothing to scroll and is disabled.
    for (const Case c : {Case{100, 1164, true}, Case{10, 0, false}, Case{23, 9, true}}) {
        SCOPED_TRACE(c.lines);
        Page p;
        p.viewer->SetScrollBar(p.bar);
        // 200 lines leave a range of 2664, so 700 is a real position that the next text must set
        // back to 0.
        p.viewer->SetLines(blankLines(200));
        p.bar->SetValue(700);
        p.viewer->SetLines(blankLines(c.lines));
        EXPECT_EQ(p.bar->DataLen(), c.dataLen);
        EXPECT_EQ(p.bar->isEnabled(), c.enabled);
        EXPECT_EQ(p.bar->Value(), 0);
        EXPECT_EQ(p.viewer->Value(), 0);
    }
}

TEST(TKyViewerLink, ResizePushesTheHeightButDoesNotWrapAgain)
{
    Page p;
    p.viewer->SetScrollBar(p.bar);
    p.viewer->SetLines({"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp qqq rrr sss ttt", ""});
    const std::size_t lines = p.viewer->Lines().size();
    p.viewer->resize(100, 200);
    EXPECT_EQ(p.bar->ViewH(), 200);
    EXPECT_EQ(p.viewer->Lines().size(), lines);
    EXPECT_EQ(p.viewer->DataLen(), 0);
}

// When the window closes, the bar may go before the viewer.
TEST(TKyViewerLink, AViewerOutlivesItsBar)
{
    Page p;
    p.viewer->SetScrollBar(p.bar);
    p.viewer->SetLines(blankLines(100));
    delete p.bar;
    EXPECT_EQ(p.viewer->ScrollBar(), nullptr);
    p.viewer->SetValue(100);
    p.viewer->SetLines(blankLines(50));
    p.viewer->resize(300, 300);
    // Fifty lines still leave a range of 414 at the time they are laid out, so the old 100 was
    // reset by the new text and not clamped.
    EXPECT_EQ(p.viewer->Value(), 0);
}

TEST(TKyViewerLink, ADestroyedViewerLeavesNoHandler)
{
    Page p;
    p.viewer->SetScrollBar(p.bar);
    delete p.viewer;
    p.viewer = nullptr;
    EXPECT_FALSE(p.bar->OnChange());
    // The bar needs a range before LineDown can move it; a handler left behind would then call
    // into the destroyed viewer.
    p.bar->SetDataLen(100);
    p.bar->LineDown();
}
