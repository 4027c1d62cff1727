/*
 * Offers a scroll bar to assistive technology as a value with a range and a step. Nothing is
 * stored here: each call asks the widget.
 */
#include "AccessibleScrollBar.h"

#include "TKyScrollBar.h"

#include <algorithm>

AccessibleScrollBar::AccessibleScrollBar(TKyScrollBar* bar)
    : QAccessibleWidget(bar, QAccessible::ScrollBar)
{
}

TKyScrollBar* AccessibleScrollBar::bar() const { return static_cast<TKyScrollBar*>(widget()); }

void* AccessibleScrollBar::interface_cast(QAccessible::InterfaceType t)
{
    // The cast must come before the conversion to void*, since the value interface is a separate
    // base with its own address.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant AccessibleScrollBar::currentValue() const { return bar()->Value(); }

void AccessibleScrollBar::setCurrentValue(const QVariant& value)
{
    // Clamped while still 64 bits wide, so 3000000000 becomes 2147483647 instead of wrapping to a
    // negative position.
    bar()->SetValue(std::int32_t(std::clamp<qlonglong>(value.toLongLong(), INT32_MIN, INT32_MAX)));
}

QVariant AccessibleScrollBar::maximumValue() const { return bar()->DataLen(); }

QVariant AccessibleScrollBar::minimumValue() const { return 0; }

QVariant AccessibleScrollBar::minimumStepSize() const { return bar()->LineStep(); }
