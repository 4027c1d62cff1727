#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A request as the handlers see it, whatever carried it.
struct HttpRequest {
    std::string Method; // "GET", "HEAD", "POST", …
    std::string Path; // without the query
    std::string ContentType;
    std::string Body;
    bool BodyTooLarge = false;
    std::int64_t Now = 0; // seconds since 1970-01-01 UTC, when the request came
    std::string Cookie; // the Cookie header as it came
    std::string Host; // the Host header as it came
    std::string Address; // the client's IP address, without the port
};

struct HttpResponse {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers; // beside the ones every answer has
    bool NoStore = false;
};
