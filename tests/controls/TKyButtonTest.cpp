/*
 * Checks how TKyButton looks, when it repaints and when it reports a click. Pictures are read back
 * through picture() and compared as rows of letters, one letter per colour, or as single pixels.
 * HostedButton puts the button in a window, counts clicks and paints, and sets the paint count
 * back to zero once the first events are through. Input comes either from the host's simulated
 * pointer or as events sent straight to the button, which leaves no event loop in between to add
 * paints.
 */
#include "Canvas.h"
#include "ControlHost.h"
#include "Fonts.h"
#include "Pixels.h"
#include "UButtons.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

using Rows = std::vector<std::string>;

// f, h, p and d are the faces of the normal, hover, pressed and disabled looks; n, m and s are the
// shade lines of the first three. N and g are the borders. Looking up a colour that is not listed
// throws, so an unexpected colour fails the test.
const std::map<TColor, char> legend = {
    {clSilver, '.'}, {clNavy, 'N'},   {14671839, 'f'}, {15790320, 'h'}, {8750469, 'p'},
    {6316128, 's'},  {10526880, 'n'}, {12961221, 'm'}, {clGray, 'g'},   {13684944, 'd'},
};

Rows art(const QImage& image) { return asciiPicture(image, 0, 0, image.width(), image.height(), legend); }

// clang-format off
const Rows normal20 = {
    "......NNNNNNNNN.....",
    ".....NNNNNNNNNNN....",
    "....NNfffffffffNN...",
    "...NNfffffffffffNN..",
    "..NNfffffffffffffNN.",
    ".NNfffffffffffffffNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNfffffffffffffffnNN",
    "NNNffffffffffffffnNN",
    "..NNfffffffffffffNN.",
    "...NNfffffffffffNN..",
    "....NNfffffffffNN...",
    ".....NNnnnnnnnNN....",
    "......NNNNNNNNN.....",
    ".......NNNNNNN......",
};
// clang-format on

// clang-format off
const Rows pressed20 = {
    "......NNNNNNNNN.....",
    ".....NNNNNNNNNNN....",
    "....NNpssssssspNN...",
    "...NNpppppppppppNN..",
    "..NNpppppppppppppNN.",
    ".NNpppppppppppppppNN",
    "NNppppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNspppppppppppppppNN",
    "NNNpppppppppppppppNN",
    "..NNpppppppppppppNN.",
    "...NNpppppppppppNN..",
    "....NNpppppppppNN...",
    ".....NNpppppppNN....",
    "......NNNNNNNNN.....",
    ".......NNNNNNN......",
};
// clang-format on

// clang-format off
const Rows disabled20 = {
    "....................",
    "......ggggggggg.....",
    ".....gdddddddddg....",
    "....gdddddddddddg...",
    "...gdddddddddddddg..",
    "..gdddddddddddddddg.",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    ".gdddddddddddddddddg",
    "..gdddddddddddddddg.",
    "...gdddddddddddddg..",
    "....gdddddddddddg...",
    ".....gdddddddddg....",
    "......gdddddddg.....",
    ".......ggggggg......",
};
// clang-format on

