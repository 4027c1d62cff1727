// The help and the result table read part by part. With a screen reader listening, Tab sends the
// reader from the page tags into the help or the table and back; while the reader is in the help,
// the scroll keys move its caret by lines and pages, and while it is in the table, the arrows, Home
// and End walk the rows. Without a reader the keys do what they always did: a caret nobody hears
// would only change how the help scrolls.
#include "FrmMain.h"

#include "AccessibleGraphic.h"
#include "AccessibleViewer.h"
#include "ReaderFocus.h"
#include "TKyViewer.h"
#include "UButtons.h"

#include <QKeyEvent>
#include <algorithm>
#include <optional>

namespace {

enum class ReaderKey { Tab, Down, Up, PageDown, PageUp, Home, End };

std::optional<ReaderKey> readerKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Backtab || event.key() == Qt::Key_Tab)
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ? std::optional(ReaderKey::Tab)
                                                                             : std::nullopt;
    // Ctrl+Home and Ctrl+End, the ends of a text elsewhere, are the same as Home and End here.
    if (modifiers != Qt::NoModifier &&
        !(modifiers == Qt::ControlModifier && (event.key() == Qt::Key_Home || event.key() == Qt::Key_End)))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Down: return ReaderKey::Down;
    case Qt::Key_Up: return ReaderKey::Up;
    case Qt::Key_PageDown: return ReaderKey::PageDown;
    case Qt::Key_PageUp: return ReaderKey::PageUp;
    case Qt::Key_Home: return ReaderKey::Home;
    case Qt::Key_End: return ReaderKey::End;
    default: return std::nullopt;
    }
}

} // namespace

bool TMainForm::readByKey(const QKeyEvent& event)
{
    if (!QAccessible::isActive() || focusWidget() == NameEd)
        return false;
    if (!AboutPan->isHidden())
        return readHelpByKey(event);
    if (!ReportPan->isHidden() && SavePan->isHidden())
        return readRowsByKey(event);
    return false;
}

bool TMainForm::readHelpByKey(const QKeyEvent& event)
{
    const std::optional<ReaderKey> key = readerKeyOf(event);
    auto* help = dynamic_cast<AccessibleViewer*>(QAccessible::queryAccessibleInterface(HelpViewer));
    if (!key || !help)
        return false;
    const bool inHelp = ReaderFocus::isOn(help);
    if (*key == ReaderKey::Tab) {
        if (inHelp)
            announceFocus(AboutTag);
        else
            ReaderFocus::moveTo(help);
        return true;
    }
    if (!inHelp)
        return false;
    using Move = AccessibleViewer::CaretMove;
    switch (*key) {
    case ReaderKey::Down: help->moveCaret(Move::NextLine); break;
    case ReaderKey::Up: help->moveCaret(Move::PreviousLine); break;
    case ReaderKey::PageDown: help->moveCaret(Move::NextPage); break;
    case ReaderKey::PageUp: help->moveCaret(Move::PreviousPage); break;
    case ReaderKey::Home: help->moveCaret(Move::Start); break;
    case ReaderKey::End: help->moveCaret(Move::End); break;
    case ReaderKey::Tab: break;
    }
    return true;
}

bool TMainForm::readRowsByKey(const QKeyEvent& event)
{
    const std::optional<ReaderKey> key = readerKeyOf(event);
    TImage* shown = TableImg->Visible() ? TableImg : GraphImg->Visible() ? GraphImg : nullptr;
    if (!key || *key == ReaderKey::PageDown || *key == ReaderKey::PageUp || !shown)
        return false;
    QAccessibleInterface* list = AccessibleGraphic::of(*shown);
    const int count = list->childCount();
    if (count == 0)
        return false;
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i)
        if (ReaderFocus::isOn(list->child(i)))
            current = i;
    if (*key == ReaderKey::Tab && current >= 0) {
        announceFocus(shown == TableImg ? TableTag : GraphTag);
        return true;
    }
    int row = std::clamp(m_readerRow, 0, count - 1);
    if (current >= 0) {
        switch (*key) {
        case ReaderKey::Down: row = std::min(current + 1, count - 1); break;
        case ReaderKey::Up: row = std::max(current - 1, 0); break;
        default: break;
        }
    }
    if (*key == ReaderKey::Home)
        row = 0;
    if (*key == ReaderKey::End)
        row = count - 1;
    m_readerRow = row;
    // At either end the reader stays where it is, and says nothing again.
    if (row != current)
        ReaderFocus::moveTo(list->child(row));
    return true;
}
