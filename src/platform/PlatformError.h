#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The Windows toolkit's errors. Every error that reaches the top of an event carries the text that the
// error box shows, in Windows-1251 like every other text of the program.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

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
        : PlatformError("Invalid floating point operation")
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
