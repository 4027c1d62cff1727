/*
 * Makes painted components known to assistive tools as objects of their own, although no widget
 * stands behind them. A registry keyed by the component's address keeps the ids of the objects
 * made: the component's own is made on first request, those of its rows when a child is asked for.
 * The watcher turns changes of a component into accessibility events and deletes its objects when
 * it is destroyed, which matters because they hold a reference to it.
 */
#include "AccessibleGraphic.h"

#include "AccessibleRow.h"
#include "GraphicControls.h"
#include "QtText.h"
#include "SpokenArea.h"
#include "TPanel.h"

#include <QWidget>
#include <unordered_map>
#include <vector>

namespace {

// The objects of each painted component that assistive tools asked for: the component's own
// first, then those of its items (rows of a table). Never freed, so that it outlives every
// component.
using Registry = std::unordered_map<const TGraphicControl*, std::vector<QAccessible::Id>>;
Registry& registry()
{
    static auto* ids = new Registry;
    return *ids;
}

class Watcher : public GraphicWatcher {
public:
    void changed(const TGraphicControl& control, Change change) override
    {
        // Without this, each change would make and register an object although no assistive tool
        // is there to ask for it.
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent event(AccessibleGraphic::of(control),
                               change == Change::Caption ? QAccessible::NameChanged : QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }

    void destroyed(const TGraphicControl& control) override
    {
        // The component is being destroyed, so only its address is used, as the key. One that was
        // never asked for has no entry.
        const auto found = registry().find(&control);
        if (found == registry().end())
            return;
        // The rows refer to the component's own object as their list, so all of them go together.
        for (const QAccessible::Id id : found->second)
            QAccessible::deleteAccessibleInterface(id);
        registry().erase(found);
    }
};

} // namespace

void AccessibleGraphic::watchGraphics()
{
    // One watcher serves the whole run, so calling this again only sets the same pointer.
    static auto* watcher = new Watcher;
    TGraphicControl::setWatcher(watcher);
}

QAccessibleInterface* AccessibleGraphic::of(const TGraphicControl& control)
{
    // The objects made here are released with the component only while someone watches it.
    watchGraphics();
    // A component met for the first time gets an empty list here; the first id put into it is its
    // own object, and child() relies on that place.
    std::vector<QAccessible::Id>& ids = registry()[&control];
    if (ids.empty())
        ids.push_back(QAccessible::registerAccessibleInterface(new AccessibleGraphic(control)));
    return QAccessible::accessibleInterface(ids.front());
}

bool AccessibleGraphic::readable(const TGraphicControl& control)
{
    // The caption is judged as it would be read: one made up of "....." alone comes out empty, and
    // the label is passed over.
    if (const auto* label = dynamic_cast<const TLabel*>(&control))
        return !readCaption(label->Caption()).isEmpty();
    if (const auto* image = dynamic_cast<const TImage*>(&control))
        return !image->description().empty();
    if (const auto* area = dynamic_cast<const TSpokenArea*>(&control))
        return !area->Text().isEmpty();
    return false;
}

QString AccessibleGraphic::readCaption(const std::string& caption)
{
    QString text = toQString(caption);
    // Walks back over dots and white space together, so that "Name . . ." ends after "Name". The
    // step below then gives back one dot if it directly follows the text and is itself followed by
    // a space or the end: "Done." stays "Done.", while "Name....." becomes "Name", since another
    // dot follows the first.
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'.' || text[end - 1].isSpace()))
        --end;
    // A caption that ends a sentence keeps its full stop.
    if (end < text.size() && text[end] == u'.' && (end + 1 == text.size() || text[end + 1].isSpace()))
        ++end;
    return text.left(end).trimmed();
}

AccessibleGraphic::AccessibleGraphic(const TGraphicControl& control)
    : m_control(control)
    , m_image(dynamic_cast<const TImage*>(&control))
{
}

QWidget& AccessibleGraphic::host() const { return m_control.parent(); }

