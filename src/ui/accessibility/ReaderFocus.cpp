#include "ReaderFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {

// Ids are not given again while the program runs, so a record of an object since released matches
// no other.
QAccessible::Id focused = 0;

} // namespace

void ReaderFocus::moveTo(QAccessibleInterface* iface)
{
    if (!iface)
        return;
    focused = QAccessible::uniqueId(iface);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

bool ReaderFocus::isOn(const QAccessibleInterface* iface)
{
    if (!iface || focused == 0 || QAccessible::accessibleInterface(focused) != iface)
        return false;
    const QWidget* keyboard = QApplication::focusWidget();
    return !keyboard || (keyboard->isWindow() && keyboard->windowHandle() == iface->window());
}
