#include "CachedTextWidths.h"
#include "Fonts.h"
#include "FuzzCheck.h"
#include "MarkupLayout.h"
#include "PlatformError.h"
#include "QtFuzzApp.h"
#include "QtText.h"
#include "SBarImgs.h"
#include "ScratchFolder.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "TextLines.h"

#include <QFontMetrics>
#include <QImage>
#include <cstdint>
#include <string_view>

namespace {

// The help text's folder, with pictures that the text may name: a small one, a tall one, one
// that is not a bitmap and a folder.
const ScratchFolder& helpFolder()
{
    static const ScratchFolder folder;
    return folder;
}

void addPictures(const ScratchFolder& folder)
{
    const auto save = [&](const char* name, int width, int height, Qt::GlobalColor color) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        FUZZ_CHECK(picture.save(QString::fromStdString((folder.path() / name).string()), "BMP"));
    };
    save("p.bmp", 5, 3, Qt::red);
    save("t.bmp", 2, 300, Qt::blue);
    folder.write("x.bmp", "BM not a bitmap");
    std::filesystem::create_directory(folder.path() / "d");
}

// Lines are stacked without gaps from the top, which the viewer's drawing relies on, every text
// line is as wide as its text measured whole in its font, whatever pieces the layout summed, and
// every scroll position paints.
void checkViewer(TKyViewer& viewer)
{
    std::int64_t y = 0;
    for (const auto& line : viewer.Lines()) {
        FUZZ_CHECK(line->Y == y);
        FUZZ_CHECK(line->Height >= 0);
        y += line->Height;
        if (!line->Bitmap && !line->Text.empty()) {
            const QFontMetrics metrics(viewerFont(viewer.font(), line->FontSize, line->Bold));
            FUZZ_CHECK(line->Width == metrics.horizontalAdvance(toQString(line->Text)));
        }
    }
    FUZZ_CHECK(viewer.DataLen() >= 0);
    for (std::int32_t value : {0, viewer.DataLen() / 2, viewer.DataLen()}) {
        viewer.SetValue(value);
        FUZZ_CHECK(viewer.Value() == value);
        FUZZ_CHECK(viewer.picture().size() == viewer.size());
    }
}

// What the layout finds in a text without laying it out: an error exactly when the layout meets
// one, and never more height than the lines have. Read from the start, as far as the lines go and
// for commands alone.
void checkRest(std::string_view text)
{
    for (const std::int64_t enough : {std::int64_t(INT64_MAX), std::int64_t(0)}) {
        TKyViewer::TLines lines;
        CachedTextWidths widths;
        MarkupLayout reader(lines, Fonts::defaultFont(), 393, helpFolder().path(), widths);
        std::int64_t least = -1;
        try {
            least = reader.checkRest(text, enough);
        } catch (const PlatformError&) {
        }
        MarkupLayout layout(lines, Fonts::defaultFont(), 393, helpFolder().path(), widths);
        bool failed = false;
        try {
            layout.run(TextLines(text));
        } catch (const PlatformError&) {
            failed = true;
        }
        FUZZ_CHECK(failed == (least < 0));
        FUZZ_CHECK(least <= layout.CurY());
    }
}

// A file's rest laid out later changes nothing shown at the top of the viewer and its bar.
void checkLaterRest(const std::filesystem::path& file, QSize viewSize)
{
    static const TImageList images = createSBarImgs();
    TKyViewer viewer;
    viewer.setFont(Fonts::defaultFont());
    viewer.resize(viewSize);
    TKyScrollBar bar;
    bar.resize(15, viewSize.height() + 4);
    bar.SetImages(&images);
    viewer.SetScrollBar(&bar);
    try {
        viewer.LoadFromFile(file);
    } catch (const PlatformError&) {
        return;
    }
    const QImage shown = viewer.picture();
    const QImage barShown = bar.picture();
    const bool enabled = bar.isEnabled();
    viewer.ensureLaidOut();
    FUZZ_CHECK(viewer.picture() == shown);
    FUZZ_CHECK(bar.picture() == barShown);
    FUZZ_CHECK(bar.isEnabled() == enabled);
    FUZZ_CHECK(bar.DataLen() == viewer.DataLen());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    addPictures(helpFolder());
    return 0;
}

// The input is a help text, laid out at the help page's width and in a narrow viewer. The views
// are low, since a large picture for every paint only slows the fuzzing down.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = helpFolder().write("help.txt", {reinterpret_cast<const char*>(data), size});
    for (const QSize viewSize : {QSize(393, 64), QSize(40, 30)}) {
        TKyViewer viewer;
        viewer.setFont(Fonts::defaultFont());
        viewer.resize(viewSize);
        try {
            viewer.LoadFromFile(file);
        } catch (const PlatformError&) {
        }
        checkViewer(viewer);
        checkLaterRest(file, viewSize);
    }
    checkRest({reinterpret_cast<const char*>(data), size});
    return 0;
}
