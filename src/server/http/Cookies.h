#pragma once

#include <string>
#include <string_view>

// The value of the first cookie of that name in a Cookie header ("a=1; b=2"), or "" when there
// is none.
std::string cookieValue(std::string_view header, std::string_view name);

// Set-Cookie values for the practitioner's cookies: only sent back to the server's own pages
// below `path`, never read by a script, never sent with a request that another site started,
// and over https only when the server is reached by https.
enum class CookieTransport { Any, HttpsOnly };
std::string cookieSetting(std::string_view name, std::string_view value, std::string_view path,
                          CookieTransport transport);
// The same cookie, ended.
std::string cookieEnding(std::string_view name, std::string_view path, CookieTransport transport);
