#include "TKyViewer.h"

#include "CachedTextWidths.h"
#include "Canvas.h"
#include "ContentText.h"
#include "ErrorText.h"
#include "FileMessage.h"
#include "MarkupLayout.h"
#include "PlatformError.h"
#include "QtText.h"
#include "TKyScrollBar.h"
#include "TextLines.h"
#include "WholeFile.h"

#include <QAccessible>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Text placed wholly beside the bitmap is not drawn at all: far-off coordinates mean nothing to
// the text renderer.
void textOutClipped(Canvas& canvas, std::int64_t x, int y, int textWidth, std::string_view text)
{
    if (x >= canvas.width() || x + textWidth <= 0)
        return;
    canvas.textOut(int(x), y, text);
}

} // namespace

TKyViewer::TKyViewer(QWidget* owner)
    : TCustomControl(owner)
    , m_widths(std::make_unique<CachedTextWidths>())
{
}

TKyViewer::~TKyViewer() { SetScrollBar(nullptr); }

void TKyViewer::SetLines(std::vector<std::string> lines)
{
    m_Source = std::move(lines);
    m_sourceText.reset();
    layOut([this](MarkupLayout& layout) { layout.run(m_Source); });
}

const std::vector<std::string>& TKyViewer::Source() const
{
    if (m_sourceText) {
        const std::vector<std::string_view> lines = splitLines(*m_sourceText);
        m_Source.assign(lines.begin(), lines.end());
        m_sourceText.reset();
    }
    return m_Source;
}

void TKyViewer::layOut(const std::function<void(MarkupLayout&)>& run)
{
    const std::string before = QAccessible::isActive() ? plainText() : std::string();
    m_Lines.clear();
    update();
    MarkupLayout layout(m_Lines, font(), width(), m_FileName.parent_path(), *m_widths);
    run(layout);
    m_scroll.setDataLen(std::int32_t(std::clamp<std::int64_t>(layout.CurY() - height(), 0, INT32_MAX)));
    SyncScrollBar();
    SetValue(0);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toQString(before), toQString(plainText()));
        QAccessible::updateAccessibility(&event);
    }
}

std::string TKyViewer::plainText() const
{
    std::string text;
    const TLines& lines = allLines();
    for (const auto& line : lines) {
        if (&line != &lines.front())
            text += '\n';
        text += line->Text;
    }
    return text;
}

void TKyViewer::LoadFromFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    LargeText text;
    if (const int reason = readWholeFile(path, text))
        throw EFOpenError(fileMessage("Не удалось открыть файл", path, systemErrorText(reason)));
    m_FileName = path;
    // The text is kept whole, and its lines are laid out as views into it: a long help is not
    // copied line by line into strings that only the layout reads.
    m_Source.clear();
    m_sourceText = ContentText::asCp1251(std::move(text));
    layOut([this](MarkupLayout& layout) { layout.run(TextLines(*m_sourceText)); });
}

void TKyViewer::SetValue(std::int32_t value)
{
    if (!m_scroll.set(value))
        return;
    m_scroll.show(*this);
    if (m_ScrollBar && !m_Syncing)
        m_ScrollBar->SetValue(m_scroll.value());
}

void TKyViewer::SyncScrollBar()
{
    if (!m_ScrollBar)
        return;
    m_ScrollBar->SetDataLen(m_scroll.dataLen());
    m_ScrollBar->SetViewH(height());
    if (!m_Syncing && m_ScrollBar)
        m_ScrollBar->SetValue(m_scroll.value());
}

