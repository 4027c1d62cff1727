#pragma once

#include <QImage>
#include <optional>
#include <string_view>

// An uncompressed 24-bit Windows bitmap (the kind the help's pictures are) decoded directly, as
// RGB32: Qt's reader would first look through every image plug-in. Any other file gives nothing,
// and is left to Qt's reader.
std::optional<QImage> decodePlainBitmap(std::string_view bytes);
