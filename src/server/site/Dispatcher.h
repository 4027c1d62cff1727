#pragma once

#include "HttpMessage.h"
#include "PractitionerDesk.h"
#include "RequestHandler.h"
#include "Storage.h"

#include <string>

// One request from its path to its answer: the route, the respondent looked up by the hash of
// the token, the handler, and the handler's write committed before the answer goes out; or the
// practitioner's desk.
class Dispatcher {
public:
    explicit Dispatcher(const ServerSite& site)
        : m_handler(site)
        , m_desk(site)
    {
    }

    struct Outcome {
        HttpResponse Response;
        std::string Label; // the route for the log, without a token
        std::string Cause; // of a 503, for the log: what failed, never what was asked or written
    };
    Outcome dispatch(const HttpRequest& request, Storage& storage) const;

private:
    HttpResponse respondent(const HttpRequest& request, const Route& route, Storage& storage) const;

    RequestHandler m_handler;
    PractitionerDesk m_desk;
};
