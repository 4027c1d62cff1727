/*
 * Answers a request for one of the site's own files from content already in memory, with the media
 * type that suits it. Three names are fixed, and any other is looked up among the pictures.
 */
#include "StaticFileHandler.h"

#include "SiteReplies.h"
#include "StaticFiles.h"

SiteReply StaticFileHandler::file(const Visit& visit) const
{
    const std::string& name = visit.Where.File;
    HttpResponse response;
    if (name == Route::IconFile) {
        response.ContentType = "image/vnd.microsoft.icon";
        response.Body = m_site.Icon;
    } else if (name == "kordinel.css") {
        response.ContentType = "text/css; charset=utf-8";
        response.Body = m_site.StyleSheet;
    } else if (name == "keys.js") {
        response.ContentType = "text/javascript; charset=utf-8";
        response.Body = std::string(keysScript());
    } else {
        const HelpHtml* text = &m_site.Help;
        // Picture numbers start at 1 and 0 means none, so number 1 is Pictures[0]. The help text
        // is asked first and wins when both know the name.
        std::size_t found = m_site.Help.pictureOf(name);
        if (found == 0) {
            text = &m_site.Welcome;
            found = m_site.Welcome.pictureOf(name, ServerSite::WelcomePictures);
        }
        if (found == 0)
            return {notFound(visit.Where.Root), {}};
        response.ContentType = "image/png";
        response.Body = text->Pictures[found - 1];
    }
    return {response, {}};
}
