#pragma once

// The Windows virtual-key codes that the window's key handlers receive, and the Windows-1251
// letters that the Y and N keys type in the Russian layout.
namespace WindowsKeys {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112; // F2 to F24 follow in order

constexpr unsigned char CyrillicEnUpper = 205; // "Н", on the Y key
constexpr unsigned char CyrillicEnLower = 237; // "н"
constexpr unsigned char CyrillicTeUpper = 210; // "Т", on the N key
constexpr unsigned char CyrillicTeLower = 242; // "т"

} // namespace WindowsKeys
