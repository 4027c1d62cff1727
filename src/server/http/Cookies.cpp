/*
 * Picks one cookie out of a Cookie header and builds the Set-Cookie values that set or end one.
 * Both builders share the same attributes. Names, values and paths are written unescaped, so
 * callers must keep ";" out of them.
 */
#include "Cookies.h"

#include "HttpMessage.h"

namespace {

std::string attributes(std::string_view path, CookieTransport transport)
{
    return "; Path=" + std::string(path) + "; HttpOnly; SameSite=Strict" +
           (transport == CookieTransport::HttpsOnly ? "; Secure" : "");
}

} // namespace

std::string cookieValue(std::string_view header, std::string_view name)
{
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        const std::string_view pair = withoutOptionalSpace(header.substr(0, end));
        // Each round cuts off one pair: "a=1; b=2" leaves " b=2", whose leading space is trimmed
        // next time; without a ";" the rest becomes empty and the loop ends.
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && withoutOptionalSpace(pair.substr(0, equals)) == name)
            return std::string(withoutOptionalSpace(pair.substr(equals + 1)));
    }
    return "";
}

std::string cookieSetting(std::string_view name, std::string_view value, std::string_view path,
                          CookieTransport transport)
{
    return std::string(name) + "=" + std::string(value) + attributes(path, transport);
}

// A browser replaces a cookie only when name and path match those it was set with.
std::string cookieEnding(std::string_view name, std::string_view path, CookieTransport transport)
{
    return std::string(name) + "=" + attributes(path, transport) + "; Max-Age=0";
}
