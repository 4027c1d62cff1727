/*
 * Recognises the page-switching shortcuts, first by modifiers and then by key; a direction still 0
 * at the end means the press is none of them.
 */
#include "PageTagKeys.h"

#include <QKeyEvent>

std::optional<PageTagStep> pageTagStepOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::MetaModifier))
        return std::nullopt;
    const bool shift = modifiers & Qt::ShiftModifier;
    int direction = 0;
    switch (event.key()) {
    case Qt::Key_Tab: direction = shift ? -1 : 1; break;
    case Qt::Key_Backtab: direction = -1; break;
    // Shift reverses Tab, but with Page Down or Page Up it makes the press no shortcut.
    case Qt::Key_PageDown: direction = shift ? 0 : 1; break;
    case Qt::Key_PageUp: direction = shift ? 0 : -1; break;
    default: break;
    }
    if (direction == 0)
        return std::nullopt;
    const auto row = modifiers & Qt::AltModifier ? PageTagStep::Row::SubPages : PageTagStep::Row::Pages;
    return PageTagStep{row, direction};
}
