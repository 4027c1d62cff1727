#pragma once

#include <cstdint>

class TCustomControl;

// Where a scrolled view stands, shared by the scroll bar and the viewer: Value runs from 0 to
// DataLen, the height of the content beyond the view.
class ScrollValue {
public:
    explicit ScrollValue(std::int32_t dataLen = 0)
        : m_dataLen(dataLen)
    {
    }

    std::int32_t value() const { return m_value; }
    std::int32_t dataLen() const { return m_dataLen; }

    // Takes the value brought into 0..DataLen; false, and nothing changes, when it stands there already.
    bool set(std::int32_t value);
    // A new length leaves Value where it stands; false when the length stays.
    bool setDataLen(std::int32_t dataLen);
    // Brings a Value beyond a shorter length down to it, quietly: the content went, not the view.
    void fit();
    // Paints the control at once and tells assistive tools its new Value.
    void show(TCustomControl& control) const;

    // Any integer an assistive tool asks for, as the nearest 32-bit value.
    static std::int32_t fromWide(long long value);

private:
    std::int32_t m_value = 0;
    std::int32_t m_dataLen = 0;
};
