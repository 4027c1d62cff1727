#pragma once

#include <optional>

class QKeyEvent;

// The Windows virtual-key code of a pressed key (Space 32, Page Up 33 ... Down 40, letters and
// digits as their upper-case ASCII codes, F1 112 ...), or 0 for keys without one.
int windowsKeyCode(const QKeyEvent& event);

// The character a key press typed, as a Windows-1251 byte; nothing when it typed none or one
// that the code page lacks.
std::optional<unsigned char> typedCharacter(const QKeyEvent& event);
