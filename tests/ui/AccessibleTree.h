#pragma once

// The accessibility tree as text, one line per object: indentation by depth, the role, the name
// in quotes and the states that matter to a reader.

#include <QAccessible>
#include <string>
#include <vector>

inline std::string RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window: return "Window";
    case QAccessible::PropertyPage: return "PropertyPage";
    case QAccessible::Pane: return "Pane";
    case QAccessible::PageTab: return "PageTab";
    case QAccessible::PageTabList: return "PageTabList";
    case QAccessible::Client: return "Filler";
    case QAccessible::Button: return "Button";
    case QAccessible::StaticText: return "StaticText";
    case QAccessible::Document: return "Document";
    case QAccessible::ScrollBar: return "ScrollBar";
    case QAccessible::EditableText: return "EditableText";
    case QAccessible::List: return "List";
    case QAccessible::ListItem: return "ListItem";
    case QAccessible::Graphic: return "Graphic";
    default: return "Role" + std::to_string(int(role));
    }
}

inline std::string Describe(QAccessibleInterface* iface)
{
    std::string line = RoleName(iface->role());
    const QString name = iface->text(QAccessible::Name);
    if (!name.isEmpty())
        line += " \"" + name.toStdString() + "\"";
    const QAccessible::State state = iface->state();
    if (state.disabled)
        line += " disabled";
    if (state.selected)
        line += " selected";
    if (state.pressed)
        line += " pressed";
    if (state.invisible)
        line += " invisible";
    return line;
}

inline void AppendTree(QAccessibleInterface* iface, int depth, int maxDepth, std::vector<std::string>& lines)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        lines.push_back(std::string(std::size_t(depth) * 2, ' ') + (child ? Describe(child) : "(null)"));
        if (child && depth + 1 < maxDepth)
            AppendTree(child, depth + 1, maxDepth, lines);
    }
}

// The children of an object, and theirs down to the given depth, as a reader meets them.
inline std::vector<std::string> Tree(QAccessibleInterface* iface, int maxDepth = 8)
{
    std::vector<std::string> lines;
    AppendTree(iface, 0, maxDepth, lines);
    return lines;
}
