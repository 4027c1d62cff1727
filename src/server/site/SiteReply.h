#pragma once

#include "HttpMessage.h"
#include "SiteWrite.h"

#include <optional>

// A handler's answer as data: the response, and at most one write to be committed before it is
// sent.
struct SiteReply {
    HttpResponse Response;
    std::optional<SiteWrite> Write;
};
