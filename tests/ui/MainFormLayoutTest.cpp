#include "MainFormFixture.h"

#include "Pixels.h"

namespace {

constexpr TColor PageColor = 11579568;
constexpr TColor PlateColor = 9219058;

// The first and last columns of the rectangle where text has left any colour but the background.
std::pair<int, int> inkedColumns(const QImage& image, QRect rect, TColor background)
{
    int first = rect.right() + 1;
    int last = rect.left() - 1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (pixelAt(image, x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST_F(MainFormTest, WindowedControlsStandWhereTheLayoutPutsThem)
{
    open();
    struct Case {
        const char* name;
        QWidget* widget;
        QRect bounds;
    };
    const TMainForm& f = *form;
    const Case cases[] = {
        {"ReportPan", f.ReportPan, {16, 48, 513, 505}},
        {"AboutPan", f.AboutPan, {16, 48, 513, 505}},
        {"TestPan", f.TestPan, {16, 48, 513, 505}},
        {"AboutTag", f.AboutTag, {8, 9, 97, 33}},
        {"TestTag", f.TestTag, {112, 9, 97, 33}},
        {"ReportTag", f.ReportTag, {216, 9, 97, 33}},
        {"HelpViewer", f.HelpViewer, {64, 162, 393, 336}},
        {"SBar", f.SBar, {478, 160, 15, 340}},
        {"BlockTag1", f.BlockTag1, {8, 9, 81, 33}},
        {"BlockTag2", f.BlockTag2, {96, 9, 81, 33}},
        {"BlockTag3", f.BlockTag3, {184, 9, 81, 33}},
        {"BlockTag4", f.BlockTag4, {272, 9, 81, 33}},
        {"PrevBtn", f.PrevBtn, {40, 232, 129, 33}},
        {"NextBtn", f.NextBtn, {344, 232, 129, 33}},
        {"BlockViewer", f.BlockViewer, {32, 64, 449, 129}},
        {"YesBtn", f.YesBtn, {160, 416, 89, 33}},
        {"NoBtn", f.NoBtn, {272, 416, 89, 33}},
        {"MsgPan", f.MsgPan, {16, 48, 481, 441}},
        {"MsgViewer", f.MsgViewer, {16, 72, 449, 217}},
        {"ContinueBtn", f.ContinueBtn, {144, 328, 201, 33}},
        {"TableTag", f.TableTag, {8, 9, 97, 33}},
        {"GraphTag", f.GraphTag, {112, 9, 97, 33}},
        {"SaveTag", f.SaveTag, {216, 9, 97, 33}},
        {"SavePan", f.SavePan, {64, 56, 385, 129}},
        {"SaveBtn", f.SaveBtn, {24, 80, 337, 25}},
        {"NameEd", f.NameEd, {28, 43, 329, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.bounds);
        EXPECT_EQ(c.widget->focusPolicy() != Qt::NoFocus, c.widget == f.NameEd);
    }
    // Windowed controls stack in the order of the layout, a later one above an earlier one.
    const QObjectList& testChildren = f.TestPan->children();
    EXPECT_EQ(testChildren.indexOf(f.BlockTag1), 0);
    EXPECT_EQ(testChildren.indexOf(f.MsgPan), testChildren.size() - 1);
    EXPECT_EQ(f.children().indexOf(f.ReportPan) + 1, f.children().indexOf(f.AboutPan));
}

TEST_F(MainFormTest, NothingMovesWhenTheWindowIsResized)
{
    open();
    form->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(form->AboutPan->geometry(), QRect(16, 48, 513, 505));
    EXPECT_EQ(form->AboutTag->geometry(), QRect(8, 9, 97, 33));
    const QImage picture = form->renderImage();
    EXPECT_TRUE(allPixels(picture, 545, 0, 800, 700, 10526880));
}

TEST_F(MainFormTest, ShapesAndLabelsPaintBeneathTheControls)
{
    open();
    const QImage window = form->renderImage();
    // Shape1: a width-2 navy frame around the pages, filled with the page colour.
    EXPECT_EQ(asciiPicture(window, 7, 39, 5, 5, {{clNavy, 'N'}, {10526880, '.'}, {PageColor, ' '}}),
              (std::vector<std::string>{".....", ".NNNN", ".NNNN", ".NN  ", ".NN  "}));
    EXPECT_EQ(pixelAt(window, 536, 560), clNavy);
    EXPECT_EQ(pixelAt(window, 535, 559), clNavy);
    EXPECT_EQ(pixelAt(window, 534, 558), PageColor);

    const QImage about = form->AboutPan->renderImage();
    // Image1 at (8, 8): transparent corners over the page colour, the navy shield edge.
    EXPECT_EQ(pixelAt(about, 8, 8), PageColor);
    EXPECT_EQ(pixelAt(about, 8 + 3, 8 + 1), clNavy);
    // Shape19, the grey bar, then Shape2 beneath the heading: Shape19 comes later and covers it.
    EXPECT_TRUE(allPixels(about, 48, 8, 57, 153, clGray));
    EXPECT_EQ(pixelAt(about, 60, 50), clSilver);
    EXPECT_EQ(pixelAt(about, 60, 120), 14211288);
    // DiagrShp: the navy frame of the help text, two pixels wide.
    EXPECT_EQ(asciiPicture(about, 48, 160, 3, 3, {{clNavy, 'N'}, {15724527, ' '}}),
              (std::vector<std::string>{"NNN", "NNN", "NN "}));
    // Label4 in its colour somewhere on the heading's line.
    EXPECT_GT(countPixels(about, 64, 8, 329, 30, 10444800), 50);
    // The rights notice wraps onto a second line.
    EXPECT_LT(inkedColumns(about, {63, 110, 409, 14}, 14211288).first, 472);
    EXPECT_LT(inkedColumns(about, {63, 124, 409, 19}, 14211288).first, 472);
}

TEST_F(MainFormTest, TheAnswerMarkerAndTheTestFramesPaintOnTheTestPage)
{
    open();
    click(form->TestTag);
    click(form->ContinueBtn);
    key(Qt::Key_Y, "y");
    click(form->PrevBtn);
    const QImage page = form->TestPan->renderImage();
    // Shape5: a dotted navy frame on its fill.
    EXPECT_EQ(asciiPicture(page, 24, 56, 6, 2, {{clNavy, 'N'}, {15132390, ' '}}),
              (std::vector<std::string>{"NNN   ", "      "}));
    // AnswerShp under "Да (Y)": its frame at 152..256, Shape11 beneath it.
    EXPECT_EQ(pixelAt(page, 152, 430), clNavy);
    EXPECT_EQ(pixelAt(page, 153, 430), clNavy);
    EXPECT_EQ(pixelAt(page, 154, 430), 14079702u);
    EXPECT_EQ(pixelAt(page, 256, 430), clNavy);
    // The question number, centred in the plate in the title font.
    const auto [first, last] = inkedColumns(page, {200, 237, 114, 22}, PlateColor);
    ASSERT_LT(first, last);
    EXPECT_LE(std::abs((first - 200) - (313 - last)), 2);
}

TEST_F(MainFormTest, TheSavePanelPaintsItsOpaqueLabel)
{
    open({"devmode"});
    click(form->ReportTag);
    click(form->SaveTag);
    const QImage panel = form->SavePan->renderImage();
    EXPECT_EQ(pixelAt(panel, 24, 24), 14079702u);
    const auto [first, last] = inkedColumns(panel, {24, 24, 57, 13}, 14079702);
    EXPECT_LT(first, last);
    // Shape13, the dotted black frame of the name box.
    EXPECT_EQ(asciiPicture(panel, 24, 40, 4, 1, {{clBlack, 'K'}, {15724527, ' '}}), (std::vector<std::string>{"KKK "}));
}
