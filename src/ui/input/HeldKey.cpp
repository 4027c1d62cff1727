#include "HeldKey.h"

#include <QKeyEvent>

void HeldKey::released(const QKeyEvent& event)
{
    m_scanCode = event.nativeScanCode();
    m_timestamp = event.timestamp();
}

bool HeldKey::isRepeat(const QKeyEvent& event) const
{
    // Events made inside the program carry no key code of the keyboard and no time.
    const bool fromKeyboard = event.nativeScanCode() != 0 && event.timestamp() != 0;
    return event.isAutoRepeat() ||
           (fromKeyboard && event.nativeScanCode() == m_scanCode && event.timestamp() == m_timestamp);
}
