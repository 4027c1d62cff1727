#include "ForwardingStorage.h"
#include "ServerFixture.h"
#include "SiteReplies.h"

#include <functional>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string header(const HttpResponse& response, const std::string& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

// A storage on which another writer gets in before each of the first `losses` updates: the
// respondent's stored state moves on by the step `other` just before the write is tried.
class RacedStorage : public ForwardingStorage {
public:
    RacedStorage(Storage& inner, int losses, std::function<void(Storage&)> other)
        : ForwardingStorage(inner)
        , m_losses(losses)
        , m_other(std::move(other))
    {
    }

    bool update(const Respondent& respondent) override
    {
        ++Tries;
        if (m_losses > 0) {
            --m_losses;
            m_other(inner());
        }
        return inner().update(respondent);
    }

    int Tries = 0;

private:
    int m_losses;
    std::function<void(Storage&)> m_other;
};

} // namespace

class SiteExchangeTest : public ServerFixture {
protected:
    HttpRequest form(const std::string& path, const std::string& body)
    {
        HttpRequest r;
        r.Method = "POST";
        r.Path = path;
        r.Body = body;
        r.ContentType = "application/x-www-form-urlencoded";
        r.Now = m_now;
        return r;
    }
};

// A handler reads the stored state and gives its write back as data: nothing is stored until the
// site's one place commits it.
TEST_F(SiteExchangeTest, AHandlersWriteIsDataUntilItIsCommitted)
{
    const std::string token = invite();
    const HttpRequest step = form("/t/" + token, "action=start&at=about");
    const Route route = Route::of(step.Path);
    const SiteReply reply = routes().reply(step, route, *m_storage);
    EXPECT_EQ(reply.Response.Status, HttpStatus::SeeOther);
    ASSERT_TRUE(reply.Write);
    ASSERT_TRUE(std::holds_alternative<Respondent>(*reply.Write));
    EXPECT_TRUE(std::get<Respondent>(*reply.Write).Started);
    EXPECT_FALSE(stored(token).Started);

    EXPECT_EQ(SiteExchange::respond(routes(), step, *m_storage).Response.Status, HttpStatus::SeeOther);
    EXPECT_TRUE(stored(token).Started);
}

// A step whose write lost its race is taken again from the state the other write left, so the
// respondent's click is not lost; one that loses every time is refused as a 503 with nothing
// acknowledged.
TEST_F(SiteExchangeTest, ALostRaceIsTakenAgainFromWhatIsStoredThen)
{
    struct Case {
        const char* Name;
        int Losses;
        int Status;
    };
    const Case cases[] = {
        {"no race", 0, HttpStatus::SeeOther},
        {"one lost race", 1, HttpStatus::SeeOther},
        {"two lost races", 2, HttpStatus::SeeOther},
        {"every try lost", SiteExchange::Attempts, HttpStatus::ServiceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string token = invite();
        post(token, "start", "about");
        if (pageName(token) == "intro")
            post(token, "continue", "intro");
        ASSERT_EQ(pageName(token), "q1");
        // Another tab stores the same page again: a new revision, the same question.
        RacedStorage raced(*m_storage, c.Losses, [&](Storage& storage) {
            ASSERT_TRUE(storage.update(*storage.findByTokenHash(Token::hash(token))));
        });
        const HttpAnswer answer = SiteExchange::respond(routes(), form("/t/" + token, "action=no&at=q1"), raced);
        EXPECT_EQ(answer.Response.Status, c.Status);
        EXPECT_EQ(raced.Tries, std::min(c.Losses + 1, SiteExchange::Attempts));
        const bool stepped = c.Status == HttpStatus::SeeOther;
        EXPECT_EQ(stored(token).CurQuestion, stepped ? 2 : 1);
        EXPECT_EQ(answer.Cause.empty(), stepped);
        EXPECT_EQ(header(answer.Response, "Location").empty(), !stepped);
    }
}

// The route table answers a method a path does not take with 405 and the methods it does take,
// whoever asks; HEAD is taken as GET.
TEST_F(SiteExchangeTest, ThePathsMethodsComeFromTheRouteTable)
{
    const std::string token = invite();
    struct Case {
        const char* Method;
        std::string Path;
        int Status;
        const char* Allow;
    };
    const Case cases[] = {
        {"HEAD", "/t/" + token, HttpStatus::Ok, ""},
        {"PUT", "/t/" + token, HttpStatus::MethodNotAllowed, "GET, HEAD, POST"},
        {"POST", "/t/" + token + "/about", HttpStatus::MethodNotAllowed, "GET, HEAD"},
        {"DELETE", "/static/kordinel.css", HttpStatus::MethodNotAllowed, "GET, HEAD"},
        {"GET", "/admin/logout", HttpStatus::MethodNotAllowed, "POST"},
        {"GET", "/admin/invite", HttpStatus::MethodNotAllowed, "POST"},
        {"PATCH", "/admin/r/1/delete", HttpStatus::MethodNotAllowed, "GET, HEAD, POST"},
        {"POST", "/admin/summary.csv", HttpStatus::MethodNotAllowed, "GET, HEAD"},
        {"HEAD", "/", HttpStatus::SeeOther, ""},
        {"PUT", "/nowhere", HttpStatus::NotFound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Method) + " " + c.Path);
        const HttpResponse response = request(c.Method, c.Path);
        EXPECT_EQ(response.Status, c.Status);
        EXPECT_EQ(header(response, "Allow"), c.Allow);
    }
}

// Both sides read a form alike and refuse what is no form alike.
TEST_F(SiteExchangeTest, BothSidesRefuseWhatIsNoFormAlike)
{
    const std::string token = invite();
    struct Case {
        const char* Name;
        std::string Body;
        std::string Type;
        const char* Said;
    };
    const Case cases[] = {
        {"no form", "action=start&at=about", "text/plain", "Ожидалась форма страницы."},
        {"a broken escape", "action=%ZZ", "application/x-www-form-urlencoded", "Форма страницы испорчена."},
        {"a field twice", "at=about&at=intro", "Application/X-WWW-Form-Urlencoded; charset=utf-8",
         "Форма страницы испорчена."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string path : {"/t/" + token, std::string("/admin/login")}) {
            SCOPED_TRACE(path);
            const HttpResponse response = request("POST", path, c.Body, c.Type);
            EXPECT_EQ(response.Status, HttpStatus::BadRequest);
            EXPECT_TRUE(contains(response.Body, c.Said)) << response.Body;
        }
    }
    EXPECT_FALSE(stored(token).Started);
}
