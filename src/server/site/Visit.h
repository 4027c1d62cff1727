#pragma once

#include "FormData.h"
#include "HttpMessage.h"
#include "Respondent.h"
#include "Route.h"
#include "Storage.h"

// What a route's handler is given: the request, where it leads, the stored state to read (never
// to write: a handler's write is its reply's), and what the route's guard found.
struct Visit {
    const HttpRequest& Request;
    const Route& Where;
    Storage& Store;
    const Respondent* Found = nullptr; // RouteGuard::Respondent: the respondent of the path's token
    const PractitionerSession* Session = nullptr; // RouteGuard::Session
    const FormFields* Form = nullptr; // a POST's fields

    // The form's field, or "" when it has none.
    std::string field(const char* name) const;
};
