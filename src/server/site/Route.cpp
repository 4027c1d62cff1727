/*
 * Maps paths and methods to handlers through one constexpr table. Route::of() matches the path
 * alone and takes the token, id or file name out of it; row() then picks the entry for the method,
 * and allowed() lists the path's methods when there is none. Each entry carries the guard to
 * satisfy before its handler is called. The label for the log is made from the pattern, so the
 * path's variable parts stay out of it except for known file names.
 */
#include "Route.h"

#include "SiteRoutes.h"
#include "Token.h"

#include <array>

namespace {

using Guard = RouteGuard;
using Side = RouteSide;
using Report = ReportDownload::Kind;

// Declared without a general body: only the three handler classes specialised below can be used in
// the table.
template <class Handler>
const Handler& handlerIn(const SiteRoutes& routes);
template <>
const RespondentHandler& handlerIn(const SiteRoutes& routes)
{
    return routes.respondent();
}
template <>
const PractitionerDesk& handlerIn(const SiteRoutes& routes)
{
    return routes.desk();
}
template <>
const StaticFileHandler& handlerIn(const SiteRoutes& routes)
{
    return routes.files();
}

template <class Member>
struct MemberOf;
// Recovers the handler class from a member pointer. Only const members that return SiteReply and
// take the visit first fit, so a route to a member of another shape does not compile.
template <class Class, class... Parameters>
struct MemberOf<SiteReply (Class::*)(const Visit&, Parameters...) const> {
    using Handler = Class;
};

// The route's handler: `Member` of the site's handler of its side, given `Arguments` after the visit.
template <auto Member, auto... Arguments>
SiteReply on(const SiteRoutes& routes, const Visit& visit)
{
    using Handler = typename MemberOf<decltype(Member)>::Handler;
    // Each use in the table becomes a plain function of its own, which is what lets rows hold
    // simple pointers and the table be constexpr. For example on<&Desk::report, Report::Pdf> calls
    // routes.desk().report(visit, Report::Pdf).
    return (handlerIn<Handler>(routes).*Member)(visit, Arguments...);
}

using Desk = PractitionerDesk;
using Respondents = RespondentHandler;
using Files = StaticFileHandler;

// The one route table of both sides. Paths not in it are not found; a path in it asked with a
// method it lacks is answered 405.
constexpr std::array Routes = {
    RouteRow{"GET", "/", Side::Home, Guard::None, on<&Desk::root>},
    RouteRow{"GET", "/favicon.ico", Side::Static, Guard::None, on<&Files::file>},
    RouteRow{"GET", "/static/*", Side::Static, Guard::None, on<&Files::file>},
    RouteRow{"GET", "/t/*", Side::Respondent, Guard::Respondent, on<&Respondents::page>},
    RouteRow{"POST", "/t/*", Side::Respondent, Guard::Respondent, on<&Respondents::step>},
    RouteRow{"GET", "/t/*/about", Side::Respondent, Guard::Respondent, on<&Respondents::about>},
    RouteRow{"GET", "/t/*/graph.png", Side::Respondent, Guard::Respondent, on<&Respondents::picture, ResultPicture::Graph>},
    RouteRow{"GET", "/t/*/table.png", Side::Respondent, Guard::Respondent, on<&Respondents::picture, ResultPicture::Table>},
    RouteRow{"GET", "/admin", Side::Practitioner, Guard::None, on<&Desk::home>},
    RouteRow{"GET", "/admin/login", Side::Practitioner, Guard::None, on<&Desk::loginPage>},
    RouteRow{"POST", "/admin/login", Side::Practitioner, Guard::None, on<&Desk::login>},
    RouteRow{"GET", "/admin/", Side::Practitioner, Guard::Session, on<&Desk::list>},
    RouteRow{"POST", "/admin/logout", Side::Practitioner, Guard::Session, on<&Desk::logout>},
    RouteRow{"POST", "/admin/invite", Side::Practitioner, Guard::Session, on<&Desk::invite>},
    RouteRow{"GET", "/admin/summary.csv", Side::Practitioner, Guard::Session, on<&Desk::summary>},
    RouteRow{"GET", "/admin/r/*", Side::Practitioner, Guard::Session, on<&Desk::respondent>},
    RouteRow{"GET", "/admin/r/*/delete", Side::Practitioner, Guard::Session, on<&Desk::confirmDelete>},
    RouteRow{"POST", "/admin/r/*/delete", Side::Practitioner, Guard::Session, on<&Desk::remove>},
    RouteRow{"GET", "/admin/r/*/graph.png", Side::Practitioner, Guard::Session, on<&Desk::picture, ResultPicture::Graph>},
    RouteRow{"GET", "/admin/r/*/table.png", Side::Practitioner, Guard::Session, on<&Desk::picture, ResultPicture::Table>},
    RouteRow{"GET", "/admin/r/*/report.html", Side::Practitioner, Guard::Session, on<&Desk::report, Report::Page>},
    RouteRow{"GET", "/admin/r/*/report.jpg", Side::Practitioner, Guard::Session, on<&Desk::report, Report::Picture>},
    RouteRow{"GET", "/admin/r/*/report.xml", Side::Practitioner, Guard::Session, on<&Desk::report, Report::Summary>},
    RouteRow{"GET", "/admin/r/*/report.pdf", Side::Practitioner, Guard::Session, on<&Desk::report, Report::Pdf>},
};

// A respondent's id as the list links it: decimal, without leading zeros, from 1.
std::int64_t idOf(std::string_view text)
{
    // At most 18 digits keep the sum below within 64 bits, as 999999999999999999 still fits.
    // Refusing leading zeros gives each respondent a single path: "7" is an id, "07" is not. 0
    // stands for no id.
    if (text.empty() || text.size() > 18 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    std::int64_t id = 0;
    for (char c : text)
        id = id * 10 + (c - '0');
    return id;
}

// "../" for every folder the path goes down, so that relative links work below a proxy's path.
std::string rootOf(std::string_view path)
{
    std::string root;
    // Starts after the leading slash. "/admin/r/5/report.pdf" has three more slashes and gives
    // "../../../", "/admin/" gives "../", and "/admin" gives "./".
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            root += "../";
    }
    return root.empty() ? "./" : root;
}

// Whether the path fits the pattern, its "*" standing for one part of the path that the side
// takes (put into the route).
bool matches(std::string_view pattern, RouteSide side, std::string_view path, Route& route)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return path == pattern;
    const std::string_view after = pattern.substr(star + 1);
    if (path.size() <= star + after.size() || path.substr(0, star) != pattern.substr(0, star) ||
        path.substr(path.size() - after.size()) != after)
        return false;
    const std::string_view part = path.substr(star, path.size() - star - after.size());
    if (part.find('/') != std::string_view::npos)
        return false;
    // The part is checked by the side's own rule, and a malformed token or id makes the path not
    // match at all, so it ends as not found before any lookup. Home has no pattern with a star.
    switch (side) {
    case RouteSide::Respondent:
        route.Token = std::string(part);
        return Token::isWellFormed(part);
    case RouteSide::Practitioner:
        route.Id = idOf(part);
        return route.Id != 0;
    case RouteSide::Static: route.File = std::string(part); return true;
    case RouteSide::Home:
    case RouteSide::NotFound: break;
    }
    return false;
}

