#pragma once

#include <QImage>
#include <string>

// The program's icon drawn as shapes for any size, for the desktop's menus and software centres:
// the shield and trident of the 32 x 32 grid, laid out on the same 32-unit square.
QImage programIconArt(int size);

// The same shapes as a scalable SVG document.
std::string programIconSvg();
