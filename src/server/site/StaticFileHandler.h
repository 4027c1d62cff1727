#pragma once

#include "ServerSite.h"
#include "SiteReply.h"
#include "Visit.h"

// The server's own files below /static/: the style sheet, the keys' script, the icon and the
// pictures of the help and welcome pages.
class StaticFileHandler {
public:
    explicit StaticFileHandler(const ServerSite& site)
        : m_site(site)
    {
    }

    SiteReply file(const Visit& visit) const;

private:
    const ServerSite& m_site;
};
