#include "SpokenArea.h"

#include "AccessibleGraphic.h"
#include "AssignIfDifferent.h"
#include "TPanel.h"

#include <QAccessible>
#include <QApplication>

namespace {

const TSpokenArea* focused = nullptr;

void notify(const TSpokenArea& area, QAccessible::Event type)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(AccessibleGraphic::of(area), type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TSpokenArea::~TSpokenArea()
{
    if (focused == this)
        focused = nullptr;
}

void TSpokenArea::SetText(const QString& text)
{
    if (assignIfDifferent(m_text, text))
        notify(*this, QAccessible::NameChanged);
}

void TSpokenArea::takeReaderFocus()
{
    focused = this;
    notify(*this, QAccessible::Focus);
}

bool TSpokenArea::hasReaderFocus() const
{
    if (focused != this || !Visible() || !parent().isVisible())
        return false;
    const QWidget* keyboard = QApplication::focusWidget();
    return !keyboard || keyboard == parent().window();
}

SpokenPlace::SpokenPlace(TPanel& panel, QRect bounds)
    : m_areas{panel.add(std::make_unique<TSpokenArea>(panel, bounds)),
              panel.add(std::make_unique<TSpokenArea>(panel, bounds))}
{
    m_areas[1]->SetVisible(false);
}

void SpokenPlace::speak(const QString& text)
{
    const int next = m_areas[m_current]->hasReaderFocus() ? 1 - m_current : m_current;
    m_areas[next]->SetText(text);
    m_areas[next]->SetVisible(true);
    m_areas[1 - next]->SetVisible(false);
    m_current = next;
    m_areas[next]->takeReaderFocus();
}

void SpokenPlace::SetVisible(bool visible)
{
    m_areas[m_current]->SetVisible(visible);
    m_areas[1 - m_current]->SetVisible(false);
}
