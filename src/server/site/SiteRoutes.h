#pragma once

#include "PractitionerDesk.h"
#include "RespondentHandler.h"
#include "Route.h"
#include "ServerSite.h"
#include "SiteReply.h"
#include "StaticFileHandler.h"
#include "Storage.h"

// Both sides of the site behind the route table: a request and the stored state it reads in, its
// reply out, the write still to be committed (SiteExchange does that).
class SiteRoutes {
public:
    explicit SiteRoutes(const ServerSite& site)
        : m_respondent(site)
        , m_desk(site)
        , m_files(site)
    {
    }

    // The request's reply, its route already found: 413 for a body too large, 404 for a path not
    // in the table, 405 for a method the path does not take, then the route's guard, its form
    // and its handler. Throws StorageError.
    SiteReply reply(const HttpRequest& request, const Route& route, Storage& storage) const;

    const RespondentHandler& respondent() const { return m_respondent; }
    const PractitionerDesk& desk() const { return m_desk; }
    const StaticFileHandler& files() const { return m_files; }

private:
    RespondentHandler m_respondent;
    PractitionerDesk m_desk;
    StaticFileHandler m_files;
};
