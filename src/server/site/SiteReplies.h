#pragma once

#include "FormData.h"
#include "HttpMessage.h"

#include <string>
#include <string_view>
#include <variant>

// The answers both sides give alike, and how they read a request.

// Every answer's: the pages load only the server's own files, post only to it, are shown in no
// other site's frame, and a <base> cannot move their links elsewhere.
inline constexpr std::string_view SecurityPolicy =
    "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'";
// The one text of a 503, whatever failed: the client is asked to come back (Retry-After).
inline constexpr const char* UnavailableText = "Сервер сейчас не может ответить. Попробуйте еще раз через несколько секунд.";

HttpResponse failureReply(int status, const std::string& message);
// 404, its page's links relative to `root`.
HttpResponse notFound(const std::string& root);
// A picture made as PNG.
HttpResponse pngReply(std::string bytes);
// A redirect to a page that the browser then fetches with GET.
HttpResponse seeOther(const std::string& location);
// 405 with the methods the path takes.
HttpResponse methodNotAllowed(const std::string& allowed);
// The page's form as its fields, or the 400 that refuses what came instead.
std::variant<FormFields, HttpResponse> pageForm(const HttpRequest& request);
// The response as it leaves: a failureReply's page made with its links relative to `root`
// (Route::Root of the request), and the headers every answer carries.
void finishResponse(HttpResponse& response, const std::string& root);
