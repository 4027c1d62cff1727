#pragma once

#include "PlatformError.h"

#include <string>
#include <system_error>

// The one place where what the system says about a failure becomes text for the user: Russian
// UTF-8 whatever the locale, saying whether the file or the file system failed. The caller's
// message names the file.
std::string systemErrorText(int error);
std::string systemErrorText(const std::error_code& error);

// The error being handled (call from a catch block) as one of the program's own: a PlatformError as
// it is; a system error, a lack of memory or anything else with a Russian message. The window's
// error box and the report tool print what this gives.
PlatformError currentError();
