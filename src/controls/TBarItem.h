#pragma once

// One zone of the scroll bar as it stands: an arrow or the thumb, as rows of the bar, and
// whether the pointer is over it and whether the left button went down on it.
class TBarItem {
public:
    int Top = 0;
    int Bottom = 0; // inclusive
    bool Hot = false;
    bool Pressed = false;

    bool contains(int y) const { return Top <= y && y <= Bottom; }
};
