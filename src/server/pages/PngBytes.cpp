/*
 * Encodes a picture as PNG in memory, with no file on disk.
 */
#include "PngBytes.h"

#include <QBuffer>
#include <QImage>

std::string pngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return bytes.toStdString();
}
