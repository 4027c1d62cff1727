/*
 * Presents a page tag to assistive technology as a tab, adding to the button's state whether it is
 * selected.
 */
#include "AccessiblePageTag.h"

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
