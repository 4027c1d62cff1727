#pragma once

#include <string_view>

// Whether a secret given by a client (a form token, a token's hash) is the one expected, compared
// in time that does not tell where the two differ. An empty expected secret matches nothing.
bool sameSecret(std::string_view expected, std::string_view given);
