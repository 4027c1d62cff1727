#include "AccessibleViewer.h"

#include "QtText.h"
#include "ReaderFocus.h"
#include "SpokenArea.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"

#include <algorithm>
#include <utility>

AccessibleViewer::AccessibleViewer(TKyViewer* viewer)
    : QAccessibleWidget(viewer, QAccessible::Document)
{
}

TKyViewer* AccessibleViewer::viewer() const { return static_cast<TKyViewer*>(widget()); }

QString AccessibleViewer::plainText() const { return toQString(viewer()->plainText()); }

void* AccessibleViewer::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    // Only a viewer that scrolls has a value; the others show all they hold. While a reader reads
    // the text by its caret, the caret tells where it is: a screen reader would read the whole
    // text's name and line again at every scroll of the value, breaking into its reading.
    if (t == QAccessible::ValueInterface && viewer()->ScrollBar() && !ReaderFocus::isOn(this))
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::Role AccessibleViewer::role() const
{
    return viewer()->ScrollBar() ? QAccessible::Document : QAccessible::StaticText;
}

QString AccessibleViewer::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && role() == QAccessible::StaticText)
        return plainText().simplified();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleViewer::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    if (role() == QAccessible::Document) {
        state.focusable = true;
        state.focused = !state.invisible && ReaderFocus::isOn(this);
    }
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleViewer::relations(QAccessible::Relation match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related = QAccessibleWidget::relations(match);
    if (QAccessibleInterface* speaker = match & QAccessible::Labelled ? SpokenPlace::speakerOf(this) : nullptr)
        related.append({speaker, QAccessible::Labelled});
    return related;
}

void AccessibleViewer::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleViewer::text(int startOffset, int endOffset) const
{
    const QString all = plainText();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int AccessibleViewer::characterCount() const { return int(plainText().size()); }

namespace {

// Each Windows-1251 byte of a line is one character of the plain text.
int lengthOf(const TTextLine& line) { return int(line.Text.size()); }

} // namespace

AccessibleViewer::LineAt AccessibleViewer::lineAt(int offset) const
{
    int start = 0;
    int index = 0;
    LineAt found;
    for (const auto& line : viewer()->Lines()) {
        const int length = lengthOf(*line);
        found = {line.get(), index++, start, length};
        if (offset <= start + length)
            break;
        start += length + 1;
    }
    return found;
}

AccessibleViewer::LineAt AccessibleViewer::lineNumber(int index) const
{
    const TKyViewer::TLines& lines = viewer()->Lines();
    if (lines.empty())
        return {};
    index = std::clamp(index, 0, int(lines.size()) - 1);
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += lengthOf(*lines[std::size_t(i)]) + 1;
    return {lines[std::size_t(index)].get(), index, start, lengthOf(*lines[std::size_t(index)])};
}

int AccessibleViewer::cursorPosition() const { return std::clamp(m_caret, 0, characterCount()); }

void AccessibleViewer::setCursorPosition(int position)
{
    position = std::clamp(position, 0, characterCount());
    if (const LineAt at = lineAt(position); at.line)
        showLine(*at.line);
    if (std::exchange(m_caret, position) == position || !QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(viewer(), position);
    QAccessible::updateAccessibility(&event);
}

void AccessibleViewer::moveCaret(CaretMove move)
{
    const TKyViewer::TLines& lines = viewer()->Lines();
    const LineAt at = lineAt(cursorPosition());
    if (!at.line)
        return;
    // A page is what the scroll bar moves for Page Up and Page Down.
    const int page = viewer()->ScrollBar() ? viewer()->ScrollBar()->pageStep() : viewer()->height();
    const auto firstFrom = [&](std::int64_t y) {
        return int(std::partition_point(lines.begin(), lines.end(), [y](const auto& line) { return line->Y < y; }) -
                   lines.begin());
    };
    int target = at.index;
    switch (move) {
    case CaretMove::NextLine: target = at.index + 1; break;
    case CaretMove::PreviousLine: target = at.index - 1; break;
    case CaretMove::NextPage: target = std::max(at.index + 1, firstFrom(std::int64_t(at.line->Y) + page)); break;
    case CaretMove::PreviousPage: target = std::min(at.index - 1, firstFrom(std::int64_t(at.line->Y) - page)); break;
    case CaretMove::Start: target = 0; break;
    case CaretMove::End: target = int(lines.size()) - 1; break;
    }
    setCursorPosition(lineNumber(target).start);
}

// Characters are placed evenly along their line: the viewer measures whole lines, and a reader
// needs the line's place more than the exact place of a letter.
QRect AccessibleViewer::characterRect(int offset) const
{
    const LineAt at = lineAt(offset);
    if (!at.line)
        return {};
    const TTextLine& line = *at.line;
    int left = line.X;
    if (line.Align == TLineAlign::Center)
        left += (viewer()->width() - line.X - line.Width) / 2;
    const int extent = line.Align == TLineAlign::Justify ? viewer()->width() - line.X : line.Width;
    const int column = offset - at.start;
    const int x = at.length > 0 ? left + extent * column / at.length : left;
    const int w = at.length > 0 ? std::max(1, extent / at.length) : 1;
    const QPoint topLeft = viewer()->mapToGlobal(QPoint(x, line.Y - viewer()->Value()));
    return QRect(topLeft, QSize(w, line.Height));
}

int AccessibleViewer::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = viewer()->mapFromGlobal(point);
    if (!viewer()->rect().contains(local))
        return -1;
    const int y = local.y() + viewer()->Value();
    int start = 0;
    for (const auto& line : viewer()->Lines()) {
        const int length = lengthOf(*line);
        if (y >= line->Y && y < line->Y + line->Height) {
            const int extent = std::max(1, line->Width);
            return start + std::clamp((local.x() - line->X) * length / extent, 0, length);
        }
        start += length + 1;
    }
    return -1;
}

void AccessibleViewer::scrollToSubstring(int startIndex, int)
{
    if (const LineAt at = lineAt(startIndex); at.line)
        showLine(*at.line);
}

// A screen reader reading the text aloud asks for it a sentence or a line at a time as it goes, and
// the view follows what it asks for: this Qt does not pass on a reader's own request to scroll.
QString AccessibleViewer::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const
{
    QString found = QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    const bool reading = boundaryType == QAccessible::SentenceBoundary || boundaryType == QAccessible::LineBoundary;
    if (reading && role() == QAccessible::Document && !found.isEmpty())
        if (const LineAt at = lineAt(*startOffset); at.line)
            showLine(*at.line);
    return found;
}

// A line below the view comes to its top and a line above it to its bottom, so that the view turns
// a page at a time while a reader goes through the text, and the text that follows (or comes
// before) shows with the line. A line taller than the view shows its top.
void AccessibleViewer::showLine(const TTextLine& line) const
{
    const int top = viewer()->Value();
    const int height = viewer()->height();
    if (line.Y + line.Height > top + height)
        viewer()->SetValue(line.Y);
    else if (line.Y < top)
        viewer()->SetValue(std::max(0, std::min(line.Y, line.Y + line.Height - height)));
}

// The text has no attributes: one run without any covers all of it. (A reader that is given an empty
// run at each character joins them into runs that end one character short.)
QString AccessibleViewer::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
