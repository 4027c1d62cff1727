#include "MainFormFixture.h"
#include "Version.h"

#include <QImage>

namespace {

// Rows of the box that hold any pixel other than its background.
int inkedRows(const QImage& picture, QRect box, TColor background)
{
    int rows = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool inked = false;
        for (int x = box.left(); x <= box.right() && !inked; ++x)
            inked = fromQRgb(picture.pixel(x, y)) != background;
        rows += inked;
    }
    return rows;
}

} // namespace

TEST_F(MainFormTest, TheAboutPageShowsTheVersionAndTheLicenceInFull)
{
    open();
    EXPECT_EQ(form->Label5->Caption(), Cp1251::fromUtf8("Версия ") + ProgramVersion);
    EXPECT_NE(form->Label8->Caption().find("MIT"), std::string::npos);
    // The notice's words all fit its two lines: a third one would be cut off at the box's foot,
    // so the last text line ends with room to spare above the bottom of the box.
    const QImage about = form->AboutPan->renderImage();
    // Shape17's dotted frame runs down column 471, inside the label's box.
    const QRect notice(63, 110, 408, 33);
    const int lineHeight = 13;
    EXPECT_GT(inkedRows(about, notice, 14211288), 0);
    int lastInked = notice.top();
    for (int y = notice.top(); y <= notice.bottom(); ++y)
        for (int x = notice.left(); x <= notice.right(); ++x)
            if (fromQRgb(about.pixel(x, y)) != 14211288)
                lastInked = y;
    EXPECT_LT(lastInked, notice.top() + 2 * lineHeight + 2);
}
