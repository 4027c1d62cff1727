/*
 * Checks the secrets in the links and the code that handles them: how tokens are made and
 * recognised, how they are hashed and compared, and how paths containing them are routed.
 * Generated tokens serve as input, and the malformed ones are made from them by small changes.
 */
#include "SecretToken.h"
#include "Route.h"
#include "SameSecret.h"

#include <gtest/gtest.h>
#include <set>

TEST(SecretToken, GeneratedTokensAreWellFormedAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string token = SecretToken::generate();
        EXPECT_TRUE(SecretToken::isWellFormed(token)) << token;
        EXPECT_EQ(token.size(), SecretToken::Length);
        seen.insert(token);
    }
    // A set keeps equal strings once, so a single repeated token would make it smaller than 200.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(SecretToken, OnlyTheExactShapeIsWellFormed)
{
    const std::string good = SecretToken::generate();
    struct Case {
        const char* name;
        std::string token;
        bool expected;
    };
    // A token is 43 characters of 6 bits, 258 in all, for 256 bits of data. The last two bits must
    // be zero, which "A" (0) and "E" (4) satisfy and "B" (1) does not. The Cyrillic letter takes
    // two bytes, so cutting two keeps the length right and leaves only the alphabet to object to.
    const Case cases[] = {
        {"generated", good, true},
        {"one short", good.substr(1), false},
        {"one long", good + "A", false},
        {"padding", good.substr(1) + "=", false},
        {"slash", "/" + good.substr(1), false},
        {"dot", "." + good.substr(1), false},
        {"percent", "%" + good.substr(1), false},
        {"last character beyond 256 bits", good.substr(0, 42) + "B", false},
        {"empty", "", false},
        {"Cyrillic", "Д" + good.substr(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecretToken::isWellFormed(c.token), c.expected);
    }
}

TEST(SecretToken, HashIsSha256AndComparedWhole)
{
    // SHA-256 of "abc".
    const std::string abc = SecretToken::hash("abc");
    // The hash is 32 raw bytes, not 64 hexadecimal digits. The size is asserted because byte 31 is
    // read below.
    ASSERT_EQ(abc.size(), 32u);
    // Where `char` is signed, 0xBA would be read as -70 and never equal 186, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(abc[0]), 0xBA);
    EXPECT_EQ(static_cast<unsigned char>(abc[31]), 0xAD);
    EXPECT_TRUE(sameSecret(abc, SecretToken::hash("abc")));
    EXPECT_FALSE(sameSecret(abc, SecretToken::hash("abd")));
    EXPECT_FALSE(sameSecret(abc, abc.substr(0, 31)));
}

TEST(SameSecret, MatchesOnlyTheWholeExpectedSecret)
{
    const std::string token = SecretToken::generate();
    struct Case {
        const char* name;
        std::string expected;
        std::string given;
        bool same;
    };
    // The changed last character is always a different one: 'E' replaces 'A', and 'A' replaces
    // anything else. Two empty strings are equal as text yet must not match, so the comparison
    // cannot be a plain ==.
    const Case cases[] = {
        {"the same", token, token, true},
        {"last character", token, token.substr(0, 42) + (token.back() == 'A' ? "E" : "A"), false},
        {"a prefix", token, token.substr(0, 42), false},
        {"longer", token, token + "A", false},
        {"nothing given", token, "", false},
        // A session without a form token, or no login cookie: an empty form field must not pass.
        {"nothing expected", "", "", false},
        {"nothing expected, something given", "", token, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameSecret(c.expected, c.given), c.same);
    }
}

TEST(Route, PathsAndTheirLogLabelsWithoutTokens)
{
    const std::string token = SecretToken::generate();
    struct Case {
        const char* name;
        std::string path;
        RouteSide kind;
        std::string label;
        std::string root;
    };
    // `Root` leads from the page back to the site's root, one "../" for each folder: /t/TOKEN lies
    // in one folder, /t/TOKEN/about in two. It depends on the path's depth, even for paths that
    // are not found.
    const Case cases[] = {
        {"page", "/t/" + token, RouteSide::Respondent, "/t/*", "../"},
        {"about", "/t/" + token + "/about", RouteSide::Respondent, "/t/*/about", "../../"},
        {"graph", "/t/" + token + "/graph.png", RouteSide::Respondent, "/t/*/graph.png", "../../"},
        {"trailing slash", "/t/" + token + "/", RouteSide::NotFound, "?", "../../"},
        {"other piece", "/t/" + token + "/x", RouteSide::NotFound, "?", "../../"},
        {"malformed token", "/t/abc", RouteSide::NotFound, "?", "../"},
        {"root", "/", RouteSide::Home, "/", "./"},
        {"icon", "/favicon.ico", RouteSide::Static, "/static/favicon.ico", "./"},
        {"icon among the static files", "/static/favicon.ico", RouteSide::Static, "/static/favicon.ico", "../"},
        {"icon below a folder", "/t/favicon.ico", RouteSide::NotFound, "?", "../"},
        {"style", "/static/kordinel.css", RouteSide::Static, "/static/kordinel.css", "../"},
        {"unknown static with a token", "/static/" + token, RouteSide::Static, "?", "../"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Route route = Route::of(c.path);
        EXPECT_EQ(route.Side, c.kind);
        EXPECT_EQ(route.label(), c.label);
        EXPECT_EQ(route.Root, c.root);
        // The label goes to the log, so the token must not appear in it. That is why an unknown
        // static name is given as "?" and not repeated.
        EXPECT_EQ(route.label().find(token), std::string::npos);
    }
}
