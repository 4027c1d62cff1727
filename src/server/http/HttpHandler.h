#pragma once

#include "HttpAnswer.h"
#include "HttpMessage.h"

#include <exception>
#include <string>
#include <string_view>

// What the transport asks of the site behind it. Every call comes on one of the transport's
// threads and answers a failure instead of throwing it.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;

    // The answer to a whole request; with a write, the transport has the committer commit it and
    // sends nothing meanwhile.
    virtual HttpAnswer answer(const HttpRequest& request) const = 0;
    // The answer once the committer has finished `pending`'s write: the one to send, or one that
    // waits for another write.
    virtual HttpAnswer afterCommit(const HttpRequest& request, HttpAnswer pending) const = 0;
    // The error page of a request the transport refuses itself (its framing, its turn), for the
    // path it asked for; without a message, the site's own words for the status.
    virtual HttpAnswer refusal(std::string_view path, int status, const std::string& message) const = 0;
    // What failed, in a few words for the log that name nothing of the request: for a streamed
    // body that broke off.
    virtual std::string causeOf(std::exception_ptr error) const = 0;
};
