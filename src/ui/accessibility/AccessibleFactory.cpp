/*
 * Chooses the accessible object for each self-drawn widget by its class and registers that choice
 * with Qt. One call to the install function also starts the watch on painted components, which are
 * no QObjects and so never pass through the factory.
 */
#include "AccessibleFactory.h"

#include "AccessibleButton.h"
#include "AccessibleGraphic.h"
#include "AccessiblePageTag.h"
#include "AccessiblePanel.h"
#include "AccessibleScrollBar.h"
#include "AccessibleViewer.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "TPanel.h"
#include "UButtons.h"

namespace {

// Qt asks once for every class from the object's own up to QObject; the first answer is kept.
QAccessibleInterface* createAccessible(const QString&, QObject* object)
{
    // Must come before the button test: a page tag is a button too and would otherwise be read as
    // a plain one.
    if (auto* tag = qobject_cast<TKyPageTag*>(object))
        return new AccessiblePageTag(tag);
    if (auto* button = qobject_cast<TKyButton*>(object))
        return new AccessibleButton(button);
    if (auto* bar = qobject_cast<TKyScrollBar*>(object))
        return new AccessibleScrollBar(bar);
    if (auto* viewer = qobject_cast<TKyViewer*>(object))
        return new AccessibleViewer(viewer);
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new AccessiblePanel(panel);
    // Null leaves the object to Qt's next class name, other factories and its standard widgets.
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(createAccessible);
    AccessibleGraphic::watchGraphics();
}
