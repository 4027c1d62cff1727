#pragma once

#include <string>

// The program's icon as the site's /favicon.ico: an ICO file holding PNG pictures of 16, 32 and
// 48 pixels (the 32-pixel one the program's own grid), as browsers and bookmarks ask for it.
std::string siteIcon();
