/*
 * Wraps a page's body in the document shell the server's pages share, and builds the hidden inputs
 * their forms carry.
 */
#include "PageParts.h"

Html htmlPage(Html::Literal kind, const Html& title, const Html& root, PageKeys keys, const Html& main)
{
    Html page = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                title + " — Кординель</title>\n<link rel=\"stylesheet\" href=\"" + root + "static/kordinel.css\">\n";
    // The tag stands in the head, but "defer" makes the script run only after the document is
    // parsed.
    if (keys == PageKeys::Added)
        page += "<script src=\"" + root + "static/keys.js\" defer></script>\n";
    return std::move(page) + "</head>\n<body data-page=\"" + kind + "\">\n<main>\n" + main +
           "</main>\n</body>\n</html>\n";
}

Html hiddenField(Html::Literal name, const Html& value)
{
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\">\n";
}