// A button in a window, with the pointer outside.
struct HostedButton {
    // The order of these members matters: the host and the paint counter are both built on the
    // button, so it has to come first.
    TKyButton* button = new TKyButton;
    ControlHost host{*button};
    PaintCounter paints{*button};
    int clicks = 0;
    HostedButton()
    {
        button->resize(60, 25);
        button->SetOnClick([this](QObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        // Lets the events left over from showing and resizing run, so that their paints are not
        // counted against a test.
        QApplication::processEvents();
        paints.count = 0;
    }
    // The handler holds this object's address, so it is taken off before the counters it writes to
    // are gone.
    ~HostedButton() { button->SetOnClick(nullptr); }
    // (30, 12) is the middle of the 60 x 25 button, which shows the face as long as there is no
    // caption.
    char look() const { return legend.at(pixelAt(button->picture(), 30, 12)); }
};

void sendMove(QWidget& widget, int x, int y)
{
    // No button is reported as held, so this is a plain hover move, handled before sendEvent
    // returns.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

TEST(TKyButton, LooksPixelByPixel)
{
    struct Case {
        const char* name;
        bool hot, pressed, enabled;
        Rows expected;
    };
    // The hover look has the same shape as the normal one; only the face and the shade line change
    // colour.
    Rows hover20 = normal20;
    for (std::string& row : hover20)
        for (char& c : row)
            c = c == 'f' ? 'h' : c == 'n' ? 'm' : c;
    const Case cases[] = {
        {"normal", false, false, true, normal20},
        {"normal while pressed off the button", false, true, true, normal20},
        {"hover", true, false, true, hover20},
        {"pressed", true, true, true, pressed20},
        {"disabled", false, false, false, disabled20},
        {"disabled whatever the flags say", true, true, false, disabled20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedButton h;
        // At 20 x 20 the point (10, 10) is on the button and (40, 40) is off it. Pressing first
        // and then moving off gives Pressed() without Hot(), which must look normal.
        h.button->resize(20, 20);
        if (c.hot)
            h.host.move(10, 10);
        if (c.pressed)
            h.host.press(10, 10);
        if (!c.hot)
            h.host.move(40, 40);
        // Disabling comes after the mouse steps, so that the last case really has both flags set
        // when the disabled look wins over them.
        h.button->SetEnabled(c.enabled);
        EXPECT_EQ(h.button->Hot(), c.hot);
        EXPECT_EQ(h.button->Pressed(), c.pressed);
        EXPECT_EQ(art(h.button->picture()), c.expected);
        // The larger captioned button is only for the saved picture; nothing is compared after
        // this point. Spaces in the case name become hyphens, as in button-normal.
        h.button->resize(89, 33);
        h.button->SetCaption("Caption");
        std::string name = std::string("button-") + c.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        saveLook(h.button->picture(), name);
    }
}

TEST(TKyButton, MinimumSizeDrawsNothing)
{
    struct Case {
        int w, h;
        bool draws;
    };
    // Both sides must be at least 20; one side short by a pixel is enough for a null picture.
    for (const Case c : {Case{19, 33, false}, Case{60, 19, false}, Case{20, 20, true}, Case{19, 19, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TKyButton b;
        b.resize(c.w, c.h);
        EXPECT_EQ(!b.picture().isNull(), c.draws);
    }
}

// The caption sits at ((W - tw) div 2, (H - th) div 2) on a box of the face colour, beneath the
// shade lines; the expected picture is the captionless button with the text put there by the
// canvas itself and the shade lines drawn again.
TEST(TKyButton, CaptionIsCentredInTheLooksColour)
{
    struct Case {
        const char* name;
        int w, h;
        std::string caption;
        bool hot;
        TColor face, text, shade;
    };
    const Case cases[] = {
        {"normal", 89, 33, "\xc4\xe0 (Y)", false, 14671839, clBlack, 10526880},
        {"hover, odd room", 60, 25, "Ok", true, 15790320, clBlue, 12961221},
        {"wider than the button", 20, 20, "Wide caption", false, 14671839, clBlack, 10526880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedButton h;
        h.button->setFont(Fonts::pixelFont("Arial", 13));
        h.button->resize(c.w, c.h);
        // Hovering has to start before the plain picture is taken, or the expected picture would
        // have the wrong face.
        if (c.hot)
            h.host.move(1, 10);
        const QImage plain = h.button->picture();
        h.button->SetCaption(c.caption);
        Canvas expected(plain);
        expected.setFont(h.button->font());
        expected.setBrushColor(c.face);
        expected.setFontColor(c.text);
        // The division truncates toward zero, which shows only when the text is wider than the
        // button by an odd number: a text 65 wide on 20 gives -45 / 2 = -22, where flooring would
        // give -23. The check further down makes sure that the overhang is odd.
        const int tw = expected.textWidth(c.caption);
        const int th = expected.textHeight(c.caption);
        expected.textOut((c.w - tw) / 2, (c.h - th) / 2, c.caption);
        // The text box may have covered the shade lines, so they go on last. The end point of a
        // line is not drawn: at 20 x 20 the lower line runs from x = 7 to 13, as in normal20.
        expected.setPenColor(c.shade);
        expected.line(7, c.h - 3, c.w - 6, c.h - 3);
        expected.line(c.w - 3, 6, c.w - 3, c.h - 6);
        if (c.w < tw) {
            EXPECT_NE((c.w - tw) % 2, 0) << "an odd overhang tells truncation from flooring";
        }
        EXPECT_EQ(h.button->picture(), expected.image());
    }
}

// Every change that the mouse makes shows at once: the paint happens inside the event.
TEST(TKyButton, MouseStatesAndClicks)
{
    struct Case {
        const char* name;
        std::function<void(ControlHost&)> act;
        bool hot, pressed;
        char look;
        int clicks;
    };
    // The look follows both flags: a press shows as p only while the pointer is on the button, and
    // as f once it has moved off with the button still held.
    const Case cases[] = {
        {"pointer enters", [](ControlHost& h) { h.move(5, 5); }, true, false, 'h', 0},
        {"pointer leaves",
         [](ControlHost& h) {
             h.move(5, 5);
             h.move(70, 5);
         },
         false, false, 'f', 0},
        {"left press",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5);
         },
         true, true, 'p', 0},
        {"click", [](ControlHost& h) { h.click(5, 5); }, true, false, 'h', 1},
        {"press and move off",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5);
             h.move(5, 30);
         },
         false, true, 'f', 0},
        {"press, move off and back",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5);
             h.move(5, 30);
             // (59, 24) is the last pixel inside the 60 x 25 button.
             h.move(59, 24);
         },
         true, true, 'p', 0},
        {"press, release outside",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5);
             h.move(-1, 5);
             h.release(-1, 5);
         },
         false, false, 'f', 0},
        {"right click", [](ControlHost& h) { h.click(5, 5, Qt::RightButton); }, true, false, 'h', 0},
        {"middle press",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5, Qt::MiddleButton);
         },
         true, false, 'h', 0},
        {"double click",
         [](ControlHost& h) {
             h.move(5, 5);
             h.doubleClick(5, 5);
         },
         true, false, 'h', 1},
        {"hidden under the pointer",
         [](ControlHost& h) {
             h.move(5, 5);
             // Hiding must clear the hover state although the pointer has not moved, or the button
             // would come back looking hot.
             h.window().findChild<TKyButton*>()->hide();
         },
         false, false, 'f', 0},
        {"double click's second press",
         [](ControlHost& h) {
             h.click(5, 5);
             // The position is in window coordinates here. The single click counts one and the
             // double click adds one, since its second press does not click: two in all.
             QTest::mouseDClick(h.handle(), Qt::LeftButton, {}, {15, 15});
         },
         true, false, 'h', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedButton h;
        c.act(h.host);
        EXPECT_EQ(h.button->Hot(), c.hot);
        EXPECT_EQ(h.button->Pressed(), c.pressed);
        EXPECT_EQ(h.look(), c.look);
        EXPECT_EQ(h.clicks, c.clicks);
    }
}

