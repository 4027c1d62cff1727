#pragma once

#include <QFont>

// The program's fonts resolve to fixed, installed faces so that it draws the same on every
// machine, and sizes in points are turned into pixels at 96 dots per inch.
class Fonts {
public:
    // Maps "MS Sans Serif" and "Arial" to Liberation Sans. Call once after the QGuiApplication exists.
    static void install();

    static int pointsToPixels(int points); // rounded: 8 -> 11, 10 -> 13, 12 -> 16
    static QFont pixelFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal);
    static QFont pointFont(const QString& family, int points, QFont::Weight weight = QFont::Normal);

    // A new canvas's font: "MS Sans Serif", 8 points, regular.
    static QFont defaultFont();
};
