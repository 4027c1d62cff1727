/*
 * Translates a Qt key event into the two values the window's key handlers work with: a code for
 * the key and a byte for the character. They are found independently, so one press can give both:
 * a plain A gives code 65 and, in a Latin layout, byte 97.
 */
#include "KeyCodes.h"

#include "Cp1251.h"
#include "WindowsKeys.h"

#include <QKeyEvent>

int windowsKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt numbers these keys by their ASCII codes, just as Windows does, so they pass unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Both numberings run without gaps, so the offset carries over: F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return WindowsKeys::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return WindowsKeys::Backspace;
    // Qt reports Shift+Tab as a key of its own, Backtab.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return WindowsKeys::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return WindowsKeys::Return;
    case Qt::Key_Shift: return WindowsKeys::Shift;
    case Qt::Key_Control: return WindowsKeys::Control;
    case Qt::Key_Alt: return WindowsKeys::Alt;
    case Qt::Key_Pause: return WindowsKeys::Pause;
    case Qt::Key_CapsLock: return WindowsKeys::CapsLock;
    case Qt::Key_Escape: return WindowsKeys::Escape;
    case Qt::Key_Space: return WindowsKeys::Space;
    case Qt::Key_PageUp: return WindowsKeys::PageUp;
    case Qt::Key_PageDown: return WindowsKeys::PageDown;
    case Qt::Key_End: return WindowsKeys::End;
    case Qt::Key_Home: return WindowsKeys::Home;
    case Qt::Key_Left: return WindowsKeys::Left;
    case Qt::Key_Up: return WindowsKeys::Up;
    case Qt::Key_Right: return WindowsKeys::Right;
    case Qt::Key_Down: return WindowsKeys::Down;
    case Qt::Key_Insert: return WindowsKeys::Insert;
    case Qt::Key_Delete: return WindowsKeys::Delete;
    default: return 0;
    }
}

std::optional<unsigned char> typedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    // UCS-4 joins a surrogate pair into one character; anything after the first is ignored.
    const char32_t c = text.toUcs4().constFirst();
    return Cp1251::encode(c);
}
