/*
 * Builds fonts by pixel size: point sizes are converted first, then pixelFont makes the QFont.
 */
#include "Fonts.h"

void Fonts::install()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

int Fonts::pointsToPixels(int points)
{
    // The Windows toolkit's MulDiv(points, 96, 72): the quotient rounded half away from zero.
    const int product = points * 96;
    // Adding half the divisor rounds the quotient: 8 points give (768 + 36) / 72 = 11. Integer
    // division truncates towards zero, so a negative product is negated, rounded and negated back.
    return product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
}

QFont Fonts::pixelFont(const QString& family, int pixels, QFont::Weight weight)
{
    QFont font(family);
    // QFont needs a pixel size above zero, so smaller values become 1.
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setWeight(weight);
    return font;
}

QFont Fonts::pointFont(const QString& family, int points, QFont::Weight weight)
{
    return pixelFont(family, pointsToPixels(points), weight);
}

QFont Fonts::defaultFont() { return pointFont(QStringLiteral("MS Sans Serif"), 8); }
