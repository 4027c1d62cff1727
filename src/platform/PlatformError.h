#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The text of a message in the encoding that its type names. An error is given its message as one
// of them, never as bare bytes, so that Windows-1251 text is never taken for UTF-8 or the reverse.
struct Utf8Message {
    std::string Text;
};
struct Cp1251Message {
    std::string Text;
};

// Every error that this program raises itself and shows its user: the error box of the window, a
// line of the report tool. Its what() is UTF-8 whatever the message was given in, so whoever prints
// it needs no guess; the Windows toolkit's kinds below keep their classic names and messages.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const Utf8Message& message);
    explicit PlatformError(const Cp1251Message& message);

    // The content file and line that the error arose in, when it arose in one (line 0: the file
    // as a whole). The message stays the classic one; the place is told beside it.
    std::filesystem::path File;
    int Line = 0;
};

// Reading or writing a file failed, or a number in a content file did not convert.
class EInOutError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A text did not convert to an integer: "'%s' is not a valid integer value".
class EConvertError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A floating-point operation without a defined result, such as 0 / 0.
class EInvalidOp : public PlatformError {
public:
    EInvalidOp()
        : PlatformError(Utf8Message{"Invalid floating point operation"})
    {
    }
};

// A file could not be opened or created.
class EFOpenError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A picture file is not a valid bitmap.
class EInvalidGraphic : public PlatformError {
public:
    using PlatformError::PlatformError;
};
