#pragma once

#include "Cookies.h"
#include "PractitionerPages.h"
#include "PractitionerReports.h"
#include "ResultPictures.h"
#include "ServerSite.h"
#include "SiteReply.h"
#include "Visit.h"

#include <optional>
#include <string>
#include <variant>

// The practitioner's routes below /admin/, behind a password: a session in a cookie, a form token
// in every form, failed logins counted by address. Each reads the stored state and answers with
// at most one write, as the respondent's routes do.
class PractitionerDesk {
public:
    static constexpr std::int64_t SessionSeconds = 8 * 60 * 60; // a working day
    static constexpr int FailuresAllowed = 5;
    static constexpr std::int64_t FailureWindowSeconds = 60;
    static constexpr int MaxInvitations = 100;

    static constexpr const char* SessionCookie = "kordinel-session";
    static constexpr const char* LoginCookie = "kordinel-login";

    explicit PractitionerDesk(const ServerSite& site);

    // The guard of the routes behind the password: the request's session, or the redirect to the
    // login page; then, for a form, the 403 when it did not come from the session's own pages.
    std::variant<PractitionerSession, HttpResponse> signedIn(const HttpRequest& request, Storage& storage) const;
    static std::optional<HttpResponse> foreignForm(const PractitionerSession& session, const FormFields& form);

    SiteReply root(const Visit& visit) const; // the server's root
    SiteReply home(const Visit& visit) const; // "/admin" without its slash
    SiteReply loginPage(const Visit& visit) const;
    SiteReply login(const Visit& visit) const;
    SiteReply list(const Visit& visit) const;
    SiteReply logout(const Visit& visit) const;
    SiteReply invite(const Visit& visit) const;
    SiteReply summary(const Visit& visit) const;
    SiteReply respondent(const Visit& visit) const;
    SiteReply confirmDelete(const Visit& visit) const;
    SiteReply remove(const Visit& visit) const;
    SiteReply picture(const Visit& visit, ResultPicture kind) const;
    // A file of the report, named as the export names it (or as the path does, for clients that
    // know no other name).
    SiteReply report(const Visit& visit, ReportDownload::Kind kind) const;

private:
    HttpResponse redirect(const std::string& below) const; // below /admin/
    std::optional<PractitionerSession> sessionOf(const HttpRequest& request, Storage& storage) const;
    // Seconds until the address may try again; 0 when it may now.
    static std::int64_t waitOf(const HttpRequest& request, Storage& storage);
    std::string linkBase(const HttpRequest& request) const;

    const ServerSite& m_site;
    PractitionerPages m_pages;
    std::string m_cookiePath; // the pages' path as the browser sees it
    CookieTransport m_transport;
};
