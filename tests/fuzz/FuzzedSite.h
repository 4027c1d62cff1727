#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SiteRoutes;
class Storage;

// What the server's fuzz targets put in a storage before each input, and the names an input may
// use for it: "@0" to "@3" stand for the tokens of four respondents (new, before the first block,
// in the middle, finished); "@S" for the practitioner's session, "@F" for its form token, "@L" for
// a login form's token, "@P" for the password, and "@Z" for 64 KiB of letters, so that a small
// input can carry a body over the limit.
namespace FuzzedSite {

struct Secrets {
    std::string Session;
    std::string Form;
    std::string Login;
    std::string Password;
};

const std::string& token(int n);
const Secrets& secrets();
// The four respondents in their states, made at `at` by the server's own steps, the password and
// one session that lasts until `sessionEnd`.
void fill(Storage& storage, const SiteRoutes& routes, std::int64_t at, std::int64_t sessionEnd);
std::string withTokens(std::string_view text);

} // namespace FuzzedSite
