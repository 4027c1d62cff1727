#pragma once

#include "HttpMessage.h"

#include <memory>
#include <string>

// What must be durable before an answer leaves. The transport carries it from the handler to the
// committer and back without knowing what it holds.
class HttpWrite {
public:
    virtual ~HttpWrite() = default;
};

// A request's answer as data: the response, what the log line says of it, and at most one write
// that must be committed before the response is sent.
struct HttpAnswer {
    HttpResponse Response;
    std::string Label; // the route for the log, without a token
    std::string Cause; // of a 503, for the log: what failed, never what was asked or written
    std::unique_ptr<HttpWrite> Write;
};
