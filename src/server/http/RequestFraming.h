#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the HTTP library lets through but a server must refuse before it reads a body: a request
// whose length is told twice or in two ways (the bytes after it could be read as another request),
// a transfer coding it does not know, an HTTP/1.1 request without its one Host, or a header whose
// name is no name. Checked on the headers as the library has parsed them.
struct FramingFault {
    int Status = 0; // 400, or 501 for a transfer coding other than chunked
    std::string Message; // for the error page, in Russian
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

std::optional<FramingFault> framingFault(std::string_view version, const HeaderList& headers);
