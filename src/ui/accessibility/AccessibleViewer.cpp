#include "AccessibleViewer.h"

#include "QtText.h"
#include "TKyViewer.h"

#include <algorithm>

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
    // Only a viewer that scrolls has a value; the others show all they hold.
    if (t == QAccessible::ValueInterface && viewer()->ScrollBar())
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
    return state;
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

AccessibleViewer::LineAt AccessibleViewer::lineAt(int offset) const
{
    int start = 0;
    LineAt found;
    for (const auto& line : viewer()->Lines()) {
        const int length = int(toQString(line->Text).size());
        found = {line.get(), start, length};
        if (offset <= start + length)
            break;
        start += length + 1;
    }
    return found;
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
        const int length = int(toQString(line->Text).size());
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
    const LineAt at = lineAt(startIndex);
    if (!at.line)
        return;
    const int top = viewer()->Value();
    if (at.line->Y < top || at.line->Y + at.line->Height > top + viewer()->height())
        viewer()->SetValue(at.line->Y);
}

QString AccessibleViewer::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
