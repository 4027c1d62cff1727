#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SiteRoutes;
struct SiteReply;
struct Visit;

// Which side of the site a path belongs to.
enum class RouteSide { Static, Respondent, Practitioner, Home, NotFound };

// What a route's handler needs found before it is called: nothing, the respondent whose token the
// path carries (404 without one), or a signed-in practitioner (to the login page without one, and
// a form from the session's own pages).
enum class RouteGuard { None, Respondent, Session };

using RouteHandler = SiteReply (*)(const SiteRoutes& routes, const Visit& visit);

// A row of the route table.
struct RouteRow {
    std::string_view Method; // "GET" answers HEAD too
    // "*" stands for one part of the path: a well-formed token below /t/, a respondent's id below
    // /admin/r/, a file's name below /static/.
    std::string_view Pattern;
    RouteSide Side;
    RouteGuard Guard;
    RouteHandler Handler;
};

// Where a request's path leads in the route table. A respondent's path carries a well-formed
// token; anything else under /t/ is not found without a look into the database. The practitioner's
// pages lie under /admin/, a respondent's among them under /admin/r/ID; the server's root leads
// there. The icon is a static file, also at /favicon.ico where browsers look for it (logged as the
// static file).
struct Route {
    RouteSide Side = RouteSide::NotFound;
    std::string_view Pattern; // the table's, empty when not found
    std::string Token; // Respondent
    std::int64_t Id = 0; // Practitioner: the respondent of /admin/r/ID
    std::string File; // Static: the name below /static/, or IconFile
    std::string Root = "/"; // from the page's path to the server's root

    static constexpr std::string_view IconFile = "favicon.ico";

    static Route of(std::string_view path);
    // The path's row for the method, HEAD taken as GET; nothing when the path takes other methods
    // only (or is not found).
    const RouteRow* row(std::string_view method) const;
    // The methods the path takes, as the Allow header of a 405 lists them.
    std::string allowed() const;
    // The path for the log, without the token: "/", "/t/*", "/t/*/about", "/static/keys.js",
    // "/admin/r/*/report.pdf", "?".
    std::string label() const;
};
