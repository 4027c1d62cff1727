/*
 * Makes a screen reader say a text by naming an area that paints nothing and sending the reader's
 * focus to it. SpokenPlace::speak() picks which of two overlapping areas takes the text, so that
 * the focus really moves. One list, shared by the places, ties the ids of labels and texts to the
 * place that says their words.
 */
#include "SpokenArea.h"

#include "AccessibleGraphic.h"
#include "AssignIfDifferent.h"
#include "ReaderFocus.h"
#include "TPanel.h"

#include <QAccessible>

namespace {

// The objects that places speak for, by their ids, so that a record outlives nothing it names.
std::vector<std::pair<QAccessible::Id, const SpokenPlace*>>& spokenFor()
{
    static std::vector<std::pair<QAccessible::Id, const SpokenPlace*>> places;
    return places;
}

void notify(const TSpokenArea& area, QAccessible::Event type)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(AccessibleGraphic::of(area), type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void TSpokenArea::SetText(const QString& text)
{
    if (assignIfDifferent(m_text, text))
        notify(*this, QAccessible::NameChanged);
}

void TSpokenArea::takeReaderFocus() { ReaderFocus::moveTo(AccessibleGraphic::of(*this)); }

bool TSpokenArea::hasReaderFocus() const
{
    return Visible() && parent().isVisible() && ReaderFocus::isOn(AccessibleGraphic::of(*this));
}

SpokenPlace::SpokenPlace(TPanel& panel, QRect bounds)
    : m_areas{panel.add(std::make_unique<TSpokenArea>(panel, bounds)),
              panel.add(std::make_unique<TSpokenArea>(panel, bounds))}
{
    m_areas[1]->SetVisible(false);
}

SpokenPlace::~SpokenPlace()
{
    // The list holds plain pointers, and speakerOf() would follow one left behind by a destroyed
    // place.
    std::erase_if(spokenFor(), [this](const auto& entry) { return entry.second == this; });
}

void SpokenPlace::speaksFor(std::vector<QAccessibleInterface*> shown)
{
    for (QAccessibleInterface* iface : shown)
        if (iface)
            spokenFor().emplace_back(QAccessible::uniqueId(iface), this);
}

QAccessibleInterface* SpokenPlace::speakerOf(const QAccessibleInterface* shown)
{
    for (const auto& [id, place] : spokenFor())
        if (QAccessible::accessibleInterface(id) == shown)
            return AccessibleGraphic::of(place->current());
    return nullptr;
}

void SpokenPlace::speak(const QString& text)
{
    // With area 0 current and the reader on it, the text goes to area 1. With the reader
    // elsewhere, area 0 serves again, as coming to it is already a move.
    const int next = m_areas[m_current]->hasReaderFocus() ? 1 - m_current : m_current;
    m_areas[next]->SetText(text);
    m_areas[next]->SetVisible(true);
    m_areas[1 - next]->SetVisible(false);
    m_current = next;
    // Last, because the area must have its new name and be visible by then: hasReaderFocus() is
    // false for a hidden one.
    m_areas[next]->takeReaderFocus();
}

void SpokenPlace::SetVisible(bool visible)
{
    m_areas[m_current]->SetVisible(visible);
    m_areas[1 - m_current]->SetVisible(false);
}
