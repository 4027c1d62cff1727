/*
 * Takes window and parent from the host widget; the native window is asked of its top-level
 * widget, as child widgets usually have none.
 */
#include "AccessiblePart.h"

#include <QWidget>
#include <QWindow>

QWindow* AccessiblePart::window() const { return host().window()->windowHandle(); }

QAccessibleInterface* AccessiblePart::parent() const { return QAccessible::queryAccessibleInterface(&host()); }
