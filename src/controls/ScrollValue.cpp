#include "ScrollValue.h"

#include "TCustomControl.h"

#include <QAccessible>
#include <algorithm>

bool ScrollValue::set(std::int32_t value)
{
    value = std::min(std::max(value, 0), m_dataLen);
    if (value == m_value)
        return false;
    m_value = value;
    return true;
}

bool ScrollValue::setDataLen(std::int32_t dataLen)
{
    if (dataLen == m_dataLen)
        return false;
    m_dataLen = dataLen;
    return true;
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
