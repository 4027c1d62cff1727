#pragma once

#include <QtGlobal>

class QKeyEvent;

// Tells the presses that a held key repeats. The X server sends each repeat as a release and a
// press of the same instant; Qt marks the pair only when the press is already queued behind the
// release, so on a busy machine some repeats arrive as fresh presses. A press of the very key and
// instant of the last release is taken for a repeat as well.
class HeldKey {
public:
    void released(const QKeyEvent& event);
    bool isRepeat(const QKeyEvent& event) const;

private:
    quint32 m_scanCode = 0;
    quint64 m_timestamp = 0;
};
