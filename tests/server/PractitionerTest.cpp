/*
 * Drives the practitioner's side of the server in process: a test builds an HttpRequest, hands it
 * to SiteExchange::respond and checks both the response and what storage then holds. The
 * Practitioner fixture plays the browser, sending the cookies it holds and updating them from each
 * answer, so a login in one call counts in the next. Time and client address are plain members
 * that tests move by hand, which makes session ends and login waits exact to the second. A login
 * takes two requests in order, first the page that gives the form token, then the post that
 * returns it. The closing tests check Route and cookieValue directly, and repeat the cookie and
 * link checks for a site behind an https proxy.
 */
#include "Cookies.h"
#include "Files.h"
#include "PractitionerDesk.h"
#include "ReportToolError.h"
#include "ServerCommands.h"
#include "ServerFixture.h"
#include "Token.h"

#include <QUrl>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Non-ASCII letters and a space, so each login also exercises the decoding of a percent-encoded
// form field.
constexpr const char* Password = "верный пароль";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Names are compared with case, and the first match wins. A missing header gives the same "" as an
// empty one.
std::string header(const HttpResponse& response, const std::string& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

// Set-Cookie may stand several times in one response, where header() would give the first alone.
// The order is kept, and tests rely on it when they look at set[0].
std::vector<std::string> cookiesSet(const HttpResponse& response)
{
    std::vector<std::string> set;
    for (const auto& [key, value] : response.Headers) {
        if (key == "Set-Cookie")
            set.push_back(value);
    }
    return set;
}

// The value of the first hidden field "csrf" of a page.
std::string formTokenOf(const std::string& page)
{
    // The marker ties name and value together, so a page that puts another attribute between them
    // yields "" and the posts built on it are refused.
    const std::string marker = "name=\"csrf\" value=\"";
    const std::size_t at = page.find(marker);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + marker.size();
    return page.substr(start, page.find('"', start) - start);
}

// The hash is made once: Argon2id takes a while on purpose.
const std::string& passwordHash()
{
    static const std::string hash = practitionerPasswordHash(Password);
    return hash;
}

} // namespace

// A browser of the practitioner: its cookies, kept as the server sets and ends them, and its
// address.
class Practitioner : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because m_storage is inherited from it and is used on the next
        // line.
        ServerFixture::SetUp();
        m_storage->setPasswordHash(passwordHash());
    }

    // One round trip of the browser: held cookies go out, the response is read to its end, and its
    // Set-Cookie headers change m_cookies before the caller sees it. Query is not filled in, so
    // tests that need a query string build their own request.
    HttpResponse send(const std::string& method, const std::string& path, const std::string& body = "")
    {
        HttpRequest r;
        r.Method = method;
        r.Path = path;
        r.Body = body;
        r.ContentType = "application/x-www-form-urlencoded";
        r.Now = m_now;
        r.Address = m_address;
        // The links on the page of new invitations start with this host, and
        // NewInvitationsGiveWorkingLinksOnce searches for it.
        r.Host = "kordinel.test:8080";
        // Builds the Cookie header with "; " between pairs but not before the first: {a: 1, b: 2}
        // becomes "a=1; b=2".
        for (const auto& [name, value] : m_cookies)
            r.Cookie += (r.Cookie.empty() ? "" : "; ") + name + "=" + value;
        // routes() is overridden in PractitionerBehindProxy, so the same send() serves both kinds
        // of site.
        HttpResponse response = SiteExchange::respond(routes(), r, *m_storage).Response;
        // The body whole, as a client receives a body that is sent while it is read.
        while (response.Rest) {
            // No value marks the end, and clearing Rest is what stops the loop. An empty piece
            // does not end it.
            const std::optional<std::string> piece = response.Rest();
            if (!piece)
                response.Rest = nullptr;
            else
                response.Body += *piece;
        }
        for (const std::string& cookie : cookiesSet(response)) {
            // The name runs to the first '=', the value from there to the first ';'. For "s=abc;
            // Path=/" the name has length 1 and the ';' is at 5, so the value starts at 2 and
            // takes 5 - 1 - 1 = 3 characters, "abc".
            const std::string name = cookie.substr(0, cookie.find('='));
            const std::string value = cookie.substr(name.size() + 1, cookie.find(';') - name.size() - 1);
            // Max-Age=0 is how the server ends a cookie. The other attributes have no effect here:
            // Path and Secure do not limit where send() sends the cookie, so tests check them in
            // the header text.
            if (contains(cookie, "Max-Age=0"))
                m_cookies.erase(name);
            else
                m_cookies[name] = value;
        }
        return response;
    }
    HttpResponse open(const std::string& path) { return send("GET", path); }

    // Opens the page before posting, because the token in the form must match the login cookie
    // which that page sets. Call it signed out: with a live session the login page redirects to
    // the list and gives no form.
    HttpResponse login(const std::string& password)
    {
        const std::string token = formTokenOf(open("/admin/login").Body);
        return send("POST", "/admin/login", "csrf=" + token + "&password=" + encoded(password));
    }
    // Signs in and returns the token the forms carry.
    std::string signIn()
    {
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions can stand only in functions
        // that return void. After a failed login the test runs on, and the token comes back empty
        // if the answer holds no form.
        EXPECT_EQ(login(Password).Status, 303);
        // The token comes from the list page, read with the new session's cookie. It belongs to
        // that session and is refused in any other.
        return formTokenOf(open("/admin/").Body);
    }

    // Escapes every byte, plain letters too, so no character needs a special case: "a" gives
    // "%61", and the two UTF-8 bytes of "я" give "%D1%8F".
    static std::string encoded(const std::string& text)
    {
        std::string out;
        // Unsigned matters: a negative char would widen to a negative int and print as FFFFFFD1
        // instead of D1.
        for (unsigned char c : text) {
            // Room for the percent sign, two hex digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
        return out;
    }

    std::int64_t idOf(const std::string& token) { return stored(token).Id; }

    // Name to value, as the next request will send them. Tests also write here directly to forge a
    // session, swap two browsers or start with none.
    std::map<std::string, std::string> m_cookies;
    // Failed logins are counted by this address, so changing it makes the next request come from
    // another client.
    std::string m_address = "192.0.2.7";
};

