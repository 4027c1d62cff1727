#pragma once

#include "PlatformError.h"

#include <string_view>

// The error for a key item that is not a question number from 1 to 99, naming the key and the
// item as it was written.
EConvertError questionNumberError(int key, std::string_view item);
