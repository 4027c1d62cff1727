/*
 * Checks how the graphic controls paint by rendering a TPanel to an image and looking at its
 * pixels. Controls are handed over to panel.add, which returns a plain pointer the tests use to
 * change them before rendering again. Shapes are compared as small text pictures, one character
 * per pixel, while text is judged by counting touched pixels, so no test depends on the exact form
 * of a glyph.
 */
#include "GraphicControls.h"
#include "Fonts.h"
#include "Pixels.h"
#include "TPanel.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Back = clWhite;
constexpr TColor Fill = clSilver;
// Fill is a space and the background a dot, so an outline stands out in the expected pictures.
const std::map<TColor, char> Legend = {{Back, '.'}, {Fill, ' '}, {clNavy, 'N'}, {clBlack, 'K'}};

// Pixels of the rectangle that text has touched: any colour but the background's.
int inked(const QImage& image, int l, int t, int r, int b, TColor background)
{
    // The right and bottom edges are excluded: 120, 20, 140, 40 covers 20 by 20, so 400 pixels
    // less those of the background colour.
    return (r - l) * (b - t) - countPixels(image, l, t, r, b, background);
}

} // namespace

TEST(GraphicControlsTest, ShapesKeepTheirOutlineInside)
{
    struct Case {
        const char* name;
        TShape::Pen pen;
        std::vector<std::string> expected;
    };
    // The shape covers pixels 1 to 6 both ways. A wider pen grows inwards: at width 2 it takes 2
    // pixels on each side, leaving 6 - 4 = 2 pixels of fill across, and the outer ring stays
    // background.
    const Case cases[] = {
        {"width 1",
         {clNavy, 1, Canvas::PenStyle::Solid},
         {"........", ".NNNNNN.", ".N    N.", ".N    N.", ".N    N.", ".N    N.", ".NNNNNN.", "........"}},
        {"width 2",
         {clNavy, 2, Canvas::PenStyle::Solid},
         {"........", ".NNNNNN.", ".NNNNNN.", ".NN  NN.", ".NN  NN.", ".NNNNNN.", ".NNNNNN.", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel panel(nullptr, Back);
        panel.resize(8, 8);
        panel.add(std::make_unique<TShape>(panel, QRect(1, 1, 6, 6), Fill, c.pen));
        EXPECT_EQ(asciiPicture(panel.renderImage(), 0, 0, 8, 8, Legend), c.expected);
    }
}

TEST(GraphicControlsTest, ComponentsPaintInTheOrderAddedAndOnlyWhenVisible)
{
    TPanel panel(nullptr, Back);
    panel.resize(6, 3);
    // Each pen has its shape's own fill colour, so the shapes are flat blocks. They cover columns
    // 0 to 3 and 2 to 5, and the shared columns 2 and 3 tell which was painted last.
    TShape* below = panel.add(std::make_unique<TShape>(panel, QRect(0, 0, 4, 3), Fill, TShape::Pen{Fill}));
    TShape* above = panel.add(std::make_unique<TShape>(panel, QRect(2, 0, 4, 3), clNavy, TShape::Pen{clNavy}));
    EXPECT_EQ(asciiPicture(panel.renderImage(), 0, 0, 6, 1, Legend), std::vector<std::string>{"  NNNN"});
    above->SetVisible(false);
    EXPECT_EQ(asciiPicture(panel.renderImage(), 0, 0, 6, 1, Legend), std::vector<std::string>{"    .."});
    above->SetVisible(true);
    // From column 4 the shape would reach column 7, but the panel is 6 wide, so two columns of it
    // show.
    above->SetLeft(4);
    below->SetVisible(false);
    EXPECT_EQ(asciiPicture(panel.renderImage(), 0, 0, 6, 1, Legend), std::vector<std::string>{"....NN"});
}

TEST(GraphicControlsTest, LabelsAreTransparentOrOpaqueAndSizeThemselves)
{
    TPanel panel(nullptr, Back);
    panel.resize(200, 60);
    TLabel::Style style;
    style.Font = Fonts::pixelFont("MS Sans Serif", 11);
    // The 1 by 1 size is a placeholder that the label replaces with the measured size of its
    // caption, and measures again in SetCaption.
    TLabel* autoSized = panel.add(std::make_unique<TLabel>(panel, QRect(2, 2, 1, 1), "Abc", style));
    EXPECT_EQ(autoSized->Height(), QFontMetrics(style.Font).height());
    EXPECT_EQ(autoSized->Width(), QFontMetrics(style.Font).horizontalAdvance("Abc"));
    autoSized->SetCaption("Abcdef");
    EXPECT_EQ(autoSized->Width(), QFontMetrics(style.Font).horizontalAdvance("Abcdef"));
    EXPECT_EQ(autoSized->Caption(), "Abcdef");

    style.Transparent = false;
    style.Color = Fill;
    style.Size = TLabel::Sizing::Fixed;
    style.Align = TLabel::Alignment::Center;
    panel.add(std::make_unique<TLabel>(panel, QRect(100, 20, 60, 20), "X", style));
    const QImage picture = panel.renderImage();
    EXPECT_GT(inked(picture, 2, 2, 2 + autoSized->Width(), 2 + autoSized->Height(), Back), 0);
    // The opaque box, and its caption centred: nothing black near its left or right edge.
    EXPECT_EQ(pixelAt(picture, 100, 20), Fill);
    // The box starts at 100, 20 and is 60 by 20, so this is its last pixel.
    EXPECT_EQ(pixelAt(picture, 159, 39), Fill);
    // The box is cut into thirds of 20 pixels: a centred "X" fits in the middle one and leaves the
    // outer two untouched.
    EXPECT_GT(inked(picture, 120, 20, 140, 40, Fill), 0);
    EXPECT_EQ(inked(picture, 100, 20, 120, 40, Fill), 0);
    EXPECT_EQ(inked(picture, 140, 20, 160, 40, Fill), 0);
}

TEST(GraphicControlsTest, AFixedWordWrappedLabelBreaksAndClips)
{
    TPanel panel(nullptr, Back);
    panel.resize(100, 60);
    TLabel::Style style;
    style.Font = Fonts::pixelFont("MS Sans Serif", 11);
    style.Size = TLabel::Sizing::Fixed;
    style.Wrap = Canvas::TextWrap::WordWrap;
    panel.add(std::make_unique<TLabel>(panel, QRect(0, 0, 50, 30), "aaaa bbbb cccc dddd eeee ffff", style));
    const QImage picture = panel.renderImage();
    // Ink in both bands shows that the caption went on to another line; none past column 50 or row
    // 30 shows that the rest was cut off at the box.
    EXPECT_GT(inked(picture, 0, 0, 50, 13, Back), 0);
    EXPECT_GT(inked(picture, 0, 13, 50, 26, Back), 0);
    EXPECT_EQ(inked(picture, 50, 0, 100, 60, Back), 0);
    EXPECT_EQ(inked(picture, 0, 30, 100, 60, Back), 0);
}

TEST(GraphicControlsTest, ImagesDrawAtTheirCornerClippedAndBlended)
{
    TPanel panel(nullptr, Back);
    panel.resize(10, 10);
    QImage picture(6, 6, QImage::Format_ARGB32);
    // Fully transparent black: copied without blending it would turn pixel 3, 3 black instead of
    // leaving the background.
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setPixel(0, 0, qRgb(0, 0, 128));
    picture.setPixel(5, 5, qRgb(0, 0, 128));
    // The control is smaller than the picture. Picture pixel 5, 5 would land on 7, 7, beyond the
    // control's last pixel 5, 5, so it must not show.
    TImage* image = panel.add(std::make_unique<TImage>(panel, QRect(2, 2, 4, 4)));
    image->setPicture(picture);
    const QImage shown = panel.renderImage();
    EXPECT_EQ(pixelAt(shown, 2, 2), clNavy);
    EXPECT_EQ(pixelAt(shown, 3, 3), Back);
    EXPECT_EQ(pixelAt(shown, 7, 7), Back);
    // Clipping affects the painting alone; the stored picture keeps its full 6 by 6.
    EXPECT_EQ(image->picture(), picture);
}
