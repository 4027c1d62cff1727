#pragma once

#include <string>

// The server's address as respondents see it (--base-url), without the '/' it may end with:
// links and redirects add their own paths to it.
std::string trimmedBaseUrl(std::string url);
