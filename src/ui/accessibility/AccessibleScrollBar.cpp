/*
 * Offers a scroll bar's value to assistive tools, with the control's own line step as the smallest
 * move.
 */
#include "AccessibleScrollBar.h"

#include "TKyScrollBar.h"

AccessibleScrollBar::AccessibleScrollBar(TKyScrollBar* bar)
    : QAccessibleWidget(bar, QAccessible::ScrollBar)
{
}

TKyScrollBar* AccessibleScrollBar::scrolled() const { return static_cast<TKyScrollBar*>(widget()); }

void* AccessibleScrollBar::interface_cast(QAccessible::InterfaceType t)
{
    // The cast picks the value base, whose address differs from that of the object; a void pointer
    // could not be adjusted later.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant AccessibleScrollBar::minimumStepSize() const { return scrolled()->lineStep(); }
