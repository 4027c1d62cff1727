#pragma once

#include <QImage>
#include <QPoint>

class QPainter;

// The self-drawn pictures are drawn at a whole-number scale (see Canvas). A device with a whole
// device pixel ratio gets its own ratio; a fractional one gets the next whole number, and Qt
// scales the picture down smoothly.
int drawingScale(double devicePixelRatio);

// Puts a picture drawn at a whole-number scale on the painter's device at a point of the classic
// grid: pixel for pixel when the device has that scale, else smoothly scaled to it.
void putPicture(QPainter& painter, QPoint at, const QImage& picture);
