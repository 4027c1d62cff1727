#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where a request's path leads. A respondent's path carries a well-formed token; anything else
// under /t/ is not found without a look into the database. The practitioner's pages lie under
// /admin/, a respondent's among them under /admin/r/ID; the server's root leads there. The icon
// is a static file, also at /favicon.ico where browsers look for it (logged as the static file).
struct Route {
    enum class Kind { Static, Respondent, Practitioner, Home, NotFound };
    enum class Part { Page, About, Graph, Table };
    enum class Desk {
        Home, // "/admin" without its slash
        List,
        Login,
        Logout,
        Invite,
        Summary,
        Respondent,
        Graph,
        Table,
        Delete,
        ReportPage,
        ReportPicture,
        ReportSummary,
        ReportPdf,
    };

    Kind Target = Kind::NotFound;
    std::string Token; // Respondent
    Part Piece = Part::Page; // Respondent
    Desk Page = Desk::List; // Practitioner
    std::int64_t Id = 0; // Practitioner: the respondent of /admin/r/ID
    std::string File; // Static: the name below /static/, or IconFile
    std::string Root = "/"; // from the page's path to the server's root

    static constexpr std::string_view IconFile = "favicon.ico";

    static Route of(std::string_view path);
    // The path for the log, without the token: "/", "/t/*", "/t/*/about", "/static/keys.js",
    // "/admin/r/*/report.pdf", "?".
    std::string label() const;
};
