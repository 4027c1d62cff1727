/*
 * Turns Qt's file and image failure codes into short Russian phrases, borrowing systemErrorText
 * where an errno describes the failure.
 */
#include "QtErrorText.h"

#include "ErrorText.h"

#include <cerrno>

std::string fileDeviceErrorText(QFileDevice::FileError error, int systemError)
{
    // A known errno is more exact than Qt's category, so the switch runs only when it is 0.
    if (systemError != 0)
        return systemErrorText(systemError);
    switch (error) {
    case QFileDevice::ReadError: return "файл не читается";
    case QFileDevice::WriteError: return "файл не записывается";
    case QFileDevice::OpenError: return "файл не открывается";
    // EACCES fills in for the unknown errno, so the wording matches a refusal reported by the
    // system.
    case QFileDevice::PermissionsError: return systemErrorText(EACCES);
    case QFileDevice::ResourceError: return "системе не хватает ресурсов";
    case QFileDevice::RenameError: return "файл не удалось поставить на место";
    case QFileDevice::RemoveError: return "файл не удаляется";
    // Codes without a phrase of their own, NoError among them, share the text for 0.
    default: return systemErrorText(0);
    }
}

std::string imageReaderErrorText(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError: return systemErrorText(ENOENT);
    case QImageReader::DeviceError: return "файл не читается";
    case QImageReader::UnsupportedFormatError: return "это не рисунок BMP";
    case QImageReader::InvalidDataError: return "рисунок BMP поврежден";
    default: return "рисунок не читается";
    }
}
