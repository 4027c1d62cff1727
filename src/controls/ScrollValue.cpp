/*
 * Holds a position within a length, tells callers by a bool whether a change took place, and
 * leaves it to them to call show.
 */
#include "ScrollValue.h"

#include "AssignIfDifferent.h"
#include "TCustomControl.h"

#include <QAccessible>
#include <algorithm>

bool ScrollValue::set(std::int32_t value)
{
    // The upper limit is applied last, so it wins if the length is negative.
    return assignIfDifferent(m_value, std::min(std::max(value, 0), m_dataLen));
}

bool ScrollValue::setDataLen(std::int32_t dataLen)
{
    return assignIfDifferent(m_dataLen, dataLen);
}

void ScrollValue::fit()
{
    if (m_dataLen < m_value)
        m_value = m_dataLen;
}

void ScrollValue::show(TCustomControl& control) const
{
    control.Paint();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(&control, m_value);
        QAccessible::updateAccessibility(&event);
    }
}

std::int32_t ScrollValue::fromWide(long long value)
{
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