// Only the names of the server's own files go into the log as they are.
bool isAssetName(std::string_view name)
{
    if (name == "kordinel.css" || name == "keys.js" || name == Route::IconFile)
        return true;
    constexpr std::string_view suffix = ".png";
    for (const std::string_view prefix : {std::string_view("help-"), std::string_view("welcome-")}) {
        // "help-12.png" leaves "12" between prefix and suffix, while "help-.png" is too short and
        // is refused. Up to six digits pass whether or not such a picture exists, which bounds
        // what a request can put into the log.
        if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
            name.substr(name.size() - suffix.size()) != suffix)
            continue;
        const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        return digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string_view::npos;
    }
    return false;
}

} // namespace

Route Route::of(std::string_view path)
{
    for (const RouteRow& row : Routes) {
        // Made anew for each row, since matches() may write a token or id into it and still refuse
        // the path.
        Route route;
        // The first matching row is enough: rows that share a pattern differ only in method, guard
        // and handler, and those are chosen later by row().
        if (matches(row.Pattern, row.Side, path, route)) {
            route.Side = row.Side;
            route.Pattern = row.Pattern;
            // "/favicon.ico" has no star, so matches() set no name; filling it in here lets the
            // file handler and the log treat it like "/static/favicon.ico".
            if (route.Side == RouteSide::Static && route.File.empty())
                route.File = std::string(IconFile);
            route.Root = rootOf(path);
            return route;
        }
    }
    Route none;
    // A path that is not found still gets its root, so that links on the 404 page can lead back.
    none.Root = rootOf(path);
    return none;
}

const RouteRow* Route::row(std::string_view method) const
{
    // HEAD has no rows of its own; it finds the GET row and so passes the same guard and handler.
    const std::string_view asked = method == "HEAD" ? std::string_view("GET") : method;
    for (const RouteRow& row : Routes) {
        if (row.Pattern == Pattern && !Pattern.empty() && row.Method == asked)
            return &row;
    }
    return nullptr;
}

std::string Route::allowed() const
{
    std::string methods;
    for (const RouteRow& row : Routes) {
        if (row.Pattern != Pattern || Pattern.empty())
            continue;
        methods += methods.empty() ? "" : ", ";
        methods += row.Method == "GET" ? "GET, HEAD" : std::string(row.Method);
    }
    return methods;
}

std::string Route::label() const
{
    switch (Side) {
    // The file name comes from the request, so a name that is not one of the known forms is logged
    // as "?".
    case RouteSide::Static: return isAssetName(File) ? "/static/" + File : "?";
    case RouteSide::NotFound: return "?";
    case RouteSide::Home:
    case RouteSide::Respondent:
    case RouteSide::Practitioner: break;
    }
    return std::string(Pattern);
}
