#pragma once

class QAccessibleInterface;

// Where a screen reader's focus is. The keyboard stays with the window (but for the name box), and
// the window sends the reader's focus to what a key or a change has brought forward: a spoken area,
// a row of the results, the help text, a page tag. A reader follows those focus events and asks the
// object whether it is focused, so the window keeps the record of the last one sent: that object
// reads as focused, and no other.
class ReaderFocus {
public:
    // Records the object as the reader's focus and, while a reader listens, tells it so.
    static void moveTo(QAccessibleInterface* iface);
    // Whether the object was the last one sent the focus, while no widget but the object's own
    // window has the keyboard.
    static bool isOn(const QAccessibleInterface* iface);
};
