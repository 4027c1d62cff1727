// The self-drawn controls: one paint of each, the viewer's layout of the shipped help text, of a
// long help made from it (unique prose, and beside it its paragraphs repeated) and of generated
// mark-up up to 10 MB (it should grow linearly), and a viewer paint in the middle of such texts
// (it should not grow with the text). A loaded file is laid out up to its first screen at once
// and the rest later: the layouts here take the whole text, and the first screen alone is
// measured beside them.
// The paints run at scale 1 and 2 (a screen of twice the density: four times the pixels).
// Each layout runs cold, with a new viewer and so a new width cache in every iteration as at a
// start of the program, and warm, one viewer laying the same text out again. Qt's own font caches
// stay warm after the first iteration in both; bench/help_size.sh measures whole starts.
#include "Canvas.h"
#include "Fonts.h"
#include "MarkupLayout.h"
#include "SBarImgs.h"
#include "ShuffledHelp.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "UButtons.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

namespace {

const QFont windowFont() { return Fonts::pixelFont("Arial", 13); }

// Mark-up like the help text: headings, justified paragraphs of Russian-looking words, indents,
// colours and sizes, about `bytes` long.
std::vector<std::string> generatedMarkup(std::size_t bytes)
{
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> letter(0xE0, 0xFF), wordLength(1, 11), paragraphWords(20, 120);
    std::vector<std::string> lines;
    std::size_t size = 0;
    const auto add = [&](std::string line) {
        size += line.size() + 2;
        lines.push_back(std::move(line));
    };
    for (int paragraph = 0; size < bytes; ++paragraph) {
        if (paragraph % 10 == 0) {
            for (const char* command : {"#M", "#S=12", "#B+", "#C=10444800"})
                add(command);
            add("\xc3\xeb\xe0\xe2\xe0 " + std::to_string(paragraph / 10 + 1));
            for (const char* command : {"#S=10", "#B-", "#C=0", "#W"})
                add(command);
        }
        add(paragraph % 7 == 3 ? "#X=16" : "#X=0");
        std::string line;
        for (int w = paragraphWords(random); w > 0; --w) {
            for (int n = wordLength(random); n > 0; --n)
                line += char(letter(random));
            line += w % 9 == 0 ? "," : "";
            if (line.size() > 70) {
                add(line);
                line.clear();
            } else {
                line += ' ';
            }
        }
        add(line);
        add("");
    }
    return lines;
}

// The source tree from KORDINEL_SOURCE_DIR, as bench/table.sh sets it; otherwise from this file's
// name, which is relative to the build folder when the compiler cache rewrites paths.
std::filesystem::path shippedHelp()
{
    const QString source = qEnvironmentVariable("KORDINEL_SOURCE_DIR");
    const std::filesystem::path root = source.isEmpty() ? std::filesystem::path(__FILE__).parent_path().parent_path()
                                                        : std::filesystem::path(source.toStdString());
    return root / "data" / "Data" / "help.txt";
}

struct HelpViewer {
    TKyViewer viewer;
    HelpViewer()
    {
        viewer.setFont(windowFont());
        viewer.resize(393, 336);
    }
};

void ButtonPaint(benchmark::State& state)
{
    TKyButton button;
    button.setFont(windowFont());
    button.resize(129, 33);
    button.SetCaption("\xd1\xeb\xe5\xe4\xf3\xfe\xf9\xe8\xe9 >");
    for (auto _ : state)
        benchmark::DoNotOptimize(button.picture(int(state.range(0))));
}
BENCHMARK(ButtonPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PageTagPaint(benchmark::State& state)
{
    TKyPageTag tag;
    tag.setFont(windowFont());
    tag.resize(97, 33);
    tag.SetCaption("\xce \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5");
    tag.SetSelected(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(tag.picture(int(state.range(0))));
}
BENCHMARK(PageTagPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void ScrollBarPaint(benchmark::State& state)
{
    const TImageList images = createSBarImgs();
    TKyScrollBar bar;
    bar.resize(15, 340);
    bar.SetImages(&images);
    bar.SetViewH(336);
    bar.SetDataLen(1664);
    bar.SetValue(800);
    for (auto _ : state)
        benchmark::DoNotOptimize(bar.picture(int(state.range(0))));
}
BENCHMARK(ScrollBarPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

enum Cache { Warm, Cold };

// Lays a text out in every iteration with the given call, on a new viewer each time when cold.
template <class Load>
void layOut(benchmark::State& state, Load load)
{
    std::optional<HelpViewer> h(std::in_place);
    for (auto _ : state) {
        if (state.range(1) == Cold) {
            state.PauseTiming();
            h.emplace();
            state.ResumeTiming();
        }
        load(h->viewer);
        h->viewer.ensureLaidOut();
    }
    if (h->viewer.Lines().empty())
        state.SkipWithError("no text");
    state.counters["lines"] = double(h->viewer.Lines().size());
}

void ViewerLayoutShippedHelp(benchmark::State& state)
{
    layOut(state, [](TKyViewer& viewer) { viewer.LoadFromFile(shippedHelp()); });
}
BENCHMARK(ViewerLayoutShippedHelp)->ArgNames({"", "cold"})->Args({0, Warm})->Args({0, Cold})->Unit(benchmark::kMicrosecond);

// A help text made from the shipped one, in a folder of its own beside the shipped picture, which
// it shows.
class ShuffledHelpFile {
public:
    ShuffledHelpFile(std::size_t bytes, HelpProse prose)
    {
        const std::filesystem::path folder = m_folder.path().toStdString();
        std::filesystem::copy_file(shippedHelp().parent_path() / "graph.bmp", folder / "graph.bmp");
        m_path = folder / "help.txt";
        std::ifstream shipped(shippedHelp(), std::ios::binary);
        const std::string help{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
        std::ofstream(m_path, std::ios::binary) << shuffledHelp(help, bytes, prose);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    std::filesystem::path m_path;
};

void ViewerLayoutHelp(benchmark::State& state)
{
    const ShuffledHelpFile help(std::size_t(state.range(0)), HelpProse(state.range(2)));
    layOut(state, [&](TKyViewer& viewer) { viewer.LoadFromFile(help.path()); });
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ViewerLayoutHelp)
    ->ArgNames({"", "cold", "repeating"})
    ->ArgsProduct({{1 << 20, 10 << 20}, {Warm, Cold}, {int(HelpProse::Unique), int(HelpProse::Repeating)}})
    ->Unit(benchmark::kMillisecond);

// What a start pays for a long help: the file read and checked, its first screen laid out, with a
// new width cache each time.
void ViewerFirstScreenHelp(benchmark::State& state)
{
    const ShuffledHelpFile help(std::size_t(state.range(0)), HelpProse::Unique);
    const TImageList images = createSBarImgs();
    std::optional<HelpViewer> h;
    std::optional<TKyScrollBar> bar;
    for (auto _ : state) {
        state.PauseTiming();
        h.reset();
        bar.emplace();
        bar->resize(15, 340);
        bar->SetImages(&images);
        h.emplace();
        h->viewer.SetScrollBar(&*bar);
        state.ResumeTiming();
        h->viewer.LoadFromFile(help.path());
    }
    if (h->viewer.laidOut())
        state.SkipWithError("laid out whole");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ViewerFirstScreenHelp)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void ViewerPaintShippedHelp(benchmark::State& state)
{
    HelpViewer h;
    h.viewer.LoadFromFile(shippedHelp());
    h.viewer.SetValue(h.viewer.DataLen() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.viewer.picture(int(state.range(0))));
}
BENCHMARK(ViewerPaintShippedHelp)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void ViewerLayoutGenerated(benchmark::State& state)
{
    const std::vector<std::string> text = generatedMarkup(std::size_t(state.range(0)));
    layOut(state, [&](TKyViewer& viewer) { viewer.SetLines(text); });
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ViewerLayoutGenerated)
    ->ArgNames({"", "cold"})
    ->ArgsProduct({{16 << 10, 64 << 10, 256 << 10, 1 << 20, 10 << 20}, {Warm, Cold}})
    ->Unit(benchmark::kMillisecond);

// The reference for the layout above: every width measured on the whole text, as the
// line-breaking rule states it.
class PlainWidths : public TextMeasure {
public:
    void setFont(const QFont& font) override { m_canvas.setFont(font); }
    int width(std::string_view text) override { return m_canvas.textWidth(std::string(text)); }
    int grownWidth(std::string_view text, std::size_t) override { return width(text); }

private:
    Canvas m_canvas{1, 1};
};

void ViewerLayoutGeneratedPlain(benchmark::State& state)
{
    const std::vector<std::string> text = generatedMarkup(std::size_t(state.range(0)));
    PlainWidths widths;
    for (auto _ : state) {
        TKyViewer::TLines lines;
        MarkupLayout(lines, windowFont(), 393, {}, widths).run(text);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ViewerLayoutGeneratedPlain)->Arg(1 << 20)->Arg(10 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

void ViewerPaintMiddle(benchmark::State& state)
{
    HelpViewer h;
    h.viewer.SetLines(generatedMarkup(std::size_t(state.range(0))));
    h.viewer.SetValue(h.viewer.DataLen() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.viewer.picture());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ViewerPaintMiddle)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
