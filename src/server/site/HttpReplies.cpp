/*
 * Builds the replies that several handlers share and reads simple facts from requests. A failure
 * travels as a status and a message, and becomes a page only in renderFailure, which knows the
 * root for its links.
 */
#include "HttpReplies.h"

#include "RespondentPages.h"

HttpResponse failureReply(int status, const std::string& message)
{
    HttpResponse response;
    response.Status = status;
    response.Failure = message;
    return response;
}

void renderFailure(HttpResponse& response, const std::string& root)
{
    // A body already present is kept, so a second call changes nothing.
    if (!response.Failure.empty() && response.Body.empty())
        response.Body = RespondentPages::failure(response.Status, response.Failure, root);
}

HttpResponse seeOther(const std::string& location)
{
    HttpResponse response;
    response.Status = HttpStatus::SeeOther;
    response.Headers.emplace_back("Location", location);
    return response;
}

HttpResponse methodNotAllowed(const char* allowed)
{
    HttpResponse response = failureReply(HttpStatus::MethodNotAllowed, "Такой запрос здесь не принимается.");
    response.Headers.emplace_back("Allow", allowed);
    return response;
}

bool isReading(const HttpRequest& request)
{
    return request.Method == "GET" || request.Method == "HEAD";
}

std::string mediaType(const std::string& contentType)
{
    // Without a ';' find gives npos and the whole text is taken. "Text/CSV ; charset=utf-8"
    // becomes "text/csv"; only ASCII letters are lowered, independently of the locale.
    std::string type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    for (char& c : type)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return type;
}
