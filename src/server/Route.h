#pragma once

#include <string>
#include <string_view>

// Where a request's path leads. A respondent's path carries a well-formed token; anything else
// under /t/ is not found without a look into the database.
struct Route {
    enum class Kind { Static, Respondent, NotFound };
    enum class Part { Page, About, Graph, Table };

    Kind Target = Kind::NotFound;
    std::string Token; // Respondent
    Part Piece = Part::Page; // Respondent
    std::string File; // Static: the name below /static/
    std::string Root = "/"; // from the page's path to the server's root

    static Route of(std::string_view path);
    // The path for the log, without the token: "/t/*", "/t/*/about", "/static/keys.js", "?".
    std::string label() const;
};
