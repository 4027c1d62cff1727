#pragma once

#include "AccessibleChildList.h"

#include <QAccessibleWidget>

class TPanel;

// A panel (and the window, which is one) for assistive tools. Its children are what a reader
// meets on it, in reading order: the child widgets and the labels and described pictures that
// it paints, leaving out what is hidden and what a widget above covers wholly.
class AccessiblePanel : public AccessibleChildList<QAccessibleWidget> {
public:
    explicit AccessiblePanel(TPanel* panel);

    QAccessible::Role role() const override;

private:
    TPanel* panel() const;
    std::vector<QAccessibleInterface*> children() const override;
};