TEST_F(Practitioner, TheRightPasswordOpensASessionInAStrictCookie)
{
    const HttpResponse page = open("/admin/login");
    EXPECT_TRUE(contains(page.Body, "data-page=\"login\""));
    EXPECT_TRUE(contains(page.Body, "type=\"password\""));
    const HttpResponse in = login(Password);
    EXPECT_EQ(in.Status, 303);
    EXPECT_EQ(header(in, "Location"), "/admin/");
    const std::vector<std::string> set = cookiesSet(in);
    // A login sets two cookies, and the session cookie must be the first, as the checks below take
    // set[0].
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].substr(0, set[0].find('=')), PractitionerDesk::SessionCookie);
    EXPECT_TRUE(contains(set[0], "; Path=/admin/; HttpOnly; SameSite=Strict"));
    // This fixture's site is reached by plain http, over which a browser would not send a Secure
    // cookie back. PractitionerBehindProxy checks the https case.
    EXPECT_FALSE(contains(set[0], "Secure"));
    // Only the hash of the cookie's token is kept.
    const std::string token = m_cookies.at(PractitionerDesk::SessionCookie);
    EXPECT_TRUE(Token::isWellFormed(token));
    EXPECT_TRUE(m_storage->findSession(Token::hash(token), m_now));
    EXPECT_FALSE(m_storage->findSession(token, m_now));

    const HttpResponse list = open("/admin/");
    EXPECT_EQ(list.Status, 200);
    EXPECT_TRUE(contains(list.Body, "data-page=\"list\""));
    EXPECT_EQ(header(list, "Cache-Control"), "no-store");
    // Signed in, the login page leads to the list.
    EXPECT_EQ(header(open("/admin/login"), "Location"), "/admin/");
    // The list's links are relative, like "./?before=...". From /admin without the slash a browser
    // would resolve them against the root, hence the redirect.
    EXPECT_EQ(header(open("/admin"), "Location"), "/admin/");
}

TEST_F(Practitioner, AWrongPasswordOpensNothingAndIsCounted)
{
    // Besides a plainly wrong password and an empty one, a trailing space and another letter case
    // must fail too: the password is neither trimmed nor folded.
    for (const std::string wrong : {"неверный", "", "верный пароль ", "ВЕРНЫЙ ПАРОЛЬ"}) {
        SCOPED_TRACE(wrong);
        const HttpResponse refused = login(wrong);
        EXPECT_EQ(refused.Status, 401);
        EXPECT_TRUE(contains(refused.Body, "Неверный пароль."));
        EXPECT_FALSE(m_cookies.contains(PractitionerDesk::SessionCookie));
        EXPECT_EQ(open("/admin/").Status, 303);
    }
    // One count for each of the four attempts, the empty password included. Four must stay below
    // FailuresAllowed, or the last ones would get 429 and not 401.
    EXPECT_EQ(m_storage->failedLogins(m_address, 0), 4);
}

TEST_F(Practitioner, FiveFailuresInAMinuteMakeTheAddressWaitEvenWithTheRightPassword)
{
    const std::int64_t start = m_now;
    // The failures fall one second apart, at start, start + 1 and so on, so they also leave the
    // counted minute one by one.
    for (int i = 0; i < PractitionerDesk::FailuresAllowed; ++i) {
        EXPECT_EQ(login("неверный").Status, 401);
        ++m_now;
    }
    // The first failure counts until start + 60: four seconds have passed, 56 are left.
    m_now = start + 4;
    const HttpResponse refused = login(Password);
    EXPECT_EQ(refused.Status, 429);
    EXPECT_TRUE(contains(refused.Body, "Подождите 56 с")) << refused.Body;
    EXPECT_EQ(header(refused, "Retry-After"), "56");
    EXPECT_FALSE(m_cookies.contains(PractitionerDesk::SessionCookie));
    // Refused attempts are not counted, so waiting is enough.
    m_now = start + 59;
    // One second before the first failure runs out the address still waits. At start + 60 that
    // failure no longer counts, which leaves four, and the login below goes through.
    EXPECT_EQ(login(Password).Status, 429);
    EXPECT_EQ(m_storage->failedLogins(m_address, 0), PractitionerDesk::FailuresAllowed);

    m_address = "198.51.100.1"; // another address is not held up
    EXPECT_EQ(login(Password).Status, 303);
    // Drops the session just opened from the other address. With it the login page would redirect
    // to the list and login() would find no token.
    m_cookies.clear();
    m_address = "192.0.2.7";
    m_now = start + 60;
    EXPECT_EQ(login(Password).Status, 303);
}

