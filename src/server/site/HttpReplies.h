#pragma once

#include "HttpMessage.h"

#include <string>

// What the respondent's and the practitioner's handlers answer alike, and how they read a request.
HttpResponse failureReply(int status, const std::string& message);
// Makes the page of a failureReply, its links relative to `root` (Route::Root of the request).
void renderFailure(HttpResponse& response, const std::string& root);
// A redirect to a page that the browser then fetches with GET.
HttpResponse seeOther(const std::string& location);
// 405 with the methods the path takes.
HttpResponse methodNotAllowed(const char* allowed);
bool isReading(const HttpRequest& request);
// The media type without its parameters, in lower case.
std::string mediaType(const std::string& contentType);
