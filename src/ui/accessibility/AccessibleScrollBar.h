#pragma once

#include "AccessibleScrollValue.h"

#include <QAccessibleWidget>

class TKyScrollBar;

// The scroll bar for assistive tools: its Value from 0 to DataLen, moved a line at a time.
class AccessibleScrollBar : public QAccessibleWidget, public AccessibleScrollValue<TKyScrollBar> {
public:
    explicit AccessibleScrollBar(TKyScrollBar* bar);

    void* interface_cast(QAccessible::InterfaceType t) override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QVariant minimumStepSize() const override;

private:
    TKyScrollBar* scrolled() const override;
};