TEST_F(Practitioner, EveryPageWithoutASessionLeadsToTheLogin)
{
    const std::string token = invite("Иванов");
    answerAll(token, std::string(QuestionCount, '1'));
    const std::string id = std::to_string(idOf(token));
    struct Case {
        const char* name;
        std::string method;
        std::string path;
    };
    // Covers pages, files and forms alike. Respondent 999 does not exist and must still get the
    // same redirect, so without a session the answer does not tell which ids are there.
    const Case cases[] = {{"list", "GET", "/admin/"},
                          {"summary", "GET", "/admin/summary.csv"},
                          {"respondent", "GET", "/admin/r/" + id},
                          {"graph", "GET", "/admin/r/" + id + "/graph.png"},
                          {"report", "GET", "/admin/r/" + id + "/report.pdf"},
                          {"delete page", "GET", "/admin/r/" + id + "/delete"},
                          {"delete", "POST", "/admin/r/" + id + "/delete"},
                          {"invite", "POST", "/admin/invite"},
                          {"unknown respondent", "GET", "/admin/r/999"}};
    const auto allRefused = [&](const char* how) {
        SCOPED_TRACE(how);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The body carries a wrong form token on purpose: the answer must be 303 and not 403,
            // so the session is checked before the form.
            const HttpResponse response = send(c.method, c.path, "csrf=x");
            EXPECT_EQ(response.Status, 303);
            EXPECT_EQ(header(response, "Location"), "/admin/login");
        }
    };
    allRefused("no cookie");
    m_cookies[PractitionerDesk::SessionCookie] = Token::generate();
    allRefused("a made-up token");
    m_cookies[PractitionerDesk::SessionCookie] = "../../etc";
    allRefused("no token at all");

    const std::string form = signIn();
    EXPECT_EQ(open("/admin/").Status, 200);
    const std::string session = m_cookies.at(PractitionerDesk::SessionCookie);
    // Exactly SessionSeconds after the sign-in the session is already over, so the last valid
    // second is the one before.
    m_now += PractitionerDesk::SessionSeconds;
    allRefused("an ended session");

    // With the clock set back the same cookie works again. The refused requests have therefore
    // neither ended the cookie in the browser nor shortened the session, and the next steps can go
    // on with it.
    m_now -= PractitionerDesk::SessionSeconds;
    EXPECT_EQ(open("/admin/").Status, 200);
    EXPECT_EQ(send("POST", "/admin/logout", "csrf=" + form).Status, 303);
    EXPECT_FALSE(m_cookies.contains(PractitionerDesk::SessionCookie));
    m_cookies[PractitionerDesk::SessionCookie] = session; // a copy of the cookie is of no use
    allRefused("after logging out");

    signIn();
    // Storing a new password ends the open sessions, even though the browser still holds its
    // cookie.
    m_storage->setPasswordHash(practitionerPasswordHash("новый"));
    allRefused("after a new password");
    // Each round above posted a delete for this respondent, and none may have taken effect.
    EXPECT_EQ(m_storage->findById(idOf(token))->Name, "Иванов");
}

