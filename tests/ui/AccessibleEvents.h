/*
 * Listens to Qt's accessibility updates for as long as an AccessibleEvents object lives.
 * Construction empties the log, installs the handler and switches accessibility on; each update
 * then passes through record, which adds one line, until take hands the lines over or the
 * destructor undoes the setup. The log is static and shared by all instances, so a second object
 * created while one is alive wipes the lines of the first.
 */
#pragma once

// Makes Qt's accessibility active on the test platform and records what it is told, as a line
// of text per event: the event, then the object as AccessibleTree describes it.

#include "AccessibleTree.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <string>
#include <vector>

class AccessibleEvents {
public:
    AccessibleEvents()
    {
        recorded().clear();
        m_previous = QAccessible::installUpdateHandler(&record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~AccessibleEvents()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        // Puts back the handler that was installed before, so objects must be destroyed in reverse
        // order of creation.
        QAccessible::installUpdateHandler(m_previous);
    }

    // Leaves the log empty, so the next call returns only later events.
    std::vector<std::string> take() { return std::exchange(recorded(), {}); }

private:
    static std::vector<std::string>& recorded()
    {
        static std::vector<std::string> events;
        return events;
    }

    static std::string typeName(const QAccessibleEvent& event)
    {
        switch (event.type()) {
        case QAccessible::Focus: return "Focus";
        case QAccessible::NameChanged: return "NameChanged";
        case QAccessible::ObjectShow: return "ObjectShow";
        case QAccessible::ObjectHide: return "ObjectHide";
        case QAccessible::ObjectReorder: return "ObjectReorder";
        case QAccessible::ValueChanged:
            // The event type decides which subclass the cast may assume.
            return "ValueChanged " +
                   static_cast<const QAccessibleValueChangeEvent&>(event).value().toString().toStdString();
        case QAccessible::TextUpdated: return "TextUpdated";
        case QAccessible::TextCaretMoved:
            return "TextCaretMoved " +
                   std::to_string(static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition());
        case QAccessible::StateChanged: {
            // These flags say which states changed, not their new values: pressing and releasing a
            // button both give "StateChanged pressed", and only the description after the colon
            // tells them apart.
            const QAccessible::State changed = static_cast<const QAccessibleStateChangeEvent&>(event).changedStates();
            std::string name = "StateChanged";
            if (changed.disabled)
                name += " disabled";
            if (changed.selected)
                name += " selected";
            if (changed.pressed)
                name += " pressed";
            return name;
        }
        default: return "Event" + std::to_string(int(event.type()));
        }
    }

    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        // The object is described at once, so the line keeps its name and states as they were
        // during the event.
        recorded().push_back(typeName(*event) + ": " + (iface ? Describe(iface) : "(none)"));
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};
