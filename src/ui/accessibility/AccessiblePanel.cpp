#include "AccessiblePanel.h"

#include "AccessibleGraphic.h"
#include "AccessibleTabRow.h"
#include "GraphicControls.h"
#include "ReadingOrder.h"
#include "SpokenArea.h"
#include "TPanel.h"
#include "UButtons.h"

#include <algorithm>

namespace {

struct Readable {
    QRect bounds;
    QAccessibleInterface* iface;
};

} // namespace

AccessiblePanel::AccessiblePanel(TPanel* panel)
    : AccessibleChildList(panel, QAccessible::Pane)
{
}

TPanel* AccessiblePanel::panel() const { return static_cast<TPanel*>(widget()); }

// The pages are panes named after their tags: a property page would reach the desktop's
// accessibility bus as a second page tab.
QAccessible::Role AccessiblePanel::role() const
{
    return panel()->isWindow() ? QAccessible::Window : QAccessible::Pane;
}

std::vector<QAccessibleInterface*> AccessiblePanel::children() const
{
    std::vector<QWidget*> widgets;
    for (QObject* object : panel()->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow() && !child->isHidden())
            widgets.push_back(child);
    // Later widgets lie above earlier ones, and every widget lies above the painted components.
    const auto coveredFrom = [&](QRect bounds, std::size_t firstAbove) {
        return std::any_of(widgets.begin() + std::ptrdiff_t(firstAbove), widgets.end(),
                           [&](const QWidget* above) { return above->geometry().contains(bounds); });
    };
    std::vector<Readable> readable;
    // What a screen reader is sent to when the page changes comes after what the page shows, and
    // leaves its reading order as it was.
    std::vector<QAccessibleInterface*> spoken;
    for (const auto& control : panel()->controls())
        if (control->Visible() && AccessibleGraphic::readable(*control) && !coveredFrom(control->boundsRect(), 0)) {
            if (dynamic_cast<const TSpokenArea*>(control.get()))
                spoken.push_back(AccessibleGraphic::of(*control));
            else
                readable.push_back({control->boundsRect(), AccessibleGraphic::of(*control)});
        }
    // The page tags are read as one row, which holds them.
    QRect tagRow;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (qobject_cast<TKyPageTag*>(widgets[i])) {
            tagRow |= widgets[i]->geometry();
            continue;
        }
        if (!coveredFrom(widgets[i]->geometry(), i + 1))
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widgets[i]))
                readable.push_back({widgets[i]->geometry(), iface});
    }
    if (!tagRow.isEmpty())
        readable.push_back({tagRow, AccessibleTabRow::of(*panel())});

    std::vector<QRect> boxes;
    for (const Readable& item : readable)
        boxes.push_back(item.bounds);
    std::vector<QAccessibleInterface*> ordered;
    for (const int i : readingOrder(boxes))
        ordered.push_back(readable[std::size_t(i)].iface);
    ordered.insert(ordered.end(), spoken.begin(), spoken.end());
    return ordered;
}
