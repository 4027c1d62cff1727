/*
 * Adds to the button's object what makes it a tab: the selected state, and a parent that is the
 * row of tags instead of the panel.
 */
#include "AccessiblePageTag.h"

#include "AccessibleTabRow.h"
#include "UButtons.h"

AccessiblePageTag::AccessiblePageTag(TKyPageTag* tag)
    : AccessibleButton(tag, QAccessible::PageTab)
{
}

QAccessible::State AccessiblePageTag::state() const
{
    QAccessible::State state = AccessibleButton::state();
    state.selectable = true;
    state.selected = static_cast<TKyPageTag*>(widget())->Selected();
    return state;
}

QAccessibleInterface* AccessiblePageTag::parent() const
{
    if (QAccessibleInterface* row = AccessibleTabRow::rowOf(*static_cast<TKyPageTag*>(widget())))
        return row;
    // A tag that does not stand on a TPanel has no row and keeps its ordinary parent.
    return AccessibleButton::parent();
}
