#include "ControlHost.h"
#include "Fonts.h"
#include "PlatformError.h"
#include "TKyViewer.h"

#include <QApplication>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// A block's introduction as the test page gives it, long enough to be justified over lines.
const Strings Introduction = {"#W", "#B+", "#S=12",
                              "In this block you will read statements about yourself; answer each of them as quickly "
                              "as you can, without thinking long about the words, the first answer is the best one.",
                              ""};

// The message panel of the test page: a 449 x 217 viewer on a panel of a shown window, the
// panel itself shown or hidden.
struct MessagePanel {
    QWidget* panel = new QWidget;
    ControlHost host{*panel, {500, 300}};
    TKyViewer* viewer = new TKyViewer(panel);

    explicit MessagePanel(bool shown)
    {
        panel->resize(480, 260);
        viewer->setFont(Fonts::pixelFont("Arial", 13));
        viewer->setGeometry(16, 16, 449, 217);
        viewer->show();
        panel->setVisible(shown);
        QApplication::processEvents();
    }
};

} // namespace

// A hidden viewer's list is laid out when the viewer is first shown: what it then shows is what
// a list laid out at once shows, also when the viewer was resized in between.
TEST(TKyViewerHidden, AListGivenWhileHiddenIsShownAsOneLaidOutAtOnce)
{
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized while hidden" : "same size");
        MessagePanel now(true);
        now.viewer->SetLines(Introduction);
        MessagePanel later(false);
        later.viewer->SetLines(Introduction);
        EXPECT_FALSE(later.viewer->laidOut());
        if (resized) {
            now.viewer->resize(300, 217);
            later.viewer->resize(300, 217);
        }
        later.panel->show();
        QApplication::processEvents();
        EXPECT_TRUE(later.viewer->laidOut());
        EXPECT_EQ(later.viewer->picture(), now.viewer->picture());
        EXPECT_EQ(later.viewer->plainText(), now.viewer->plainText());
    }
}

// Whatever reads the list of a hidden viewer lays it out first, and reads what a list laid out at
// once gives.
TEST(TKyViewerHidden, EveryAnswerAboutAWaitingListIsThatOfTheWholeList)
{
    struct Case {
        const char* name;
        std::function<std::string(TKyViewer&)> ask;
    };
    const Case cases[] = {
        {"picture",
         [](TKyViewer& v) {
             const QImage picture = v.picture();
             return std::string(reinterpret_cast<const char*>(picture.constBits()), std::size_t(picture.sizeInBytes()));
         }},
        {"lines", [](TKyViewer& v) { return std::to_string(v.Lines().size()); }},
        {"plain text", [](TKyViewer& v) { return v.plainText(); }},
        {"length", [](TKyViewer& v) { return std::to_string(v.DataLen()); }},
        {"value",
         [](TKyViewer& v) {
             v.SetValue(20);
             return std::to_string(v.Value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessagePanel later(false);
        later.viewer->resize(449, 40);
        later.viewer->SetLines(Introduction);
        ASSERT_FALSE(later.viewer->laidOut());
        const std::string answer = c.ask(*later.viewer);
        EXPECT_TRUE(later.viewer->laidOut());
        MessagePanel now(true);
        now.viewer->resize(449, 40);
        now.viewer->SetLines(Introduction);
        EXPECT_EQ(answer, c.ask(*now.viewer));
    }
}

// Errors stay where they were: a hidden viewer raises a list's error when it is given, with the
// lines before it laid out, as a shown one does.
TEST(TKyViewerHidden, AListWithAnErrorIsLaidOutAndRaisesAtOnceWhileHidden)
{
    const Strings bad = {"#W", "Words before the error.", "", "#S=twelve", "Words after it."};
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        MessagePanel page(shown);
        EXPECT_THROW(page.viewer->SetLines(bad), EConvertError);
        EXPECT_TRUE(page.viewer->laidOut());
        EXPECT_EQ(page.viewer->plainText(), "Words before the error.\n");
    }
}