TEST_F(Practitioner, AFormWithoutItsTokenIsRefusedAndChangesNothing)
{
    const std::string token = invite("Петров");
    const std::string id = std::to_string(idOf(token));
    const std::string form = signIn();
    // Another session's token is no better than none.
    std::map<std::string, std::string> mine = m_cookies;
    // Clearing the cookies makes signIn() act as a second browser. The first one's cookies are put
    // back afterwards, so both sessions are live and only the token in the form is foreign.
    m_cookies.clear();
    const std::string other = signIn();
    m_cookies = mine;
    ASSERT_NE(other, form);
    struct Case {
        const char* name;
        std::string path;
        std::string body;
    };
    // The session is valid in all of these, so the 403 can come only from the form token: missing,
    // empty, invented, another session's, or its own without the first character.
    const Case cases[] = {{"invite without", "/admin/invite", "count=3"},
                          {"invite, empty", "/admin/invite", "csrf=&count=3"},
                          {"invite, wrong", "/admin/invite", "csrf=" + Token::generate() + "&count=3"},
                          {"invite, another session's", "/admin/invite", "csrf=" + other + "&count=3"},
                          {"invite, cut short", "/admin/invite", "csrf=" + form.substr(1) + "&count=3"},
                          {"delete without", "/admin/r/" + id + "/delete", ""},
                          {"delete, another session's", "/admin/r/" + id + "/delete", "csrf=" + other},
                          {"logout without", "/admin/logout", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = send("POST", c.path, c.body);
        EXPECT_EQ(response.Status, 403);
        EXPECT_TRUE(contains(response.Body, "Форма устарела"));
    }
    // Only Петров is stored: the refused invitations added nobody and the refused deletions
    // removed nobody. The 200 below shows that the refused logout kept the session.
    EXPECT_EQ(m_storage->all().size(), 1u);
    EXPECT_EQ(open("/admin/").Status, 200);

    // The login form's token is the login cookie's: a form posted from elsewhere has neither.
    // Two tabs of the login page share it.
    m_cookies.clear();
    const std::string firstTab = formTokenOf(open("/admin/login").Body);
    EXPECT_EQ(formTokenOf(open("/admin/login").Body), firstTab);
    // The three posts below carry the right password and fail on the token alone: first a cookie
    // without the field, then a cookie with a field that differs, then a field without a cookie.
    m_cookies.clear();
    open("/admin/login");
    EXPECT_EQ(send("POST", "/admin/login", "password=" + encoded(Password)).Status, 403);
    EXPECT_EQ(send("POST", "/admin/login", "csrf=" + Token::generate() + "&password=" + encoded(Password)).Status, 403);
    m_cookies.clear();
    EXPECT_EQ(send("POST", "/admin/login", "csrf=" + Token::generate() + "&password=" + encoded(Password)).Status, 403);
    EXPECT_FALSE(m_cookies.contains(PractitionerDesk::SessionCookie));
}

TEST_F(Practitioner, TheListTellsEveryInvitationsStateAndEscapesNames)
{
    const std::string fresh = invite("<script>alert(1)</script>");
    const std::string started = invite("");
    // Two pages are passed and two questions answered, so this respondent stands at question 3,
    // which the list must show.
    post(started, "start", "about");
    post(started, "continue", "intro");
    post(started, "yes", "q1");
    post(started, "no", "q2");
    const std::string finished = invite("Сидоров & сын");
    answerAll(finished, std::string(QuestionCount, '0'));
    signIn();
    const std::string list = open("/admin/").Body;
    EXPECT_FALSE(contains(list, "<script>"));
    EXPECT_TRUE(contains(list, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(contains(list, "Сидоров &amp; сын"));
    EXPECT_TRUE(contains(list, "без имени"));
    // Cuts one respondent's row out of the page, so that a state found in another row cannot
    // satisfy a check. A missing row gives "", which fails the contains checks.
    const auto rowOf = [&](const std::string& token) {
        const std::size_t at = list.find("<tr data-id=\"" + std::to_string(idOf(token)) + "\">");
        return at == std::string::npos ? std::string() : list.substr(at, list.find("</tr>", at) - at);
    };
    EXPECT_TRUE(contains(rowOf(fresh), "<td>не начат</td>"));
    EXPECT_TRUE(contains(rowOf(started), "<td>Вопрос 3 из 99</td>"));
    EXPECT_TRUE(contains(rowOf(finished), "<td>завершен "));
    EXPECT_TRUE(contains(rowOf(finished), "Результат</a>"));
    // The latest invitation first.
    EXPECT_LT(list.find(rowOf(finished)), list.find(rowOf(fresh)));
}

// The ids of the rows of a list page, in their order.
std::vector<std::int64_t> rowIds(const std::string& page)
{
    std::vector<std::int64_t> ids;
    const std::string marker = "<tr data-id=\"";
    // std::stoll stops at the first character that is no digit, so the text 17"> and all that
    // follows reads as 17.
    for (std::size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + 1))
        ids.push_back(std::stoll(page.substr(at + marker.size())));
    return ids;
}

// The address of the link with that text, as the page gives it (relative to /admin/).
std::string linkOf(const std::string& page, const std::string& text)
{
    // Finds the link's text first and then goes back to the nearest href, so href must be the last
    // attribute of its tag. In <a href="./?before=71&amp;q=x">Next</a> the text Next gives
    // ./?before=71&q=x.
    const std::size_t end = page.find("\">" + text + "</a>");
    if (end == std::string::npos)
        return "";
    const std::size_t start = page.rfind("href=\"", end) + 6;
    std::string link = page.substr(start, end - start);
    // The page holds the address escaped for HTML, while the query needs a bare "&" between its
    // fields.
    for (std::size_t at = link.find("&amp;"); at != std::string::npos; at = link.find("&amp;"))
        link.replace(at, 5, "&");
    return link;
}

TEST_F(Practitioner, TheListIsPagedByFiftyTheLatestFirst)
{
    std::vector<std::string> hashes;
    for (int i = 0; i < 120; ++i)
        hashes.push_back(Token::hash(Token::generate()));
    // Stored directly, as one form post could not make 120: a count of 101 is already refused. All
    // share one name and one time, so only the ids can give the order.
    const std::vector<std::int64_t> ids = m_storage->addAll(hashes, "Участник", m_now);
    signIn();
    // Counts invitations from 1, the oldest, and lists them downwards. expected(120, 50) runs from
    // 120 to 71, that is ids[119] to ids[70].
    const auto expected = [&](int newest, int count) {
        std::vector<std::int64_t> wanted;
        for (int i = newest; i > newest - count; --i)
            wanted.push_back(ids[std::size_t(i - 1)]);
        return wanted;
    };
    // Follows a link as given on the page: what stands after '?' becomes the query, and "./" has
    // none. It builds its own request because send() sets no Query.
    const auto page = [&](const std::string& link) {
        const std::size_t mark = link.find('?');
        HttpRequest r;
        r.Method = "GET";
        r.Path = "/admin/";
        r.Query = mark == std::string::npos ? "" : link.substr(mark + 1);
        r.Now = m_now;
        r.Address = m_address;
        for (const auto& [name, value] : m_cookies)
            r.Cookie += (r.Cookie.empty() ? "" : "; ") + name + "=" + value;
        return SiteExchange::respond(routes(), r, *m_storage).Response;
    };
    const HttpResponse first = page("./");
    ASSERT_EQ(first.Status, 200);
    EXPECT_EQ(rowIds(first.Body), expected(120, 50));
    EXPECT_LT(first.Body.size(), 100u * 1024);
    EXPECT_EQ(linkOf(first.Body, "‹ Более новые"), "");
    const std::string older = linkOf(first.Body, "Более ранние ›");
    // The link names the last id shown, ids[70], and the next page starts below it, at ids[69].
    // The bound itself is left out, so no row shows twice.
    EXPECT_EQ(older, "./?before=" + std::to_string(ids[70]));
    const HttpResponse second = page(older);
    EXPECT_EQ(rowIds(second.Body), expected(70, 50));
    const HttpResponse third = page(linkOf(second.Body, "Более ранние ›"));
    EXPECT_EQ(rowIds(third.Body), expected(20, 20));
    EXPECT_EQ(linkOf(third.Body, "Более ранние ›"), "");
    // Back from the last page: the fifty just above it.
    EXPECT_EQ(rowIds(page(linkOf(third.Body, "‹ Более новые")).Body), expected(70, 50));
    EXPECT_EQ(rowIds(page(linkOf(third.Body, "В начало")).Body), expected(120, 50));
}

TEST_F(Practitioner, TheListFindsByNameWithoutCaseAndByState)
{
    const std::string fresh = invite("Иванов Пётр");
    const std::string started = invite("ИВАНОВА Анна");
    post(started, "start", "about");
    const std::string finished = invite("Петров_100%");
    answerAll(finished, std::string(QuestionCount, '1'));
    const std::string other = invite("Сидоров");
    signIn();
    struct Case {
        const char* name;
        std::string query;
        std::vector<std::string> expected; // tokens, the latest first
    };
    // The queries are percent-encoded UTF-8. A "+" is a space, and the one before "иванова" is
    // trimmed. "%" and "_" must match only themselves: as SQL wildcards a lone "%" would find
    // every name.
    const Case cases[] = {
        {"every one", "", {other, finished, started, fresh}},
        {"a name in any case", "q=%D0%B8%D0%B2%D0%B0%D0%BD", {started, fresh}}, // "иван"
        {"ё as е", "q=%D0%BF%D1%91%D1%82%D1%80", {finished, fresh}}, // "пётр"
        {"the form's spaces", "q=+%D0%B8%D0%B2%D0%B0%D0%BD%D0%BE%D0%B2%D0%B0", {started}},
        {"% and _ as they are", "q=_100%25", {finished}},
        {"% matches no other text", "q=%25", {finished}},
        {"not started", "state=new", {other, fresh}},
        {"in progress", "state=started", {started}},
        {"finished", "state=finished", {finished}},
        {"a name and a state", "q=%D0%B8%D0%B2%D0%B0%D0%BD&state=new", {fresh}},
        {"nothing found", "q=zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r;
        r.Method = "GET";
        r.Path = "/admin/";
        r.Query = c.query;
        r.Now = m_now;
        r.Address = m_address;
        r.Cookie = std::string(PractitionerDesk::SessionCookie) + "=" + m_cookies[PractitionerDesk::SessionCookie];
        const HttpResponse page = SiteExchange::respond(routes(), r, *m_storage).Response;
        ASSERT_EQ(page.Status, 200);
        std::vector<std::int64_t> wanted;
        // Tokens are turned into ids in the order written, so the comparison checks the order of
        // the rows as well as which ones are there.
        for (const std::string& token : c.expected)
            wanted.push_back(idOf(token));
        EXPECT_EQ(rowIds(page.Body), wanted);
        if (c.expected.empty()) {
            EXPECT_TRUE(contains(page.Body, "Таких приглашений нет."));
        }
    }
    // A query that cannot be read is refused, not ignored: an unknown state, a hex number, both
    // bounds at once, a broken escape, a leading zero, and a byte that is not valid UTF-8.
    for (const char* bad : {"state=lost", "before=0x10", "before=1&after=2", "q=%ZZ", "before=01", "q=%FF"}) {
        SCOPED_TRACE(bad);
        HttpRequest r;
        r.Method = "GET";
        r.Path = "/admin/";
        r.Query = bad;
        r.Cookie = std::string(PractitionerDesk::SessionCookie) + "=" + m_cookies[PractitionerDesk::SessionCookie];
        r.Now = m_now;
        EXPECT_EQ(SiteExchange::respond(routes(), r, *m_storage).Response.Status, 400);
    }
}

TEST_F(Practitioner, DatesAreInRussianWhateverTheLocale)
{
    const std::string finished = invite("Завершивший");
    answerAll(finished, std::string(QuestionCount, '0')); // on 2025-12-15
    signIn();
    // The month stands in the genitive, as a Russian date needs, and the list and the respondent's
    // page must write it alike.
    EXPECT_TRUE(contains(open("/admin/").Body, "<td>завершен 15 декабря 2025</td>"));
    EXPECT_TRUE(contains(open("/admin/r/" + std::to_string(idOf(finished))).Body, "завершен 15 декабря 2025"));
}

TEST_F(Practitioner, NewInvitationsGiveWorkingLinksOnce)
{
    const std::string form = signIn();
    // The name arrives as " Анна " with a space on each side, and must be stored without them.
    const HttpResponse made =
        send("POST", "/admin/invite", "csrf=" + form + "&name=+%D0%90%D0%BD%D0%BD%D0%B0+&count=3");
    ASSERT_EQ(made.Status, 200);
    EXPECT_TRUE(contains(made.Body, "data-page=\"invited\""));
    // The page carries the working tokens in plain text, so no cache may keep a copy.
    EXPECT_EQ(header(made, "Cache-Control"), "no-store");
    const std::string prefix = "http://kordinel.test:8080/t/";
    std::vector<std::string> tokens;
    for (std::size_t at = made.Body.find(prefix); at != std::string::npos; at = made.Body.find(prefix, at + 1))
        tokens.push_back(made.Body.substr(at + prefix.size(), Token::Length));
    // Exactly three finds for count=3 also means that each link's address stands on the page only
    // once.
    ASSERT_EQ(tokens.size(), 3u);
    for (const std::string& token : tokens) {
        EXPECT_TRUE(contains(get(token).Body, "data-page=\"about\""));
        EXPECT_EQ(stored(token).Name, "Анна");
    }
    // Without a name one link; a count or a name out of bounds is refused.
    EXPECT_EQ(send("POST", "/admin/invite", "csrf=" + form).Status, 200);
    // Three from before and one from the post without a count. After the refused posts it is still
    // four, so a bad count or name creates nothing at all.
    EXPECT_EQ(m_storage->all().size(), 4u);
    for (const std::string bad : {"count=0", "count=101", "count=x", "name=%01", "name=%FF", "count=-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(send("POST", "/admin/invite", "csrf=" + form + "&" + bad).Status, 400);
    }
    EXPECT_EQ(m_storage->all().size(), 4u);
}

TEST_F(Practitioner, DeletingAsksFirstThenTheLinkIsAsUnknownAsAnyOther)
{
    const std::string token = invite("Удаляемый <1>");
    answerAll(token, std::string(QuestionCount, '1'));
    const std::string kept = invite("Остается");
    const std::string id = std::to_string(idOf(token));
    const std::string form = signIn();

    // Opening the page only asks. The record must still be there afterwards, and only the post
    // with the form token removes it.
    const HttpResponse ask = open("/admin/r/" + id + "/delete");
    EXPECT_TRUE(contains(ask.Body, "data-page=\"delete\""));
    EXPECT_TRUE(contains(ask.Body, "Удаляемый &lt;1&gt;"));
    // The action is relative: on /admin/r/ID/delete it leads back to the same address, also when
    // the site lies below a proxy's path.
    EXPECT_TRUE(contains(ask.Body, "<form method=\"post\" action=\"delete\">"));
    EXPECT_TRUE(m_storage->findById(idOf(token)));

    const HttpResponse done = send("POST", "/admin/r/" + id + "/delete", "csrf=" + form);
    EXPECT_EQ(done.Status, 303);
    EXPECT_EQ(header(done, "Location"), "/admin/");
    // Uses the id saved earlier, because idOf() reads it from the stored record, which is gone by
    // now.
    EXPECT_FALSE(m_storage->findById(std::stoll(id)));
    EXPECT_FALSE(m_storage->findByTokenHash(Token::hash(token)));
    const HttpResponse gone = get(token);
    const HttpResponse unknown = get(Token::generate());
    EXPECT_EQ(gone.Status, 404);
    // The bodies are compared whole, so a visitor cannot tell a deleted link from one that never
    // existed.
    EXPECT_EQ(gone.Body, unknown.Body);
    EXPECT_EQ(get(token, "graph.png").Status, 404);
    EXPECT_FALSE(contains(open("/admin/").Body, "Удаляемый"));
    // Deleting twice gives 404 and not 403: the form token is still good, and only the respondent
    // is missing.
    EXPECT_EQ(send("POST", "/admin/r/" + id + "/delete", "csrf=" + form).Status, 404);
    EXPECT_EQ(open("/admin/r/" + id).Status, 404);
    EXPECT_EQ(stored(kept).Name, "Остается");
}

TEST_F(Practitioner, AFinishedRespondentsPageShowsTheResultAndTheAnswers)
{
    std::string answers(QuestionCount, '0');
    // Answers count from 0 and questions from 1, so index 4 is question 5.
    answers[4] = '1';
    const std::string token = invite("Кузнецова");
    const std::string unfinished = invite("Начала");
    post(unfinished, "start", "about");
    answerAll(token, answers);
    signIn();
    const std::string id = std::to_string(idOf(token));
    const HttpResponse page = open("/admin/r/" + id);
    EXPECT_TRUE(contains(page.Body, "data-page=\"respondent\""));
    EXPECT_TRUE(contains(page.Body, "<p id=\"name\">Кузнецова</p>"));
    EXPECT_TRUE(contains(page.Body, "<td>5</td><td>"));
    // Spans the end of one row and the start of question 6, which pins the "да" to question 5 and
    // also checks the order of the rows.
    EXPECT_TRUE(contains(page.Body, "</td><td>да</td></tr>\n<tr><td>6</td>"));
    EXPECT_TRUE(contains(page.Body, "<td>99</td>"));
    EXPECT_TRUE(contains(page.Body, "href=\"" + id + "/report.pdf\""));
    EXPECT_EQ(open("/admin/r/" + id + "/graph.png").ContentType, "image/png");
    // The practitioner must get the same image, byte for byte, as the respondent sees under their
    // own link.
    EXPECT_EQ(open("/admin/r/" + id + "/graph.png").Body, get(token, "graph.png").Body);
    EXPECT_EQ(open("/admin/r/" + id + "/table.png").Body, get(token, "table.png").Body);

    const std::string other = std::to_string(idOf(unfinished));
    // Without a finished questionnaire the page offers no report, and asking for one by its
    // address gives 404 as well.
    EXPECT_FALSE(contains(open("/admin/r/" + other).Body, "report.pdf"));
    EXPECT_EQ(open("/admin/r/" + other + "/report.html").Status, 404);
    EXPECT_EQ(open("/admin/r/" + other + "/graph.png").Status, 404);
}

TEST_F(Practitioner, DownloadsAreTheExportsBytes)
{
    // The PDF carries its creation time, which this fixes for both.
    const char* const epoch = std::getenv("SOURCE_DATE_EPOCH");
    // Copied before setenv, which may make the pointer from getenv invalid. Afterwards epoch
    // serves only to tell whether the variable was set.
    const std::string kept = epoch ? epoch : "";
    ::setenv("SOURCE_DATE_EPOCH", "1765800000", 1);
    // The name has characters that need escaping in HTML and XML and percent-encoding in the
    // header, and the second respondent has no name, so both ways of naming a file are compared.
    const std::string first = invite("Иванов <И.> & Ко");
    // Nine rows of ten and one of nine make the 99 answers.
    answerAll(first, "1101001110"
                     "0101110001"
                     "1110001011"
                     "0001111010"
                     "1010101010"
                     "0110011001"
                     "1111100000"
                     "0000011111"
                     "1001001001"
                     "011011011");
    // The second respondent answers a day later, so the two results have different dates.
    m_now += 86400;
    const std::string second = invite("");
    answerAll(second, std::string(QuestionCount, '1'));
    invite("не закончил");

    const fs::path out = dbPath().parent_path() / "out";
    ExportOptions options;
    // The export reads the database the server answers from, so any difference in the bytes comes
    // from how the two build their files.
    options.Db = dbPath();
    options.OutDir = out;
    options.Data = fs::path(KORDINEL_SOURCE_DIR) / "data" / "Data";
    options.Pdf = PdfPage::Yes;
    ASSERT_EQ(runExport(options), 0);

    signIn();
    const HttpResponse summary = open("/admin/summary.csv");
    EXPECT_EQ(summary.Body, readFile(out / "summary.csv"));
    EXPECT_EQ(summary.ContentType, "text/csv; charset=utf-8");
    EXPECT_TRUE(contains(header(summary, "Content-Disposition"), "attachment;"));
    for (const std::string& token : {first, second}) {
        SCOPED_TRACE(token);
        const std::string base = "/admin/r/" + std::to_string(idOf(token)) + "/report.";
        for (const char* extension : {"html", "jpg", "xml", "pdf"}) {
            SCOPED_TRACE(extension);
            const HttpResponse file = open(base + extension);
            ASSERT_EQ(file.Status, 200);
            // The name as the export gave it, sent percent-encoded.
            const std::string disposition = header(file, "Content-Disposition");
            const std::string marker = "filename*=UTF-8''";
            ASSERT_TRUE(contains(disposition, marker)) << disposition;
            // Takes all that follows the marker as the name, so filename* must be the last
            // parameter of the header. The decoded name then has to exist in the export's folder,
            // which checks the name before the content.
            const QString name = QUrl::fromPercentEncoding(
                QByteArray::fromStdString(disposition.substr(disposition.find(marker) + marker.size())));
            const fs::path written = out / name.toStdString();
            ASSERT_TRUE(fs::exists(written)) << written;
            EXPECT_EQ(file.Body, readFile(written));
        }
    }
    if (epoch)
        ::setenv("SOURCE_DATE_EPOCH", kept.c_str(), 1);
    else
        ::unsetenv("SOURCE_DATE_EPOCH");
}

TEST_F(Practitioner, WithoutAPasswordTheLoginPageSaysHowToSetOne)
{
    m_storage->setPasswordHash("");
    const HttpResponse page = open("/admin/login");
    EXPECT_TRUE(contains(page.Body, "kordinel-server password --db"));
    EXPECT_FALSE(contains(page.Body, "<form"));
    // There is no form to read a token from, so the test puts the same one into the login cookie
    // and the body. The post then passes the token check, and what refuses it is the missing
    // password.
    const std::string token = Token::generate();
    m_cookies[PractitionerDesk::LoginCookie] = token;
    EXPECT_EQ(send("POST", "/admin/login", "csrf=" + token + "&password=").Status, 200);
    EXPECT_FALSE(m_cookies.contains(PractitionerDesk::SessionCookie));
}

TEST_F(Practitioner, ThePasswordCommandStoresAHashAndRefusesAnEmptyLine)
{
    signIn();
    PasswordOptions options;
    options.Db = dbPath();
    // A lone line end counts as empty, in both the Unix and the Windows form. The old password
    // must survive the refusal, which the still open session shows below.
    for (const std::string empty : {"", "\n", "\r\n"}) {
        SCOPED_TRACE(empty);
        std::istringstream input(empty);
        EXPECT_THROW(runPassword(options, input), ToolError);
    }
    EXPECT_EQ(open("/admin/").Status, 200);
    // Only the first line is the password, and its "\r" is cut off with the "\n". Otherwise the
    // login with "новый пароль" at the end would fail.
    std::istringstream input("новый пароль\r\nвторая строка\n");
    EXPECT_EQ(runPassword(options, input), 0);
    const std::string hash = m_storage->passwordHash();
    // rfind from position 0 can match only at the very start, so this asks whether the hash begins
    // with the Argon2id mark.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_FALSE(contains(hash, "новый"));
    EXPECT_EQ(open("/admin/").Status, 303); // every session ended
    EXPECT_EQ(login(Password).Status, 401);
    EXPECT_EQ(login("новый пароль").Status, 303);
}

TEST(PractitionerRoute, PathsAndTheirLogLines)
{
    struct Case {
        const char* path;
        RouteSide kind;
        std::string label;
        std::int64_t id;
    };
    // The label puts "*" for the id, so a log line does not tell whose page was opened. An id has
    // no sign and no leading zero, is not 0 and has at most 18 digits. Such a number always fits
    // into 64 bits, and one of 19 digits is refused even where it would fit.
    const Case cases[] = {
        {"/admin", RouteSide::Practitioner, "/admin", 0},
        {"/admin/", RouteSide::Practitioner, "/admin/", 0},
        {"/admin/login", RouteSide::Practitioner, "/admin/login", 0},
        {"/admin/summary.csv", RouteSide::Practitioner, "/admin/summary.csv", 0},
        {"/admin/r/17", RouteSide::Practitioner, "/admin/r/*", 17},
        {"/admin/r/17/report.pdf", RouteSide::Practitioner, "/admin/r/*/report.pdf", 17},
        {"/admin/r/123456789012345678/delete", RouteSide::Practitioner, "/admin/r/*/delete", 123456789012345678},
        {"/admin/r/0", RouteSide::NotFound, "?", 0},
        {"/admin/r/017", RouteSide::NotFound, "?", 0},
        {"/admin/r/1234567890123456789", RouteSide::NotFound, "?", 0},
        {"/admin/r/17/", RouteSide::NotFound, "?", 0},
        {"/admin/r/17/report.exe", RouteSide::NotFound, "?", 0},
        {"/admin/r/-1", RouteSide::NotFound, "?", 0},
        {"/admin/login/", RouteSide::NotFound, "?", 0},
        {"/administrator", RouteSide::NotFound, "?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Route route = Route::of(c.path);
        EXPECT_EQ(route.Side, c.kind);
        EXPECT_EQ(route.label(), c.label);
        // Id is checked only for the practitioner's paths, where 0 means that the path names no
        // respondent. For NotFound the table's 0 is not compared.
        if (c.kind == RouteSide::Practitioner) {
            EXPECT_EQ(route.Id, c.id);
        }
    }
}

TEST(PractitionerCookies, TheFirstOfTheNameWhereverItStands)
{
    struct Case {
        const char* header;
        const char* expected;
    };
    // The name must match whole, so a longer name that begins or ends with it does not count.
    // Spaces around the value are dropped and stray semicolons are skipped. A missing cookie and
    // an empty one both give "".
    const Case cases[] = {{"", ""},
                          {"kordinel-session=abc", "abc"},
                          {"a=1; kordinel-session=abc; b=2", "abc"},
                          {"a=1;kordinel-session= abc ;b=2", "abc"},
                          {"kordinel-session=one; kordinel-session=two", "one"},
                          {"xkordinel-session=abc", ""},
                          {"kordinel-session", ""},
                          {"kordinel-sessionabc", ""},
                          {";;; kordinel-session=", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(cookieValue(c.header, "kordinel-session"), c.expected);
    }
}

// Reached by https below a proxy's path, the cookies are for that path and https alone.
class PractitionerBehindProxy : public Practitioner {
protected:
    const SiteRoutes& routes() override
    {
        // Both objects are static because a reference is returned, and so they are built once and
        // outlive the tests that use them.
        static const ServerSite site = ServerSite::of(shippedSite().Content, shippedSite().Help, ResultsShown::Yes,
                                                      "https://example.org/kordinel/");
        static const SiteRoutes behind(site);
        return behind;
    }
};

TEST_F(PractitionerBehindProxy, CookiesAreSecureAndLinksUseTheBase)
{
    const HttpResponse in = login(Password);
    // With a base address the redirect is absolute and starts with it, where the plain site gives
    // "/admin/".
    EXPECT_EQ(header(in, "Location"), "https://example.org/kordinel/admin/");
    const std::vector<std::string> set = cookiesSet(in);
    ASSERT_FALSE(set.empty());
    // The cookie's path has the proxy's part, since the browser compares it with the address it
    // sees, while the requests that reach the server still say /admin/.
    EXPECT_TRUE(contains(set[0], "; Path=/kordinel/admin/; HttpOnly; SameSite=Strict; Secure"));
    const std::string form = formTokenOf(open("/admin/").Body);
    const HttpResponse made = send("POST", "/admin/invite", "csrf=" + form);
    // send() still gives kordinel.test as the host, so the link shows that a set base address
    // takes precedence over it.
    EXPECT_TRUE(contains(made.Body, "https://example.org/kordinel/t/"));
}
