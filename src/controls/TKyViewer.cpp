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
#include <QApplication>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QTimerEvent>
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

std::int32_t dataLenOf(std::int64_t textHeight, std::int32_t viewHeight)
{
    return std::int32_t(std::clamp<std::int64_t>(textHeight - viewHeight, 0, INT32_MAX));
}

// A slice of the rest laid out between two turns of the event loop: short enough that a key
// waits no longer than a frame for it.
constexpr qint64 SliceMilliseconds = 8;

} // namespace

// The layout of a file's text, stopped where its lines passed the first screen.
struct TKyViewer::PendingLayout {
    PendingLayout(TKyViewer& viewer, std::string_view text)
        : layout(viewer.m_Lines, viewer.font(), viewer.width(), viewer.m_FileName.parent_path(), *viewer.m_widths)
        , text(text)
        , next(TextLines(text).begin())
        , viewHeight(viewer.height())
    {
    }
    // The text from the first line not laid out yet.
    std::string_view rest() const
    {
        return next == std::default_sentinel ? std::string_view{} : text.substr(std::size_t((*next).data() - text.data()));
    }

    MarkupLayout layout;
    std::string_view text;
    TextLines::Iterator next;
    // The viewer's height when the text was loaded, which its length is measured against.
    std::int32_t viewHeight;
};

TKyViewer::TKyViewer(QWidget* owner)
    : TCustomControl(owner)
    , m_widths(std::make_unique<CachedTextWidths>())
{
}

TKyViewer::~TKyViewer() { SetScrollBar(nullptr); }

void TKyViewer::SetLines(std::vector<std::string> lines)
{
    dropPending();
    m_waiting.reset();
    m_Source = std::move(lines);
    m_sourceText.reset();
    if (linesCanWait()) {
        // Nobody sees a hidden viewer's lines: they are laid out when it is first shown or drawn,
        // or when anything asks for them, at the size and in the font of now.
        m_waiting = WaitingLines{size(), font()};
        m_Lines.clear();
        m_scroll.setDataLen(0);
        showValue(0);
        return;
    }
    layOut([this](MarkupLayout& layout) { layout.run(m_Source); });
}

// A list may wait while the viewer is hidden, has no bar that shows its length, no assistive
// technology may read it, and its layout can raise no error (the errors stay SetLines'). A picture
// is read when the list is laid out, so a list with one is laid out at once.
bool TKyViewer::linesCanWait() const
{
    if (isVisible() || m_ScrollBar || QAccessible::isActive())
        return false;
    std::string text;
    for (const std::string& line : m_Source) {
        if (line.find_first_of("\r\n") != std::string::npos || line.starts_with("#I"))
            return false;
        text += line;
        text += '\n';
    }
    TLines lines;
    MarkupLayout layout(lines, font(), width(), m_FileName.parent_path(), *m_widths);
    try {
        layout.checkRest(text, 0);
    } catch (...) {
        return false;
    }
    return true;
}

void TKyViewer::layOutWaiting()
{
    const WaitingLines waiting = *m_waiting;
    m_waiting.reset();
    const std::string before = QAccessible::isActive() ? linesText() : std::string();
    m_Lines.clear();
    update();
    MarkupLayout layout(m_Lines, waiting.font, waiting.size.width(), m_FileName.parent_path(), *m_widths);
    layout.run(m_Source);
    m_scroll.setDataLen(dataLenOf(layout.CurY(), waiting.size.height()));
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toQString(before), toQString(linesText()));
        QAccessible::updateAccessibility(&event);
    }
}

const std::vector<std::string>& TKyViewer::Source() const
{
    ensureLaidOut();
    if (m_sourceText) {
        const std::vector<std::string_view> lines = splitLines(*m_sourceText);
        m_Source.assign(lines.begin(), lines.end());
        m_sourceText.reset();
    }
    return m_Source;
}

void TKyViewer::layOut(const std::function<void(MarkupLayout&)>& run)
{
    const std::string before = QAccessible::isActive() ? linesText() : std::string();
    m_Lines.clear();
    update();
    MarkupLayout layout(m_Lines, font(), width(), m_FileName.parent_path(), *m_widths);
    run(layout);
    m_scroll.setDataLen(dataLenOf(layout.CurY(), height()));
    SyncScrollBar();
    showValue(0);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toQString(before), toQString(linesText()));
        QAccessible::updateAccessibility(&event);
    }
}

void TKyViewer::layOutText()
{
    const std::string before = QAccessible::isActive() ? linesText() : std::string();
    m_Lines.clear();
    update();
    auto pending = std::make_unique<PendingLayout>(*this, *m_sourceText);
    if (layOutFirstScreen(*pending)) {
        m_pending = std::move(pending);
        // Whatever the user does next may need the whole text: the rest is laid out first.
        qApp->installEventFilter(this);
    } else {
        pending->layout.runUntil(pending->next, std::default_sentinel, INT64_MAX);
        m_scroll.setDataLen(dataLenOf(pending->layout.CurY(), height()));
    }
    SyncScrollBar();
    showValue(0);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toQString(before), toQString(linesText()));
        QAccessible::updateAccessibility(&event);
    }
}

