#pragma once

#include "Cookies.h"
#include "HttpMessage.h"
#include "PractitionerPages.h"
#include "Route.h"
#include "ServerSite.h"
#include "Storage.h"

#include <map>
#include <optional>
#include <string>

// The practitioner's side of the server, behind a password: a session in a cookie, a form token
// in every form, failed logins counted by address. Writes go straight to the storage, each its
// own transaction, before the answer.
class PractitionerDesk {
public:
    static constexpr std::int64_t SessionSeconds = 8 * 60 * 60; // a working day
    // Links one form makes at most, each shown on the page that answers it; the command line makes
    // more at once (InviteOptions::MaxCount).
    static constexpr int MaxInvitationsPerForm = 100;

    static constexpr const char* SessionCookie = "kordinel-session";
    static constexpr const char* LoginCookie = "kordinel-login";

    explicit PractitionerDesk(const ServerSite& site);

    HttpResponse handle(const HttpRequest& request, const Route& route, Storage& storage) const;

private:
    HttpResponse login(const HttpRequest& request, Storage& storage) const;
    HttpResponse signedIn(const HttpRequest& request, const Route& route, Storage& storage,
                          const PractitionerSession& session) const;
    HttpResponse changing(const HttpRequest& request, const Route& route, Storage& storage,
                          const PractitionerSession& session, const std::map<std::string, std::string>& form) const;
    HttpResponse invite(const HttpRequest& request, Storage& storage, const PractitionerSession& session,
                        const std::map<std::string, std::string>& form) const;
    HttpResponse list(const HttpRequest& request, Storage& storage, const PractitionerSession& session) const;
    HttpResponse download(const Respondent& respondent, const Route& route) const;
    HttpResponse redirect(const std::string& below) const; // below /admin/
    std::optional<PractitionerSession> sessionOf(const HttpRequest& request, Storage& storage) const;
    std::string linkBase(const HttpRequest& request) const;

    const ServerSite& m_site;
    PractitionerPages m_pages;
    std::string m_cookiePath; // the pages' path as the browser sees it
    CookieTransport m_transport;
};
