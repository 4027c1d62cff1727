#include "Route.h"

#include "SecretToken.h"

namespace {

constexpr std::string_view RespondentPrefix = "/t/";
constexpr std::string_view StaticPrefix = "/static/";
constexpr std::string_view DeskPrefix = "/admin/";
constexpr std::string_view RespondentDeskPrefix = "r/";

struct DeskPath {
    Route::Desk Page;
    std::string_view Path; // below /admin/, or below /admin/r/ID/ for a respondent's
};

constexpr DeskPath deskPages[] = {{Route::Desk::List, ""},
                                  {Route::Desk::Login, "login"},
                                  {Route::Desk::Logout, "logout"},
                                  {Route::Desk::Invite, "invite"},
                                  {Route::Desk::Summary, "summary.csv"}};

constexpr DeskPath respondentPages[] = {{Route::Desk::Respondent, ""},
                                        {Route::Desk::Graph, "graph.png"},
                                        {Route::Desk::Table, "table.png"},
                                        {Route::Desk::Delete, "delete"},
                                        {Route::Desk::ReportPage, "report.html"},
                                        {Route::Desk::ReportPicture, "report.jpg"},
                                        {Route::Desk::ReportSummary, "report.xml"},
                                        {Route::Desk::ReportPdf, "report.pdf"}};

// A respondent's id as the list links it: decimal, without leading zeros, from 1.
std::int64_t idOf(std::string_view text)
{
    if (text.empty() || text.size() > 18 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    std::int64_t id = 0;
    for (char c : text)
        id = id * 10 + (c - '0');
    return id;
}

bool deskRoute(std::string_view path, Route& route)
{
    if (path == "/admin") {
        route.Page = Route::Desk::Home;
        return true;
    }
    if (path.substr(0, DeskPrefix.size()) != DeskPrefix)
        return false;
    const std::string_view rest = path.substr(DeskPrefix.size());
    for (const DeskPath& page : deskPages) {
        if (rest == page.Path) {
            route.Page = page.Page;
            return true;
        }
    }
    if (rest.substr(0, RespondentDeskPrefix.size()) != RespondentDeskPrefix)
        return false;
    const std::string_view below = rest.substr(RespondentDeskPrefix.size());
    const std::size_t slash = below.find('/');
    route.Id = idOf(below.substr(0, slash));
    const std::string_view piece = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
    if (route.Id == 0 || (slash != std::string_view::npos && piece.empty()))
        return false;
    for (const DeskPath& page : respondentPages) {
        if (piece == page.Path) {
            route.Page = page.Page;
            return true;
        }
    }
    return false;
}

// "../" for every folder the path goes down, so that relative links work below a proxy's path.
std::string rootOf(std::string_view path)
{
    std::string root;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            root += "../";
    }
    return root.empty() ? "./" : root;
}

// Only the names of the server's own files go into the log as they are.
bool isAssetName(std::string_view name)
{
    if (name == "kordinel.css" || name == "keys.js" || name == Route::IconFile)
        return true;
    constexpr std::string_view suffix = ".png";
    for (const std::string_view prefix : {std::string_view("help-"), std::string_view("welcome-")}) {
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
    Route route;
    route.Root = rootOf(path);
    if (path == "/") {
        route.Target = Kind::Home;
        return route;
    }
    if (path.size() == IconFile.size() + 1 && path.substr(1) == IconFile) {
        route.Target = Kind::Static;
        route.File = std::string(IconFile);
        return route;
    }
    if (path.substr(0, StaticPrefix.size()) == StaticPrefix) {
        route.Target = Kind::Static;
        route.File = std::string(path.substr(StaticPrefix.size()));
        return route;
    }
    if (path == "/admin" || path.substr(0, DeskPrefix.size()) == DeskPrefix) {
        Route desk = route;
        if (deskRoute(path, desk)) {
            desk.Target = Kind::Practitioner;
            return desk;
        }
        return route;
    }
    if (path.substr(0, RespondentPrefix.size()) != RespondentPrefix)
        return route;
    std::string_view rest = path.substr(RespondentPrefix.size());
    const std::size_t slash = rest.find('/');
    const std::string_view token = rest.substr(0, slash);
    const std::string_view piece = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!SecretToken::isWellFormed(token))
        return route;
    if (slash == std::string_view::npos)
        route.Piece = Part::Page;
    else if (piece == "about")
        route.Piece = Part::About;
    else if (piece == "graph.png")
        route.Piece = Part::Graph;
    else if (piece == "table.png")
        route.Piece = Part::Table;
    else
        return route;
    route.Target = Kind::Respondent;
    route.Token = std::string(token);
    return route;
}

std::string Route::label() const
{
    switch (Target) {
    case Kind::Static: return isAssetName(File) ? "/static/" + File : "?";
    case Kind::Home: return "/";
    case Kind::NotFound: return "?";
    case Kind::Practitioner:
        if (Page == Desk::Home)
            return "/admin";
        for (const DeskPath& page : deskPages) {
            if (page.Page == Page)
                return std::string(DeskPrefix) + std::string(page.Path);
        }
        for (const DeskPath& page : respondentPages) {
            if (page.Page == Page)
                return std::string(DeskPrefix) + "r/*" + (page.Path.empty() ? "" : "/") + std::string(page.Path);
        }
        return "?";
    case Kind::Respondent: break;
    }
    switch (Piece) {
    case Part::About: return "/t/*/about";
    case Part::Graph: return "/t/*/graph.png";
    case Part::Table: return "/t/*/table.png";
    case Part::Page: break;
    }
    return "/t/*";
}