// Events go straight to the button here, so no event loop runs between them: a paint that is
// counted was made inside the handler.
TEST(TKyButton, MouseChangesRedrawAtOnceAndMovesOnlySetHot)
{
    HostedButton h;
    TKyButton& b = *h.button;
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(h.paints.count, 1);
    // The button is already hot, so a move within it changes nothing and must not paint.
    sendMove(b, 6, 6);
    EXPECT_EQ(h.paints.count, 1);
    QTest::mousePress(&b, Qt::LeftButton, {}, {6, 6});
    EXPECT_EQ(h.paints.count, 2);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, {6, 6});
    EXPECT_EQ(h.paints.count, 3);
    // The right button has no look of its own, so neither its press nor its release paints.
    QTest::mousePress(&b, Qt::RightButton, {}, {6, 6});
    QTest::mouseRelease(&b, Qt::RightButton, {}, {6, 6});
    EXPECT_EQ(h.paints.count, 3);
    b.ResetState();
    EXPECT_EQ(h.paints.count, 4);
    EXPECT_FALSE(b.Hot());
    // ResetState cleared the hover flag with the pointer still over the button and no new enter
    // event will come, so a plain move has to set it again and repaint.
    sendMove(b, 7, 7);
    EXPECT_TRUE(b.Hot());
    EXPECT_EQ(h.paints.count, 5);
    QApplication::sendEvent(&b, &leave);
    EXPECT_FALSE(b.Hot());
    EXPECT_EQ(h.paints.count, 6);
}

TEST(TKyButton, ColoursShowAtTheNextPaintAndEnabledRepaintsAtOnce)
{
    HostedButton h;
    h.button->SetColorNormal(clRed);
    // Setting a colour does not paint by itself, but picture() draws afresh and shows it. Red has
    // no letter in the legend, so the pixel is compared directly instead of through look().
    EXPECT_EQ(h.paints.count, 0);
    EXPECT_EQ(pixelAt(h.button->picture(), 30, 12), clRed);
    // The button is already enabled; the setter repaints all the same.
    h.button->SetEnabled(true);
    EXPECT_EQ(h.paints.count, 1);
    h.button->SetEnabled(false);
    EXPECT_EQ(h.paints.count, 2);
    EXPECT_EQ(h.look(), 'd');
    h.host.click(5, 5);
    EXPECT_EQ(h.clicks, 0);
}

TEST(TKyButton, ClickHandlerRunsBeforeTheMouseUpStep)
{
    struct Case {
        const char* name;
        std::function<void(TKyButton&)> handler;
        bool pressedInHandler;
        char lookAfter;
        int paintsAfterHandler;
    };
    // The last number counts the paints between the end of the handler and the end of the release.
    // It is 0 after ResetState, because the mouse-up step then finds no pressed state left to
    // clear, and the face stays f even under the pointer.
    const Case cases[] = {
        {"plain", [](TKyButton&) {}, true, 'h', 1},
        {"handler disables the button", [](TKyButton& b) { b.SetEnabled(false); }, true, 'd', 1},
        {"handler resets the state", [](TKyButton& b) { b.ResetState(); }, true, 'f', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedButton h;
        h.host.move(5, 5);
        h.host.press(5, 5);
        int paintsInHandler = -1;
        bool pressedInHandler = false;
        // This replaces the counting handler of HostedButton, whose destructor later takes it off
        // again.
        h.button->SetOnClick([&](QObject*) {
            pressedInHandler = h.button->Pressed();
            c.handler(*h.button);
            // Read last, so that paints made by the handler itself are not counted as paints of
            // the mouse-up step.
            paintsInHandler = h.paints.count;
        });
        h.host.release(5, 5);
        EXPECT_EQ(pressedInHandler, c.pressedInHandler);
        EXPECT_FALSE(h.button->Pressed());
        EXPECT_EQ(h.paints.count - paintsInHandler, c.paintsAfterHandler);
        EXPECT_EQ(h.look(), c.lookAfter);
    }
}