// The first screen shows the lines that start on it and, in the bar, the length of the whole
// text, but only through the thumb's length, which stops changing at some length. The rest is
// left for later when the lines so far and what the rest adds at least reach that length, and
// the rest raises no error (one is raised where a layout of the whole text raises it).
bool TKyViewer::layOutFirstScreen(PendingLayout& pending)
{
    MarkupLayout& layout = pending.layout;
    const std::int64_t screen = height();
    if (layout.runUntil(pending.next, std::default_sentinel, screen) || QAccessible::isActive())
        return false;
    const std::int64_t settled = screen + std::max(m_ScrollBar ? m_ScrollBar->settledDataLen() : 0, 1);
    std::int64_t least = 0;
    try {
        least = layout.CurY() + layout.checkRest(pending.rest(), settled - layout.CurY());
    } catch (...) {
        return false;
    }
    if (least < settled) {
        if (layout.runUntil(pending.next, std::default_sentinel, settled))
            return false;
        least = layout.CurY();
    }
    m_scroll.setDataLen(dataLenOf(least, pending.viewHeight));
    return true;
}

void TKyViewer::ensureLaidOut() const
{
    // Laying the rest out changes no answer the viewer gives, only when it is found.
    if (m_waiting)
        const_cast<TKyViewer*>(this)->layOutWaiting();
    if (m_pending)
        const_cast<TKyViewer*>(this)->layOutRest(Slice::Rest);
}

void TKyViewer::layOutRest(Slice slice)
{
    PendingLayout& pending = *m_pending;
    MarkupLayout& layout = pending.layout;
    const std::string before = QAccessible::isActive() ? linesText() : std::string();
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    try {
        do {
            ended = layout.runUntil(pending.next, std::default_sentinel, layout.CurY() + 4 * std::int64_t(height()));
        } while (!ended && (slice == Slice::Rest || clock.elapsed() < SliceMilliseconds));
    } catch (...) {
        // Only a failure to find memory comes here: the rest was read for errors before.
        dropPending();
        throw;
    }
    if (!ended)
        return;
    m_scroll.setDataLen(dataLenOf(layout.CurY(), pending.viewHeight));
    dropPending();
    SyncScrollBar();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toQString(before), toQString(linesText()));
        QAccessible::updateAccessibility(&event);
    }
}

void TKyViewer::dropPending()
{
    if (!m_pending)
        return;
    m_pending.reset();
    qApp->removeEventFilter(this);
    if (m_sliceTimer != 0)
        killTimer(m_sliceTimer);
    m_sliceTimer = 0;
}

void TKyViewer::showEvent(QShowEvent* event)
{
    if (m_waiting)
        layOutWaiting();
    TCustomControl::showEvent(event);
}

void TKyViewer::paintEvent(QPaintEvent* event)
{
    TCustomControl::paintEvent(event);
    // The rest goes on once the first screen is shown, and not before.
    if (m_pending && m_sliceTimer == 0)
        m_sliceTimer = startTimer(0);
}

void TKyViewer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sliceTimer && m_pending)
        layOutRest(Slice::Short);
    TCustomControl::timerEvent(event);
}

// Input reaches the text only while the viewer is shown; typing on another page does not wait.
bool TKyViewer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (isVisible())
            ensureLaidOut();
        break;
    default: break;
    }
    return TCustomControl::eventFilter(watched, event);
}

std::string TKyViewer::plainText() const
{
    ensureLaidOut();
    return linesText();
}

std::string TKyViewer::linesText() const
{
    std::string text;
    const TLines& lines = Lines();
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
    dropPending();
    m_waiting.reset();
    m_FileName = path;
    // The text is kept whole, and its lines are laid out as views into it: a long help is not
    // copied line by line into strings that only the layout reads.
    m_Source.clear();
    m_sourceText = ContentText::asCp1251(std::move(text));
    layOutText();
}

void TKyViewer::SetValue(std::int32_t value)
{
    ensureLaidOut();
    showValue(value);
}

void TKyViewer::showValue(std::int32_t value)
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
    // A bar shows the length of the whole list.
    if (bar && m_waiting)
        layOutWaiting();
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
    // The thumb drawn for the part laid out so far is the whole text's only at the height it
    // was found for.
    if (m_pending && m_pending->viewHeight != height())
        ensureLaidOut();
    SyncScrollBar();
    Paint();
    TCustomControl::resizeEvent(event);
}

QSize TKyViewer::minimumControlSize() const { return {20, 20}; }

TColor TKyViewer::background() const { return m_Color; }

void TKyViewer::draw(Canvas& canvas) const
{
    // A file's rest is not needed for the first screen; a waiting list is.
    if (m_waiting)
        const_cast<TKyViewer*>(this)->layOutWaiting();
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
