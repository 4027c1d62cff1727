#include "AccessibleTabRow.h"

#include "TPanel.h"
#include "UButtons.h"

#include <QWindow>
#include <algorithm>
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
    auto [it, added] = rows().try_emplace(&panel, 0);
    if (added) {
        it->second = QAccessible::registerAccessibleInterface(new AccessibleTabRow(panel));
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
    for (QObject* object : panel.children())
        if (auto* tag = qobject_cast<TKyPageTag*>(object); tag && !tag->isHidden())
            tags.push_back(tag);
    return tags;
}

AccessibleTabRow::AccessibleTabRow(TPanel& panel)
    : m_panel(panel)
{
}

QWindow* AccessibleTabRow::window() const { return m_panel.window()->windowHandle(); }

QAccessibleInterface* AccessibleTabRow::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* tab = child(i); tab && tab->rect().contains(x, y))
            return tab;
    return nullptr;
}

QAccessibleInterface* AccessibleTabRow::parent() const { return QAccessible::queryAccessibleInterface(&m_panel); }

QAccessibleInterface* AccessibleTabRow::child(int index) const
{
    const std::vector<TKyPageTag*> tags = tagsOf(m_panel);
    return index >= 0 && std::size_t(index) < tags.size() ? QAccessible::queryAccessibleInterface(tags[std::size_t(index)])
                                                          : nullptr;
}

int AccessibleTabRow::childCount() const { return int(tagsOf(m_panel).size()); }

int AccessibleTabRow::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<TKyPageTag*> tags = tagsOf(m_panel);
    const auto found = std::find(tags.begin(), tags.end(), child ? child->object() : nullptr);
    return found == tags.end() ? -1 : int(found - tags.begin());
}

QRect AccessibleTabRow::rect() const
{
    QRect united;
    for (const TKyPageTag* tag : tagsOf(m_panel))
        united |= QRect(tag->mapToGlobal(QPoint(0, 0)), tag->size());
    return united;
}
