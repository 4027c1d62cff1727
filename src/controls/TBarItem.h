#pragma once

// One zone of the scroll bar: an arrow or the thumb, as rows of the bar.
class TBarItem {
public:
    int Top = 0;
    int Bottom = 0; // inclusive
    bool Hot = false;
    bool Pressed = false;

    bool Contains(int y) const { return Top <= y && y <= Bottom; }
};
