#pragma once

#include "AccessibleChildList.h"
#include "AccessiblePart.h"

#include <vector>

class TKyPageTag;
class TPanel;

// The page tags that stand on one panel, as one page tab list for assistive tools: a reader then
// counts the tabs of the row ("2 of 3") and not the page beside them.
class AccessibleTabRow : public AccessibleChildList<AccessiblePart> {
public:
    // The panel's row, made when first asked for and released with the panel.
    static QAccessibleInterface* of(TPanel& panel);
    // The row a tag belongs to.
    static QAccessibleInterface* rowOf(const TKyPageTag& tag);
    static std::vector<TKyPageTag*> tagsOf(const TPanel& panel);

    explicit AccessibleTabRow(TPanel& panel);

    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget& host() const override;
    // The tabs, in the order of the tags.
    std::vector<QAccessibleInterface*> children() const override;

    TPanel& m_panel;
};
