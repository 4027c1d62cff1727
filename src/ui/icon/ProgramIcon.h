#pragma once

#include <QImage>

// The program's 32 x 32 icon: a pointed shield in vertical bands of navy, blue and white that
// bears a red trident outlined in dark red, on a transparent background. At a larger scale every
// pixel is a block of scale x scale pixels, and the picture carries the scale as its ratio.
QImage programIcon(int scale = 1);

// The colour of one key of the icon's grid.
QRgb programIconColour(char key);
