/*
 * Checks the two translations of a Qt key event: windowsKeyCode turns the key into a Windows key
 * code, and typedCharacter turns the typed text into a Windows-1251 byte.
 */
#include "KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

TEST(KeyCodesTest, QtKeysBecomeWindowsKeyCodes)
{
    struct Case {
        Qt::Key key;
        int code;
    };
    // Keys without a counterpart, such as one Qt names by a Cyrillic letter, give 0.
    const Case cases[] = {
        {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},    {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},  {Qt::Key_Up, 38},     {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Y, 89},
        {Qt::Key_N, 78},     {Qt::Key_5, 53},      {Qt::Key_Return, 13},   {Qt::Key_Escape, 27}, {Qt::Key_F1, 112},
        {Qt::Key_F12, 123},  {Qt::Key(0x041D), 0}, {Qt::Key_unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(windowsKeyCode(QKeyEvent(QEvent::KeyPress, c.key, Qt::NoModifier)), c.code);
    }
}

TEST(KeyCodesTest, TypedTextBecomesAWindows1251Byte)
{
    struct Case {
        const char* text;
        std::optional<unsigned char> byte;
    };
    // The euro sign has a place in Windows-1251, the check mark has none and gives no byte.
    const Case cases[] = {
        {"y", 'y'}, {"Y", 'Y'}, {"н", 237},         {"Н", 205}, {"т", 242},          {"Т", 210},
        {" ", 32},  {"ё", 184}, {"", std::nullopt}, {"€", 136}, {"✓", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The key is the same throughout, so the byte can come from the text alone.
        EXPECT_EQ(typedCharacter(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromUtf8(c.text))),
                  c.byte);
    }
}
