#pragma once

#include <string>

class QImage;

// A picture as the bytes of a PNG file, or an empty string when it cannot be encoded.
std::string pngBytes(const QImage& picture);
