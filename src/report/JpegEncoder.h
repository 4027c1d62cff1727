#pragma once

#include <QImage>
#include <string>

// Encodes a picture as a baseline JFIF file: libjpeg's defaults, the floating-point DCT and
// quality 100 with baseline tables, from 24-bit RGB rows fed top to bottom. A libjpeg error
// throws PlatformError with libjpeg's message.
std::string encodeJpeg(const QImage& picture);
