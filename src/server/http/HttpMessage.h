#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The statuses the server answers with.
namespace HttpStatus {
inline constexpr int Ok = 200;
inline constexpr int SeeOther = 303;
inline constexpr int BadRequest = 400;
inline constexpr int Unauthorized = 401;
inline constexpr int Forbidden = 403;
inline constexpr int NotFound = 404;
inline constexpr int MethodNotAllowed = 405;
inline constexpr int PayloadTooLarge = 413;
inline constexpr int TooManyRequests = 429;
inline constexpr int NotImplemented = 501;
inline constexpr int ServiceUnavailable = 503;
} // namespace HttpStatus

// A header value without the spaces and tabs HTTP allows around it.
inline std::string_view withoutOptionalSpace(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A request as the handlers see it, whatever carried it.
struct HttpRequest {
    // The most of a body that is kept; beyond it the transport reads no further and says so.
    static constexpr std::size_t MaxBody = 64 * 1024;

    std::string Method; // "GET", "HEAD", "POST", …
    std::string Path; // without the query
    std::string Query; // after the path's "?", percent-encoded as it came
    std::string ContentType;
    std::string Body;
    bool BodyTooLarge = false; // longer than MaxBody, and not kept
    std::int64_t Now = 0; // seconds since 1970-01-01 UTC, when the request came
    std::string Cookie; // the Cookie header as it came
    std::string Host; // the Host header as it came
    std::string Address; // the client's IP address, without the port
};

// A response as the handlers make it. The transport sends the status, the headers and the body;
// the other fields are the handlers' own until they finish the response into those three.
struct HttpResponse {
    int Status = HttpStatus::Ok;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
    // What follows Body, made a piece at a time while it is sent, so that a long file is never held
    // whole: each call gives the next piece, nothing after the last. It runs on the thread that
    // answered, after the handler has returned, and may read that thread's storage. A call that
    // throws ends the connection without the body's end, so that no client takes a cut file as whole.
    std::function<std::optional<std::string>()> Rest;
    std::vector<std::pair<std::string, std::string>> Headers;
    bool NoStore = false;
    // An error page's message: the page itself is made once the request's path is known, so that
    // its links work below a proxy's path.
    std::string Failure;
};
