/*
 * Both constructors hand the base class UTF-8; the Cp1251 one converts first.
 */
#include "PlatformError.h"

#include "Cp1251.h"

PlatformError::PlatformError(const Utf8Message& message)
    : std::runtime_error(message.Text)
{
}

PlatformError::PlatformError(const Cp1251Message& message)
    : std::runtime_error(Cp1251::toUtf8(message.Text))
{
}
