/*
 * Answers for one row by its index, taking text, place and visibility from the list object on each
 * call, so that nothing is stored that could go stale.
 */
#include "AccessibleRow.h"

#include "AccessibleGraphic.h"
#include "ReaderFocus.h"

// The description may have become shorter since this row was made.
bool AccessibleRow::isValid() const { return m_index < m_list.childCount(); }

QWindow* AccessibleRow::window() const { return m_list.window(); }

QAccessibleInterface* AccessibleRow::parent() const { return const_cast<AccessibleGraphic*>(&m_list); }

QString AccessibleRow::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? m_list.rowText(m_index) : QString();
}

QRect AccessibleRow::rect() const { return m_list.rowRect(m_index); }

QAccessible::State AccessibleRow::state() const
{
    QAccessible::State state = m_list.state();
    state.readOnly = true;
    state.focusable = true;
    // A row hidden with its picture never reports the focus, even if the reader's focus is still
    // on it.
    state.focused = !state.invisible && ReaderFocus::isOn(this);
    return state;
}
