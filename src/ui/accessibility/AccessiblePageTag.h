#pragma once

#include "AccessibleButton.h"

class TKyPageTag;

// A page tag for assistive tools: a page tab, selected when its page shows.
class AccessiblePageTag : public AccessibleButton {
public:
    explicit AccessiblePageTag(TKyPageTag* tag);

    QAccessible::State state() const override;
    // The row of tags it stands in.
    QAccessibleInterface* parent() const override;
};
