/*
 * Builds the plain responses that handlers return and completes them once they are ready to leave.
 * A builder sets only what is particular to its answer: a failure carries its text in Failure with
 * an empty Body, and finishResponse later makes the page from it and adds the common headers. That
 * last step appends headers and replaces none, so it must run once per response.
 */
#include "SiteReplies.h"

#include "RespondentPages.h"

#include <utility>

namespace {

// The media type without its parameters, in lower case.
std::string mediaType(const std::string& contentType)
{
    // Without a ';' find gives npos and substr keeps the whole text. "Text/HTML ; charset=utf-8"
    // is cut to "Text/HTML ", loses the space and ends as "text/html".
    std::string type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    for (char& c : type)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return type;
}

} // namespace

HttpResponse failureReply(int status, const std::string& message)
{
    HttpResponse response;
    response.Status = status;
    response.Failure = message;
    return response;
}

HttpResponse notFound(const std::string& root)
{
    HttpResponse response;
    response.Status = HttpStatus::NotFound;
    response.Body = RespondentPages::notFound(root);
    return response;
}

HttpResponse pngReply(std::string bytes)
{
    HttpResponse response;
    response.ContentType = "image/png";
    response.Body = std::move(bytes);
    return response;
}

HttpResponse seeOther(const std::string& location)
{
    HttpResponse response;
    response.Status = HttpStatus::SeeOther;
    response.Headers.emplace_back("Location", location);
    return response;
}

HttpResponse methodNotAllowed(const std::string& allowed)
{
    HttpResponse response = failureReply(HttpStatus::MethodNotAllowed, "Такой запрос здесь не принимается.");
    response.Headers.emplace_back("Allow", allowed);
    return response;
}

std::variant<FormFields, HttpResponse> pageForm(const HttpRequest& request)
{
    if (mediaType(request.ContentType) != "application/x-www-form-urlencoded")
        return failureReply(HttpStatus::BadRequest, "Ожидалась форма страницы.");
    // An empty optional means the body could not be parsed, which is told apart from a wrong media
    // type only by the text of the 400.
    std::optional<FormFields> form = parseFormData(request.Body);
    if (!form)
        return failureReply(HttpStatus::BadRequest, "Форма страницы испорчена.");
    return std::move(*form);
}

void finishResponse(HttpResponse& response, const std::string& root)
{
    // A body that is already there is kept, so a handler can pair a failure status with a page of
    // its own.
    if (!response.Failure.empty() && response.Body.empty())
        response.Body = RespondentPages::failure(response.Status, response.Failure, root);
    response.Headers.emplace_back("Content-Type", response.ContentType);
    response.Headers.emplace_back("Content-Security-Policy", std::string(SecurityPolicy));
    response.Headers.emplace_back("X-Frame-Options", "DENY");
    response.Headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.Headers.emplace_back("Referrer-Policy", "no-referrer");
    // Only a 200 without NoStore goes out without this header; redirects and errors always carry
    // it.
    if (response.NoStore || response.Status != HttpStatus::Ok)
        response.Headers.emplace_back("Cache-Control", "no-store");
}