void TKyViewer::ScrollBarChange(QObject*)
{
    if (!m_ScrollBar)
        return;
    struct SyncingScope {
        bool& flag;
        explicit SyncingScope(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~SyncingScope() { flag = false; }
    } syncing(m_Syncing);
    SetValue(m_ScrollBar->Value());
}

// The viewer holds a guarded pointer: the window may destroy the bar before the viewer, and the
// viewer must then not write to it.
void TKyViewer::SetScrollBar(TKyScrollBar* bar)
{
    if (bar == m_ScrollBar.data())
        return;
    if (m_ScrollBar)
        m_ScrollBar->SetOnChange(nullptr);
    m_ScrollBar = bar;
    SyncScrollBar();
    if (m_ScrollBar)
        m_ScrollBar->SetOnChange([this](QObject* Sender) { ScrollBarChange(Sender); });
}

void TKyViewer::SetColor(TColor value)
{
    m_Color = value;
    update();
}

void TKyViewer::resizeEvent(QResizeEvent* event)
{
    SyncScrollBar();
    Paint();
    TCustomControl::resizeEvent(event);
}

QSize TKyViewer::minimumControlSize() const { return {20, 20}; }

TColor TKyViewer::background() const { return m_Color; }

void TKyViewer::draw(Canvas& canvas) const
{
    const int h = height();
    if (m_Lines.empty())
        return;

    // Lines are stacked without gaps, so both ends of the visible run are found by bisection.
    const auto begin = m_Lines.begin();
    auto first = std::partition_point(begin, m_Lines.end(), [this](const auto& line) {
        return std::int64_t(line->Y) + line->Height < m_scroll.value();
    });
    if (first == m_Lines.end())
        first = std::prev(m_Lines.end());
    auto last = std::partition_point(
        first, m_Lines.end(), [this, h](const auto& line) { return std::int64_t(line->Y) - m_scroll.value() < h; });
    if (last == m_Lines.end())
        last = std::prev(m_Lines.end());
    for (auto it = first; it <= last; ++it) {
        const TTextLine& line = **it;
        const int y = line.Y - m_scroll.value();
        if (line.Bitmap)
            DrawImageLine(canvas, line, y);
        else if (y >= 0 && y + line.Height < h)
            DrawTextLine(canvas, line, y);
    }
}

void TKyViewer::DrawTextLine(Canvas& canvas, const TTextLine& line, int y) const
{
    if (line.Text.empty())
        return;
    canvas.setFont(viewerFont(font(), line.FontSize, line.Bold));
    canvas.setFontColor(line.FontColor);
    switch (line.Align) {
    case TLineAlign::Left: textOutClipped(canvas, line.X, y, line.Width, line.Text); break;
    case TLineAlign::Center:
        textOutClipped(canvas, line.X + (std::int64_t(width()) - line.X - line.Width) / 2, y, line.Width, line.Text);
        break;
    case TLineAlign::Justify: drawJustified(canvas, line, y); break;
    }
}

// A justified line spreads its words so that the last one ends at the right edge; the gaps
// are rounded one by one from a single-precision gap, as the platform computes them.
void TKyViewer::drawJustified(Canvas& canvas, const TTextLine& line, int y) const
{
    std::vector<std::string> words;
    for (std::string_view rest = line.Text; !rest.empty();) {
        const auto [word, next] = SplitFirstWord(rest);
        if (!word.empty())
            words.emplace_back(word);
        rest = next;
    }
    if (words.size() < 2 || words.size() > std::size_t(MaxJustifiedWords)) {
        textOutClipped(canvas, line.X, y, line.Width, line.Text);
        return;
    }
    std::vector<int> widths;
    for (const std::string& word : words)
        widths.push_back(canvas.textWidth(word));
    const std::vector<std::int64_t> offsets = justifiedOffsets(std::int64_t(width()) - line.X, widths);
    for (std::size_t k = 0; k < words.size(); ++k)
        textOutClipped(canvas, line.X + offsets[k], y, widths[k], words[k]);
}

void TKyViewer::DrawImageLine(Canvas& canvas, const TTextLine& line, int y) const
{
    std::int64_t x = line.X;
    if (line.Align != TLineAlign::Left)
        x += (std::int64_t(width()) - line.X - line.Width) / 2;
    if (x >= canvas.width() || x + line.Width <= 0)
        return;
    canvas.draw(int(x), y, *line.Bitmap, Canvas::Resample::Smooth);
}
