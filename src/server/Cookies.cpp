#include "Cookies.h"

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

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
        const std::string_view pair = trimmed(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && trimmed(pair.substr(0, equals)) == name)
            return std::string(trimmed(pair.substr(equals + 1)));
    }
    return "";
}

std::string cookieSetting(std::string_view name, std::string_view value, std::string_view path,
                          CookieTransport transport)
{
    return std::string(name) + "=" + std::string(value) + attributes(path, transport);
}

std::string cookieEnding(std::string_view name, std::string_view path, CookieTransport transport)
{
    return std::string(name) + "=" + attributes(path, transport) + "; Max-Age=0";
}
