/*
 * Prepares a storage with four respondents at different stages, a password and a session, and
 * expands short marks in an input into the matching secrets. The random values are made once per
 * process and shared by fill and withTokens, so an expanded input names what the storage holds.
 * Respondents advance through POST requests to SiteExchange::respond, not through direct writes to
 * their state.
 */
#include "FuzzedSite.h"

#include "SiteExchange.h"
#include "SiteRoutes.h"
#include "Storage.h"
#include "Token.h"

#include <sodium.h>

#include <cstdlib>

namespace {

// The cheapest hash libsodium makes, so that a login takes no longer than a page.
std::string cheapHash(const std::string& password)
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        std::abort();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        std::abort();
    return hash;
}

} // namespace

const FuzzedSite::Secrets& FuzzedSite::secrets()
{
    static const Secrets made{Token::generate(), Token::generate(), Token::generate(), "пароль"};
    return made;
}

const std::string& FuzzedSite::token(int n)
{
    // There is no bounds check: n must be 0 to 3.
    static const std::string tokens[] = {Token::generate(), Token::generate(), Token::generate(), Token::generate()};
    return tokens[n];
}

void FuzzedSite::fill(Storage& storage, const SiteRoutes& routes, std::int64_t at, std::int64_t sessionEnd)
{
    for (int n = 0; n < 4; ++n)
        storage.add(Token::hash(token(n)), "Имя <" + std::to_string(n) + ">", at);
    const auto step = [&](int n, const std::string& body) {
        HttpRequest r;
        r.Method = "POST";
        r.Path = "/t/" + token(n);
        r.ContentType = "application/x-www-form-urlencoded";
        r.Body = body;
        r.Now = at;
        SiteExchange::respond(routes, r, storage);
    };
    for (int n = 1; n < 4; ++n)
        step(n, "action=start&at=about");
    for (int n = 2; n < 4; ++n) {
        const int last = n == 2 ? 40 : 99;
        for (int k = 1; k <= last; ++k) {
            // An answer is posted after the block's intro has been passed, so the stored state is
            // read again before each one.
            if (storage.findByTokenHash(Token::hash(token(n)))->IntroShown)
                step(n, "action=continue&at=intro");
            // Every third answer is "no": q1 and q2 get "yes", q3 "no".
            step(n, "action=" + std::string(k % 3 ? "yes" : "no") + "&at=q" + std::to_string(k));
        }
    }
    storage.setPasswordHash(cheapHash(secrets().Password));
    storage.addSession({Token::hash(secrets().Session), secrets().Form, sessionEnd});
}

std::string FuzzedSite::withTokens(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '@') {
            out += text[i];
            continue;
        }
        if (next >= '0' && next <= '3')
            out += token(next - '0');
        else if (next == 'S')
            out += secrets().Session;
        else if (next == 'F')
            out += secrets().Form;
        else if (next == 'L')
            out += secrets().Login;
        else if (next == 'P')
            out += secrets().Password;
        else if (next == 'Z')
            out += std::string(64 * 1024, 'a');
        else {
            // An unknown mark keeps its "@", and the next character is examined afresh: "@@0"
            // gives "@" and then the first token.
            out += text[i];
            continue;
        }
        ++i;
    }
    return out;
}
