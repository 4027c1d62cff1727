/*
 * Checks the shape and hashing of tokens, and how Route sorts a path. The two belong together
 * because a respondent's token is part of the path: Route accepts it if it is well formed, and the
 * label it gives for the log must not contain it.
 */
#include "Route.h"
#include "Token.h"

#include <gtest/gtest.h>
#include <set>

TEST(Token, GeneratedTokensAreWellFormedAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string token = Token::generate();
        EXPECT_TRUE(Token::isWellFormed(token)) << token;
        EXPECT_EQ(token.size(), Token::Length);
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Token, OnlyTheExactShapeIsWellFormed)
{
    const std::string good = Token::generate();
    struct Case {
        const char* name;
        std::string token;
        bool expected;
    };
    // Wrong characters replace as many bytes as they take up, so length is not what fails: the
    // Cyrillic letter is two bytes in UTF-8 and replaces two characters. A token has 43 characters
    // of 6 bits, 258 in all, for 256 bits of data; the last two bits must be zero, and a final B
    // sets one.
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
        EXPECT_EQ(Token::isWellFormed(c.token), c.expected);
    }
}

TEST(Token, HashIsSha256AndComparedWhole)
{
    // SHA-256 of "abc".
    const std::string abc = Token::hash("abc");
    ASSERT_EQ(abc.size(), 32u);
    // The hash is 32 raw bytes, not hex text. The cast is needed because char may be signed, which
    // would make 0xBA negative.
    EXPECT_EQ(static_cast<unsigned char>(abc[0]), 0xBA);
    EXPECT_EQ(static_cast<unsigned char>(abc[31]), 0xAD);
    EXPECT_TRUE(Token::sameHash(abc, Token::hash("abc")));
    EXPECT_FALSE(Token::sameHash(abc, Token::hash("abd")));
    EXPECT_FALSE(Token::sameHash(abc, abc.substr(0, 31)));
}

TEST(Route, PathsAndTheirLogLabelsWithoutTokens)
{
    const std::string token = Token::generate();
    struct Case {
        const char* name;
        std::string path;
        RouteSide kind;
        std::string label;
        std::string root;
    };
    // Root leads from the page back to the top, one "../" for each slash after the first: a
    // token's page needs one, its /about two, and a trailing slash counts as well. An unknown
    // static name keeps its side but gets the label "?", since it could contain a token.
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
        EXPECT_EQ(route.label().find(token), std::string::npos);
    }
}
