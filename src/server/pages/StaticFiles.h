#pragma once

#include <string_view>

// The style sheet of every page (the help's own rules are added after it) and the script that
// adds the keys; both are served from the server itself, as the pages' security policy requires.
std::string_view baseStyleSheet();
std::string_view keysScript();