QAccessibleInterface* AccessibleGraphic::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (rowRect(i).contains(x, y))
            return child(i);
    return nullptr;
}

QAccessibleInterface* AccessibleGraphic::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Place 0 holds the component's own object, so row i stands at place i + 1. Missing rows are
    // made in order up to the one asked for: child(2) on a fresh list makes rows 0, 1 and 2, and
    // leaves four ids.
    std::vector<QAccessible::Id>& ids = registry()[&m_control];
    while (ids.size() <= std::size_t(index) + 1)
        ids.push_back(QAccessible::registerAccessibleInterface(new AccessibleRow(*this, int(ids.size()) - 1)));
    return QAccessible::accessibleInterface(ids[std::size_t(index) + 1]);
}

int AccessibleGraphic::childCount() const { return m_image ? int(m_image->descriptionRows().size()) : 0; }

int AccessibleGraphic::indexOfChild(const QAccessibleInterface* child) const
{
    // Only rows already made can be found. Rows left over from a longer description keep their
    // objects, but count as no child: with 3 rows now, the object of row 4 gives -1.
    const std::vector<QAccessible::Id>& ids = registry()[&m_control];
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (QAccessible::accessibleInterface(ids[i]) == child)
            return int(i) - 1 < childCount() ? int(i) - 1 : -1;
    return -1;
}

QString AccessibleGraphic::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    // The kinds tested here match those in readable(), so that what a reader meets has a name.
    if (m_image)
        return toQString(m_image->description());
    if (const auto* label = dynamic_cast<const TLabel*>(&m_control))
        return readCaption(label->Caption());
    if (const auto* area = dynamic_cast<const TSpokenArea*>(&m_control))
        return area->Text();
    return {};
}

QRect AccessibleGraphic::rect() const
{
    // The bounds are in the panel's coordinates, while assistive tools expect those of the screen.
    const QRect bounds = m_control.boundsRect();
    return QRect(m_control.parent().mapToGlobal(bounds.topLeft()), bounds.size());
}

QAccessible::Role AccessibleGraphic::role() const
{
    // A filler: a screen reader says its name and no role; the page it lies on gives the context.
    if (dynamic_cast<const TSpokenArea*>(&m_control))
        return QAccessible::Client;
    if (!m_image)
        return QAccessible::StaticText;
    return childCount() > 0 ? QAccessible::List : QAccessible::Graphic;
}

QAccessible::State AccessibleGraphic::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    // A component can be visible itself while the panel it is painted on is not showing, so both
    // are asked.
    if (!m_control.Visible() || !m_control.parent().isVisible())
        state.invisible = true;
    if (const auto* area = dynamic_cast<const TSpokenArea*>(&m_control)) {
        state.focusable = true;
        state.focused = area->hasReaderFocus();
    }
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleGraphic::relations(QAccessible::Relation match) const
{
    // The speaker is looked up only if the caller's mask includes this relation.
    QAccessibleInterface* speaker = match & QAccessible::Labelled ? SpokenPlace::speakerOf(this) : nullptr;
    if (!speaker)
        return {};
    return {{speaker, QAccessible::Labelled}};
}

QString AccessibleGraphic::rowText(int index) const
{
    return index >= 0 && index < childCount() ? toQString(m_image->descriptionRows()[std::size_t(index)]) : QString();
}

QRect AccessibleGraphic::rowRect(int index) const
{
    const QRect whole = rect();
    const int count = childCount();
    // Also keeps the divisions below from dividing by zero.
    if (count == 0)
        return {};
    // Both edges are worked out from the whole height, so neighbouring bands meet without a gap
    // and the last one ends at the picture's edge: 100 pixels in 3 rows give bands of 33, 33 and
    // 34. The product is taken in 64 bits so that it cannot overflow.
    const int top = whole.top() + int(std::int64_t(whole.height()) * index / count);
    const int bottom = whole.top() + int(std::int64_t(whole.height()) * (index + 1) / count);
    return QRect(whole.left(), top, whole.width(), bottom - top);
}
