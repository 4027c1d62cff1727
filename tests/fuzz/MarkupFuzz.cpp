#include "Fonts.h"
#include "FuzzCheck.h"
#include "MarkupLayout.h"
#include "PlatformError.h"
#include "QtFuzzApp.h"
#include "QtText.h"
#include "ScratchFolder.h"
#include "TKyViewer.h"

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
    }
    return 0;
}
