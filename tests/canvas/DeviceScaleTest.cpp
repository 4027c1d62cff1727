#include "DeviceScale.h"

#include <gtest/gtest.h>

// A picture drawn at the scale for a ratio and put on the device is never coarser than the device:
// a fractional ratio takes the next whole number, never the nearest one, and a ratio a rounding
// error above a whole number stays that number.
TEST(DeviceScale, DrawingScaleIsTheNextWholeNumber)
{
    struct Case {
        const char* name;
        double ratio;
        int expected;
    };
    const Case cases[] = {
        {"classic", 1.0, 1},
        {"a quarter above the classic", 1.25, 2},
        {"one and a half", 1.5, 2},
        {"three quarters above the classic", 1.75, 2},
        {"twice", 2.0, 2},
        {"a quarter above twice", 2.25, 3},
        {"three times", 3.0, 3},
        {"a rounding error above the classic", 1.0 + 1e-9, 1},
        {"a rounding error above twice", 2.0000000001, 2},
        {"a rounding error below twice", 1.9999999999, 2},
        {"below the classic", 0.75, 1},
        {"nothing", 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawingScale(c.ratio), c.expected);
    }
}
