#pragma once

#include "ServerSite.h"
#include "SiteExchange.h"
#include "SiteRoutes.h"
#include "SqliteStorage.h"
#include "Token.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

// The shipped content as the server reads it, once for every test.
inline const ServerSite& shippedSite(ResultsShown results = ResultsShown::Yes)
{
    static const std::filesystem::path data = std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data";
    static const ServerSite shown = ServerSite::load(data, ResultsShown::Yes, "");
    static const ServerSite hidden = ServerSite::load(data, ResultsShown::No, "");
    return results == ResultsShown::Yes ? shown : hidden;
}

// A server without a socket: requests go straight to the site over a fresh database.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storage = std::make_unique<SqliteStorage>(dbPath());
    }

    std::filesystem::path dbPath() const { return std::filesystem::path(m_dir.path().toStdString()) / "k.db"; }

    std::string invite(const std::string& name = "")
    {
        const std::string token = Token::generate();
        m_storage->add(Token::hash(token), name, 1700000000);
        return token;
    }

    HttpResponse request(const std::string& method, const std::string& path, const std::string& body = "",
                         const std::string& type = "application/x-www-form-urlencoded")
    {
        HttpRequest r;
        r.Method = method;
        r.Path = path;
        r.Body = body;
        r.ContentType = type;
        r.Now = m_now;
        return SiteExchange::respond(routes(), r, *m_storage).Response;
    }
    HttpResponse get(const std::string& token, const std::string& piece = "")
    {
        return request("GET", "/t/" + token + (piece.empty() ? "" : "/" + piece));
    }
    HttpResponse post(const std::string& token, const std::string& action, const std::string& at)
    {
        return request("POST", "/t/" + token, "action=" + action + "&at=" + at);
    }
    // The page named in the form of the respondent's current page ("about", "intro", "q17"), or "".
    std::string pageName(const std::string& token)
    {
        const std::string body = get(token).Body;
        const std::string marker = "name=\"at\" value=\"";
        const std::size_t at = body.find(marker);
        if (at == std::string::npos)
            return "";
        const std::size_t start = at + marker.size();
        return body.substr(start, body.find('"', start) - start);
    }
    Respondent stored(const std::string& token) { return *m_storage->findByTokenHash(Token::hash(token)); }

    // Starts the test and answers every question with answers[k - 1] ('1' yes), continuing past
    // every block's introduction.
    void answerAll(const std::string& token, const std::string& answers)
    {
        post(token, "start", "about");
        for (int k = 1; k <= QuestionCount; ++k) {
            if (pageName(token) == "intro")
                post(token, "continue", "intro");
            ASSERT_EQ(pageName(token), "q" + std::to_string(k));
            post(token, answers[std::size_t(k - 1)] == '1' ? "yes" : "no", "q" + std::to_string(k));
        }
    }

    virtual const SiteRoutes& routes()
    {
        static const SiteRoutes shown(shippedSite());
        return shown;
    }
    // The site over this fixture's database as the transport drives it, each of its threads
    // reading through a connection of its own.
    std::unique_ptr<SiteExchange> siteExchange(SiteExchange::GroupSubmit submit = {})
    {
        const std::filesystem::path db = dbPath();
        return std::make_unique<SiteExchange>(
            routes(), [db] { return std::make_unique<SqliteStorage>(db); }, std::move(submit));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SqliteStorage> m_storage;
    std::int64_t m_now = 1765800000; // 2025-12-15
};
