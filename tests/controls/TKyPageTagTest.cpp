/*
 * Checks TKyPageTag, a tab that stands on a panel or to the left of one, has a low and a tall
 * shape, and selects itself when clicked. Whole pictures are compared as letter rows for the looks
 * that need no pointer; hover and pressed looks are checked by single pixels on a hosted tag. The
 * expected caption pictures are drawn by the test itself on top of the tag's captionless picture.
 * HostedTag also records the tag's state inside the click handler, which shows that OnClick runs
 * before the selection.
 */
#include "Canvas.h"
#include "ControlHost.h"
#include "Fonts.h"
#include "Pixels.h"
#include "UButtons.h"

#include <QApplication>

namespace {

using Rows = std::vector<std::string>;

// clang-format off
const std::map<TColor, char> legend = {
    {clSilver, '.'}, {clNavy, 'N'}, {14671839, 'f'}, {15790320, 'h'}, {8750469, 'p'}, {6316128, 's'},
    {10526880, 'n'}, {12961221, 'm'}, {clGray, 'g'}, {13684944, 'd'}, {14673391, 'k'}, {9219058, '1'},
    {13031421, '2'}, {4350186, '3'},
};

// A colour with no letter in the legend cannot match an expected row.
Rows art(const QImage& image)
{
    return asciiPicture(image, 0, 0, image.width(), image.height(), legend);
}

// Takes the rows by value and appends to that copy, so a picture's straight middle part is written
// once: horizNormal has 12 rows at the top, 16 equal ones and 2 at the foot, 30 in all.
Rows repeatRow(Rows rows, const std::string& row, int times)
{
    rows.insert(rows.end(), std::size_t(times), row);
    return rows;
}

// Adds the foot of a picture below its repeated middle.
Rows operator+(Rows a, const Rows& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 24 x 30, standing on a panel.
const Rows horizNormal = repeatRow({"........................",
                                    "........................",
                                    "........................",
                                    "........................",
                                    "........................",
                                    "........................",
                                    "......NNNNNNNNNNNNN.....",
                                    ".....NNNNNNNNNNNNNNN....",
                                    "....NNfffffffffffffNN...",
                                    "...NNfffffffffffffffNN..",
                                    "..NNfffffffffffffffffNN.",
                                    ".NNfffffffffffffffffffNN"},
                                   "NNfffffffffffffffffffnNN", 16)
                         + Rows{"NNNNNNNNNNNNNNNNNNNNNNNN", "NNNNNNNNNNNNNNNNNNNNNNNN"};

// The selected shape starts at the top edge, six rows higher than horizNormal, and has a band of 1
// in rows 2 to 4. It has no border at the foot, so it runs open into the panel below.
const Rows horizSelected = repeatRow({"......NNNNNNNNNNNNN.....",
                                      ".....NNNNNNNNNNNNNNN....",
                                      "....NNk11111111111kNN...",
                                      "...NNk1111111111111kNN..",
                                      "..NNk111111111111111kNN.",
                                      ".NNkkkkkkkkkkkkkkkkkkkNN"},
                                     "NNkkkkkkkkkkkkkkkkkkknNN", 24);

// When disabled, a selected tag keeps the tall shape but loses its band, and the panel's navy edge
// closes it at the foot. The grey outline starts one row lower than the navy one of horizSelected.
const Rows horizDisabledSelected = repeatRow({"........................",
                                              "......ggggggggggggg.....",
                                              ".....gdddddddddddddg....",
                                              "....gdddddddddddddddg...",
                                              "...gdddddddddddddddddg..",
                                              "..gdddddddddddddddddddg."},
                                             ".gdddddddddddddddddddddg", 22)
                                   + Rows{"NNNNNNNNNNNNNNNNNNNNNNNN", "NNNNNNNNNNNNNNNNNNNNNNNN"};

// 30 x 30, standing left of a panel.
const Rows vertNormal = repeatRow({"............NNNNNNNNNNNNNNNNNN",
                                   "...........NNNNNNNNNNNNNNNNNNN",
                                   "..........NNffffffffffffffffNN",
                                   ".........NNfffffffffffffffffNN",
                                   "........NNffffffffffffffffffNN",
                                   ".......NNfffffffffffffffffffNN"},
                                  "......NNffffffffffffffffffffNN", 18)
                        + Rows{"......NNNfffffffffffffffffffNN",
                               "........NNffffffffffffffffffNN",
                               ".........NNfffffffffffffffffNN",
                               "..........NNnnnnnnnnnnnnnnnnNN",
                               "...........NNNNNNNNNNNNNNNNNNN",
                               "............NNNNNNNNNNNNNNNNNN"};

// The vertical counterpart: the selected shape begins six columns further left than vertNormal, is
// open on the right where the panel is, and carries its band down the left side.
const Rows vertSelected = repeatRow({"......NNNNNNNNNNNNNNNNNNNNNNNN",
                                     ".....NNNNNNNNNNNNNNNNNNNNNNNNN",
                                     "....NNkkkkkkkkkkkkkkkkkkkkkkkk",
                                     "...NNkkkkkkkkkkkkkkkkkkkkkkkkk",
                                     "..NNkkkkkkkkkkkkkkkkkkkkkkkkkk",
                                     ".NNk1kkkkkkkkkkkkkkkkkkkkkkkkk",
                                     "NNk11kkkkkkkkkkkkkkkkkkkkkkkkk"},
                                    "NN111kkkkkkkkkkkkkkkkkkkkkkkkk", 17)
                          + Rows{"NNN11kkkkkkkkkkkkkkkkkkkkkkkkk",
                                 "..NN1kkkkkkkkkkkkkkkkkkkkkkkkk",
                                 "...NNkkkkkkkkkkkkkkkkkkkkkkkkk",
                                 "....NNnnnnnnnnnnnnnnnnnnnnnnnn",
                                 ".....NNNNNNNNNNNNNNNNNNNNNNNNN",
                                 "......NNNNNNNNNNNNNNNNNNNNNNNN"};

struct HostedTag {
    // The tag is declared first because the host and the paint counter are built on it.
    TKyPageTag* tag = new TKyPageTag;
    ControlHost host{*tag};
    PaintCounter paints{*tag};
    int clicks = 0;
    // These two start out as the opposite of what a correct click leaves in them, so a handler
    // that never ran cannot pass for one that saw the right state.
    bool selectedInClick = true;
    bool pressedInClick = false;
    HostedTag()
    {
        tag->resize(97, 33);
        tag->SetOnClick([this](QObject*) {
            ++clicks;
            selectedInClick = tag->Selected();
            pressedInClick = tag->Pressed();
        });
        // Uses up the paints left over from showing and resizing before the count starts at zero.
        QApplication::processEvents();
        paints.count = 0;
    }
    // The handler writes to this object, so it must be gone before the members are.
    ~HostedTag() { tag->SetOnClick(nullptr); }
    TColor at(int x, int y) const { return pixelAt(tag->picture(), x, y); }
};
// clang-format on

} // namespace

TEST(TKyPageTag, ConstructorDefaults)
{
    TKyPageTag t;
    EXPECT_EQ(t.size(), QSize(60, 35));
    // The pictures above use these default colours under the letters k, 1, 2 and 3, so a changed
    // default fails there as well.
    EXPECT_EQ(t.ColorMarked(), 14673391u);
    EXPECT_EQ(t.ColorMrkNormal(), 9219058u);
    EXPECT_EQ(t.ColorMrkMouse(), 13031421u);
    EXPECT_EQ(t.ColorMrkPressed(), 4350186u);
    EXPECT_FALSE(t.Selected());
    EXPECT_TRUE(t.Horiz());
    EXPECT_EQ(t.BackColor(), clSilver);
    EXPECT_EQ(t.ColorNormal(), 14671839u);
}

TEST(TKyPageTag, LooksPixelByPixel)
{
    struct Case {
        const char* name;
        bool horiz, selected, enabled;
        int w, h;
        Rows expected;
    };
    const Case cases[] = {
        {"horizontal", true, false, true, 24, 30, horizNormal},
        {"horizontal selected", true, true, true, 24, 30, horizSelected},
        {"horizontal disabled selected", true, true, false, 24, 30, horizDisabledSelected},
        {"vertical", false, false, true, 30, 30, vertNormal},
        {"vertical selected", false, true, true, 30, 30, vertSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tag has no window and no pointer over it here, so the table holds no hover or
        // pressed look.
        TKyPageTag t;
        t.resize(c.w, c.h);
        t.SetHoriz(c.horiz);
        t.SetSelected(c.selected);
        t.SetEnabled(c.enabled);
        EXPECT_EQ(art(t.picture()), c.expected);
    }
}

// The hover and pressed looks differ from the pictures above in their colours and shade line.
TEST(TKyPageTag, HoverAndPressedLooks)
{
    struct Case {
        const char* name;
        bool selected, pressed;
        std::vector<std::pair<QPoint, char>> pixels;
    };
    // The points bracket the ends of the shade line on the 97 x 33 tag. On an unselected hovered
    // tag it stands at x = 94 = 97 - 3 and runs from y = 12 to 30: y = 11 is still face and y = 31
    // already border. A selected tag has no border at the foot, so its line goes down to the last
    // row, y = 32. When pressed, the line moves to the left side, at x = 2.
    const Case cases[] = {
        {"hover",
         false,
         false,
         {{{10, 15}, 'h'}, {{94, 12}, 'm'}, {{94, 30}, 'm'}, {{94, 31}, 'N'}, {{94, 11}, 'h'}, {{10, 3}, '.'}}},
        {"hover selected",
         true,
         false,
         {{{10, 15}, 'h'}, {{10, 3}, '2'}, {{94, 6}, 'm'}, {{94, 32}, 'm'}, {{50, 32}, 'h'}}},
        {"pressed",
         false,
         true,
         {{{10, 15}, 'p'}, {{2, 13}, 's'}, {{2, 30}, 's'}, {{2, 31}, 'N'}, {{2, 12}, 'p'}, {{94, 20}, 'p'}}},
        {"pressed selected",
         true,
         true,
         {{{10, 15}, 'p'}, {{10, 3}, '3'}, {{2, 7}, 's'}, {{2, 32}, 's'}, {{2, 6}, 'p'}, {{50, 32}, 'p'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedTag h;
        h.tag->SetSelected(c.selected);
        // (40, 20) lies inside the tag in both its low and its tall shape.
        h.host.move(40, 20);
        if (c.pressed)
            h.host.press(40, 20);
        for (const auto& [point, expected] : c.pixels) {
            SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
            EXPECT_EQ(legend.at(h.at(point.x(), point.y())), expected);
        }
    }
}

TEST(TKyPageTag, MinimumSizeDrawsNothing)
{
    struct Case {
        int w, h;
        bool horiz, draws;
    };
    // The least size is 20 x 30 in both directions; a vertical tag does not swap the two limits.
    for (const Case c : {Case{60, 29, true, false}, Case{60, 30, true, true}, Case{19, 35, true, false},
                         Case{20, 30, true, true}, Case{60, 29, false, false}, Case{20, 30, false, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TKyPageTag t;
        t.SetHoriz(c.horiz);
        t.resize(c.w, c.h);
        EXPECT_EQ(!t.picture().isNull(), c.draws);
    }
}

TEST(TKyPageTag, CaptionPlaces)
{
    struct Case {
        const char* name;
        bool horiz, selected;
        int w, h;
        std::function<QPoint(int tw, int th)> place;
        std::function<void(Canvas&)> redrawLines;
    };
    // A horizontal caption is centred, then moved up 2 when selected and down 4 when not, because
    // the low shape starts further down. A vertical caption starts at a fixed x, 16 or 22,
    // whatever its width; the 6 between them is the distance between the left edges of the two
    // shapes.
    const Case cases[] = {
        {"horizontal selected", true, true, 97, 33,
         [](int tw, int th) { return QPoint((97 - tw) / 2, (33 - th) / 2 - 2); },
         [](Canvas& c) {
             c.setPenColor(10526880);
             c.line(94, 6, 94, 33);
         }},
        {"horizontal", true, false, 97, 33, [](int tw, int th) { return QPoint((97 - tw) / 2, (33 - th) / 2 + 4); },
         [](Canvas& c) {
             // The end point is not drawn, so the line covers y = 12 to 30 and leaves the border
             // at 31 alone.
             c.setPenColor(10526880);
             c.line(94, 12, 94, 31);
         }},
        {"vertical selected", false, true, 97, 33, [](int, int th) { return QPoint(16, (33 - th) / 2); },
         [](Canvas& c) {
             c.setPenColor(10526880);
             c.line(6, 30, 97, 30);
         }},
        {"vertical", false, false, 97, 33, [](int, int th) { return QPoint(22, (33 - th) / 2); },
         [](Canvas& c) {
             c.setPenColor(10526880);
             c.line(12, 30, 95, 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKyPageTag t;
        t.setFont(Fonts::pixelFont("Arial", 13));
        t.resize(c.w, c.h);
        t.SetHoriz(c.horiz);
        t.SetSelected(c.selected);
        // Taken once shape and selection are set but before the caption, so the two pictures can
        // differ only by the text and what its box covers.
        const QImage plain = t.picture();
        const std::string caption = "\xce \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5"; // "О программе"
        t.SetCaption(caption);
        Canvas expected(plain);
        expected.setFont(t.font());
        // The text box is filled with the face colour, which differs between a selected and an
        // unselected tag.
        expected.setBrushColor(c.selected ? 14673391 : 14671839);
        const QPoint p = c.place(expected.textWidth(caption), expected.textHeight(caption));
        expected.textOut(p.x(), p.y(), caption);
        // The caption's box may have painted over the shade line, which belongs on top.
        c.redrawLines(expected);
        EXPECT_EQ(t.picture(), expected.image());
    }
}

TEST(TKyPageTag, ClickRaisesOnClickThenSelects)
{
    HostedTag h;
    h.host.move(40, 20);
    h.host.press(40, 20);
    // The press alone changes the face but not the shape: at y = 3 the picture still shows the
    // background above the low shape.
    EXPECT_EQ(h.at(40, 15), 8750469u) << "pressed face";
    EXPECT_EQ(h.at(40, 3), clSilver) << "low, unselected shape";
    h.host.release(40, 20);
    EXPECT_EQ(h.clicks, 1);
    // The handler sees the state from before the click, not yet selected and still pressed; the
    // tag selects itself only after the handler returns.
    EXPECT_FALSE(h.selectedInClick);
    EXPECT_TRUE(h.pressedInClick);
    EXPECT_TRUE(h.tag->Selected());
    EXPECT_EQ(h.at(40, 15), 15790320u) << "hover face";
    EXPECT_EQ(h.at(40, 3), 13031421u) << "tall shape with the hover band";
    // y = 60 is below the 33 rows of the tag, so the pointer leaves, and the selected tag falls
    // back to its normal face and band.
    h.host.move(40, 60);
    EXPECT_EQ(h.at(40, 15), 14673391u);
    EXPECT_EQ(h.at(40, 3), 9219058u);
    saveLook(h.tag->picture(), "page-tag-selected-after-click");
}

TEST(TKyPageTag, WhatDoesNotSelect)
{
    struct Case {
        const char* name;
        bool selectedBefore;
        std::function<void(HostedTag&)> act;
        int clicks;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"right click", false, [](HostedTag& h) { h.host.click(40, 20, Qt::RightButton); }, 0, false},
        {"release outside", false,
         [](HostedTag& h) {
             // The press is on the tag but the release at y = 40 is below it, so there is neither
             // a click nor a selection.
             h.host.move(40, 20);
             h.host.press(40, 20);
             h.host.move(40, 40);
             h.host.release(40, 40);
         },
         0, false},
        {"disabled", false,
         [](HostedTag& h) {
             h.tag->SetEnabled(false);
             h.host.click(40, 20);
         },
         0, false},
        {"click on the selected tag", true, [](HostedTag& h) { h.host.click(40, 20); }, 1, true},
        {"owner deselects in OnClick", true,
         [](HostedTag& h) {
             // This handler replaces the counting one, so the count stays 0. The tag ends up
             // selected anyway, because it selects itself after the handler and so overrides the
             // change made there.
             h.tag->SetOnClick([&h](QObject*) { h.tag->SetSelected(false); });
             h.host.click(40, 20);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedTag h;
        // Set before the action runs, as the last two cases need a tag that is already selected.
        h.tag->SetSelected(c.selectedBefore);
        c.act(h);
        EXPECT_EQ(h.clicks, c.clicks);
        EXPECT_EQ(h.tag->Selected(), c.selectedAfter);
        EXPECT_FALSE(h.tag->Pressed());
    }
}

TEST(TKyPageTag, SelectedAndHorizRepaintEvenUnchanged)
{
    HostedTag h;
    TKyPageTag other;
    // A new tag is unselected and horizontal, so the first two calls change nothing and still have
    // to paint once each.
    h.tag->SetSelected(false);
    EXPECT_EQ(h.paints.count, 1);
    h.tag->SetHoriz(true);
    EXPECT_EQ(h.paints.count, 2);
    h.tag->SetSelected(true);
    EXPECT_EQ(h.paints.count, 3);
    // Selecting one tag does not select another one.
    EXPECT_FALSE(other.Selected());
}

// Each look in its face colour, and a selected tag's band in the look's marking colour; the looks
// are also written as pictures to be seen side by side.
TEST(TKyPageTag, EveryLookHasItsFaceAndBand)
{
    struct Look {
        const char* name;
        TColor face, selectedFace, band;
    };
    // Only the normal look changes its face when selected. A disabled tag's band has the same
    // colour as its face, so no band can be seen on it.
    const Look looks[] = {
        {"normal", 14671839, 14673391, 9219058},
        {"hover", 15790320, 15790320, 13031421},
        {"pressed", 8750469, 8750469, 4350186},
        {"disabled", 13684944, 13684944, 13684944},
    };
    for (bool horiz : {true, false})
        for (bool selected : {false, true})
            for (const Look& expected : looks) {
                const char* look = expected.name;
                SCOPED_TRACE(std::string(look) + (horiz ? " horizontal" : " vertical") + (selected ? " selected" : ""));
                HostedTag h;
                h.tag->setFont(Fonts::pixelFont("Arial", 13));
                h.tag->SetCaption("\xd2\xe5\xf1\xf2"); // "Тест"
                h.tag->SetHoriz(horiz);
                h.tag->SetSelected(selected);
                // The disabled look gets the pointer as well, so that it has to win over hover;
                // disabling therefore comes after the move.
                if (std::string(look) != "normal")
                    h.host.move(40, 20);
                if (std::string(look) == "pressed")
                    h.host.press(40, 20);
                if (std::string(look) == "disabled")
                    h.tag->SetEnabled(false);
                const QImage picture = h.tag->picture();
                // Both points lie on the face in the low and in the tall shape and keep clear of
                // the short caption: low on the left for a horizontal tag, high on the right for a
                // vertical one.
                const QPoint body = horiz ? QPoint(8, 27) : QPoint(89, 6);
                EXPECT_EQ(pixelAt(picture, body.x(), body.y()), selected ? expected.selectedFace : expected.face);
                if (selected) {
                    // The band runs along the top of a horizontal tag and down the left side of a
                    // vertical one. Its middle line is 3 pixels in, and the points sit about
                    // halfway along it, away from the slanted corners.
                    const QPoint band = horiz ? QPoint(48, 3) : QPoint(3, 16);
                    EXPECT_EQ(pixelAt(picture, band.x(), band.y()), expected.band);
                }
                saveLook(picture, std::string("page-tag-") + (horiz ? "horiz-" : "vert-") +
                                      (selected ? "selected-" : "") + look);
            }
}
