#pragma once

#include <QFileDevice>
#include <QImageReader>
#include <string>

// Qt's file and picture failures told as SystemErrorText tells the system's (Russian UTF-8), never
// by Qt's errorString(), which is English for the commonest causes. `systemError` is errno as it
// stood right after the failing call; 0 when it is not known, and the kind of failure is told.
std::string fileDeviceErrorText(QFileDevice::FileError error, int systemError);
std::string imageReaderErrorText(QImageReader::ImageReaderError error);
