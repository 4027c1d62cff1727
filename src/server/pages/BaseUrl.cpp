/*
 * Removes slashes until none ends the text: "a//" becomes "a", and "/" becomes empty.
 */
#include "BaseUrl.h"

std::string trimmedBaseUrl(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}
