#pragma once

#include <QAccessibleInterface>
#include <algorithm>
#include <vector>

// An object for assistive tools whose children are a list it makes afresh when asked, so that the
// count, the index of a child and the child under a point always agree with what shows.
template <class Base> class AccessibleChildList : public Base {
public:
    using Base::Base;

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessibleInterface*> all = children();
        return index >= 0 && std::size_t(index) < all.size() ? all[std::size_t(index)] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessibleInterface*> all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : int(found - all.begin());
    }

    // Later children lie above earlier ones: the last one under the point is the one seen there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const std::vector<QAccessibleInterface*> all = children();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->rect().contains(x, y))
                return *it;
        return nullptr;
    }

protected:
    virtual std::vector<QAccessibleInterface*> children() const = 0;
};
