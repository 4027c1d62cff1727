#include "MainFormFixture.h"

#include "PaintCounter.h"
#include "Pixels.h"

// A part of a panel drawn on its own is that part of the whole panel, dotted outlines, clipped
// labels and pictures included, at the classic scale and at twice it.
TEST_F(MainFormTest, PanelPartsAreThePartsOfTheWholePanel)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    struct Case {
        const char* name;
        TPanel* panel;
        QRect area;
    };
    const Case cases[] = {
        {"about: icon, bars and the name", form->AboutPan, {0, 0, 120, 60}},
        {"about: inside a dotted frame", form->AboutPan, {60, 20, 33, 47}},
        {"about: the notice cut across", form->AboutPan, {200, 115, 90, 20}},
        {"test: question number plate", form->TestPan, {190, 230, 70, 40}},
        {"test: a single pixel of a dotted outline", form->TestPan, {41, 281, 1, 1}},
        {"window: tags and the page frame", form.get(), {0, 30, 545, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int scale : {1, 2}) {
            SCOPED_TRACE(scale);
            const QImage whole = c.panel->renderImage(scale);
            const QImage part = c.panel->renderImage(c.area, scale);
            const QRect device(c.area.topLeft() * scale, c.area.size() * scale);
            EXPECT_EQ(part.convertToFormat(QImage::Format_RGB32), whole.copy(device));
        }
    }
}

// The self-drawn controls cover their whole rectangle, so a repaint of a control leaves the panel
// beneath alone; a control below its minimum size draws nothing and lets the panel show.
TEST_F(MainFormTest, ARepaintOfAControlDoesNotPaintThePanelBeneath)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    QApplication::processEvents();
    PaintCounter panel(*form->TestPan);
    PaintCounter button(*form->YesBtn);
    form->YesBtn->Paint();
    form->NoBtn->Paint();
    form->BlockTag1->SetSelected(true);
    form->BlockViewer->Paint();
    EXPECT_EQ(button.count, 1);
    EXPECT_EQ(panel.count, 0);

    form->NoBtn->resize(19, 33);
    QApplication::processEvents();
    EXPECT_FALSE(form->NoBtn->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(form->YesBtn->testAttribute(Qt::WA_OpaquePaintEvent));
    const int before = panel.count;
    form->NoBtn->Paint();
    EXPECT_GT(panel.count, before);
}
