#pragma once

#include "ScrollValue.h"

#include <QAccessible>

// The value interface of a scrolled control for assistive tools: its Value from 0 to DataLen,
// set through the control's own SetValue, so that it moves, paints and announces as it does for
// the mouse. Control offers Value(), DataLen() and SetValue().
template <class Control> class AccessibleScrollValue : public QAccessibleValueInterface {
public:
    QVariant currentValue() const override { return scrolled()->Value(); }
    void setCurrentValue(const QVariant& value) override
    {
        scrolled()->SetValue(ScrollValue::fromWide(value.toLongLong()));
    }
    QVariant maximumValue() const override { return scrolled()->DataLen(); }
    QVariant minimumValue() const override { return 0; }

protected:
    virtual Control* scrolled() const = 0;
};
