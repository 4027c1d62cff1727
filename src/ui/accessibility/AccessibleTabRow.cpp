/*
 * Puts a row object between a panel and its page tags: the panel lists the row as its child, the
 * row lists the tags, and a tag finds its row through its parent widget. One row is kept per
 * panel, by id. The tags themselves are looked up afresh on each call, so tags added, hidden or
 * removed need no notice here.
 */
#include "AccessibleTabRow.h"

#include "TPanel.h"
#include "UButtons.h"

#include <map>

namespace {

std::map<const TPanel*, QAccessible::Id>& rows()
{
    static std::map<const TPanel*, QAccessible::Id> made;
    return made;
}

} // namespace

QAccessibleInterface* AccessibleTabRow::of(TPanel& panel)
{
    // The 0 only holds the place until the new row's id is written below.
    auto [it, added] = rows().try_emplace(&panel, 0);
    if (added) {
        it->second = QAccessible::registerAccessibleInterface(new AccessibleTabRow(panel));
        // Connected once per panel, when its row is made. By the time this signal comes the TPanel
        // part is already gone, so the pointer serves as a key only.
        QObject::connect(&panel, &QObject::destroyed, [key = &panel] {
            if (const auto found = rows().find(key); found != rows().end()) {
                QAccessible::deleteAccessibleInterface(found->second);
                rows().erase(found);
            }
        });
    }
    return QAccessible::accessibleInterface(it->second);
}

QAccessibleInterface* AccessibleTabRow::rowOf(const TKyPageTag& tag)
{
    auto* panel = dynamic_cast<TPanel*>(tag.parentWidget());
    return panel ? of(*panel) : nullptr;
}

std::vector<TKyPageTag*> AccessibleTabRow::tagsOf(const TPanel& panel)
{
    std::vector<TKyPageTag*> tags;
    // Asks whether a tag was itself hidden, so tags on a panel that is not yet shown still count.
    for (QObject* object : panel.children())
        if (auto* tag = qobject_cast<TKyPageTag*>(object); tag && !tag->isHidden())
            tags.push_back(tag);
    return tags;
}

AccessibleTabRow::AccessibleTabRow(TPanel& panel)
    : m_panel(panel)
{
}

QWidget& AccessibleTabRow::host() const { return m_panel; }

std::vector<QAccessibleInterface*> AccessibleTabRow::children() const
{
    std::vector<QAccessibleInterface*> tabs;
    for (TKyPageTag* tag : tagsOf(m_panel))
        if (QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(tag))
            tabs.push_back(tab);
    return tabs;
}

QRect AccessibleTabRow::rect() const
{
    // Starts as a null rectangle, which adds nothing to the union; a row without tags stays null.
    QRect united;
    for (const TKyPageTag* tag : tagsOf(m_panel))
        united |= QRect(tag->mapToGlobal(QPoint(0, 0)), tag->size());
    return united;
}
