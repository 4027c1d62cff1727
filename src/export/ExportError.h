#pragma once

#include "PlatformError.h"

#include <string>

// Reports that could not be written: content that cannot be used, or a folder or file that
// cannot be made, read or written. The message is UTF-8; the report tool and the server's export
// both end on it with a failure.
class ExportError : public PlatformError {
public:
    explicit ExportError(const std::string& utf8)
        : PlatformError(Utf8Message{utf8})
    {
    }
};
