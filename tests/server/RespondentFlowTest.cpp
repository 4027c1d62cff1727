/*
 * Drives the respondent's side of the site through requests and checks both the pages that come
 * back and the record left in the storage. A test usually invites a respondent, posts steps with
 * the token it got, and compares `stored` and `pageName` before and after. A step is an action
 * together with the page it was taken on, and the server is expected to act only when that page is
 * the current one. Two groups leave the common fixture setup: one loads a practice's own welcome
 * text, the other hides the results.
 */
#include "ServerFixture.h"

#include "Cp1251.h"
#include "RespondentPages.h"

#include <QImage>
#include <fstream>

namespace {

// Names are compared exactly, including case, and the first match wins. A missing header and an
// empty one both give "".
std::string header(const HttpResponse& response, const std::string& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One character per question, '1' for yes. As 7 leaves the remainder 1 when divided by 3, every
// third question gets a yes and the seed shifts which ones: with seed 1, k = 2 gives 15 and k = 5
// gives 36, so questions 2, 5, 8 and so on are answered yes.
std::string pattern(int seed)
{
    std::string answers;
    for (int k = 1; k <= QuestionCount; ++k)
        answers += (k * 7 + seed) % 3 == 0 ? '1' : '0';
    return answers;
}

} // namespace

using RespondentFlow = ServerFixture;

TEST_F(RespondentFlow, TheWholeTestByFormsGivesTheWindowsStateAndTheResult)
{
    const std::string token = invite("Иванов");
    EXPECT_EQ(pageName(token), "about");
    EXPECT_TRUE(contains(get(token).Body, "data-page=\"about\""));
    const std::string answers = pattern(1);
    answerAll(token, answers);
    const Respondent r = stored(token);
    EXPECT_TRUE(r.finished());
    // `Answers` is indexed by the question's number from 1, the string from 0, hence the k - 1.
    for (int k = 1; k <= QuestionCount; ++k)
        EXPECT_EQ(r.Answers[k], answers[std::size_t(k - 1)] == '1' ? 1 : 0) << k;
    // The finish is stamped with the fixture's `m_now`, which is why the date can be compared with
    // a fixed string.
    EXPECT_EQ(r.FinishedAt, m_now);
    EXPECT_EQ(r.FinishedDate, "2025-12-15");

    const HttpResponse result = get(token);
    EXPECT_TRUE(contains(result.Body, "data-page=\"result\""));
    EXPECT_TRUE(contains(result.Body, "id=\"thanks\""));
    EXPECT_EQ(header(result, "Cache-Control"), "no-store");
    QImage graph, table;
    // Loading is asserted, since the sizes checked below mean nothing for a picture that could not
    // be decoded.
    ASSERT_TRUE(graph.loadFromData(QByteArray::fromStdString(get(token, "graph.png").Body), "PNG"));
    ASSERT_TRUE(table.loadFromData(QByteArray::fromStdString(get(token, "table.png").Body), "PNG"));
    EXPECT_EQ(graph.size(), QSize(465, 329));
    EXPECT_EQ(table.size(), QSize(399, 424));
}

TEST_F(RespondentFlow, EveryBlockOpensWithItsIntroductionAndTheQuestionIsTheLegend)
{
    const std::string token = invite();
    post(token, "start", "about");
    // After the start the respondent stands on the block's introduction, not on a question; only
    // "continue" leads on to q1.
    const std::string intro = get(token).Body;
    EXPECT_TRUE(contains(intro, "<h1>Блок 1: Страх</h1>"));
    EXPECT_TRUE(contains(intro, "value=\"continue\""));
    post(token, "continue", "intro");
    const std::string question = get(token).Body;
    EXPECT_TRUE(contains(question, "<h1>Блок 1: Страх</h1>\n<p id=\"progress\">Вопрос 1 из 99</p>"));
    EXPECT_TRUE(contains(question, "<legend id=\"question\">"));
    // On the first question nothing lies before it, nothing has been answered to go forward to,
    // and the second block is not reached, so all three buttons are disabled.
    EXPECT_TRUE(contains(question, "value=\"prev\" disabled>‹ Предыдущий"));
    EXPECT_TRUE(contains(question, "value=\"next\" disabled>Следующий &gt;"));
    EXPECT_TRUE(contains(question, "value=\"block2\" disabled"));
}

TEST_F(RespondentFlow, ARepeatedOrStalePostChangesNothing)
{
    const std::string token = invite();
    post(token, "start", "about");
    post(token, "continue", "intro");
    const HttpResponse first = post(token, "yes", "q1");
    // A 303 makes the browser fetch the page with a GET, so reloading what it then shows does not
    // send the answer again.
    EXPECT_EQ(first.Status, 303);
    EXPECT_EQ(header(first, "Location"), "/t/" + token);
    // The whole record is kept for comparison, so a change to any field that takes part in its
    // equality would be noticed, not just a moved question.
    const Respondent after = stored(token);
    // A reload of the POST, Back and a click on the old page, a second tab: all name q1.
    for (const char* action : {"yes", "no", "prev", "next", "block1"}) {
        SCOPED_TRACE(action);
        // The stale step is still answered with the redirect, which takes the user to the current
        // page instead of an error.
        EXPECT_EQ(post(token, action, "q1").Status, 303);
        EXPECT_EQ(stored(token), after);
    }
    EXPECT_EQ(pageName(token), "q2");
}

TEST_F(RespondentFlow, StepsTheWindowDisablesAreRefused)
{
    const std::string token = invite();
    post(token, "start", "about");
    post(token, "continue", "intro");
    post(token, "no", "q1");
    // The respondent is now on q2, which is also the furthest question reached and has no answer
    // yet.
    const Respondent atTwo = stored(token);
    struct Case {
        const char* name;
        std::string action;
    };
    const Case cases[] = {{"next past the furthest", "next"},  {"a block not reached", "block3"},
                          {"unknown step", "finish"},          {"block 0", "block0"},
                          {"block 5", "block5"},               {"continue without an introduction", "continue"},
                          {"start again", "start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page named is the current one, so these steps are refused for what they ask and not
        // for being stale.
        post(token, c.action, "q2");
        EXPECT_EQ(stored(token), atTwo);
    }
    post(token, "prev", "q2");
    EXPECT_EQ(pageName(token), "q1");
    EXPECT_TRUE(contains(get(token).Body, "<p id=\"given\">Ваш ответ: нет</p>"));
    // The same "next" that was refused on q2 is accepted here, because q1 is answered and lies
    // before the furthest question.
    post(token, "next", "q1");
    EXPECT_EQ(pageName(token), "q2");
}

TEST_F(RespondentFlow, ReopeningTheLinkContinuesAtTheSameQuestion)
{
    const std::string token = invite();
    post(token, "start", "about");
    for (int k = 1; k <= 50; ++k) {
        // An introduction comes up wherever a new block opens, so the loop looks for it before
        // each answer instead of knowing where the blocks begin.
        if (pageName(token) == "intro")
            post(token, "continue", "intro");
        post(token, "yes", "q" + std::to_string(k));
    }
    // The page is remembered rather than spelled out, so the test does not depend on whether
    // question 51 opens a block.
    const std::string before = pageName(token);
    // A new storage connection stands for a restarted server.
    m_storage = std::make_unique<SqliteStorage>(dbPath());
    EXPECT_EQ(pageName(token), before);
    // The furthest question starts at 1 and each of the 50 answers moves it by one, which gives
    // 51.
    EXPECT_EQ(stored(token).MaxQuestion, 51);
}

TEST_F(RespondentFlow, AFinishedLinkShowsTheResultAndTakesNoMoreAnswers)
{
    const std::string token = invite();
    answerAll(token, pattern(2));
    const Respondent done = stored(token);
    // All pairs of page and action are tried, including "result", so that no page name reopens a
    // finished test.
    for (const char* at : {"q99", "q1", "result", "about"}) {
        for (const char* action : {"yes", "no", "prev", "start"}) {
            post(token, action, at);
            EXPECT_EQ(stored(token), done);
        }
    }
    // `pageName` gives "" once the test is finished, so the result page has to be recognised by
    // its own mark.
    EXPECT_EQ(pageName(token), "");
    EXPECT_TRUE(contains(get(token).Body, "data-page=\"result\""));
}

TEST_F(RespondentFlow, ATokenOpensOnlyItsOwnRespondent)
{
    const std::string mine = invite("Первый");
    const std::string other = invite("Второй");
    post(mine, "start", "about");
    post(mine, "continue", "intro");
    post(mine, "yes", "q1");
    EXPECT_EQ(pageName(other), "about");
    // The other respondent is still at the initial furthest question, 1, though the first one has
    // moved on to q2.
    EXPECT_EQ(stored(other).MaxQuestion, 1);
    EXPECT_EQ(pageName(mine), "q2");
}

TEST_F(RespondentFlow, UnknownAndMalformedTokensGetTheSameNotFoundPage)
{
    const std::string known = invite();
    const std::string unknown = Token::generate();
    // The page for a token of the right shape that was never issued is the reference for the
    // comparisons below.
    const std::string notFound = get(unknown).Body;
    EXPECT_TRUE(contains(notFound, "data-page=\"notfound\""));
    struct Case {
        const char* name;
        std::string method;
        std::string path;
    };
    // The changed letter is the last one, at index 42. It becomes 'A', or 'E' where it was 'A'
    // already, so the result always differs from the known token.
    const Case cases[] = {
        {"unknown token", "GET", "/t/" + unknown},
        {"unknown token posted", "POST", "/t/" + unknown},
        {"short", "GET", "/t/abc"},
        {"a known token cut", "GET", "/t/" + known.substr(1)},
        {"a known token with a changed letter", "GET", "/t/" + known.substr(0, 42) + (known[42] == 'A' ? "E" : "A")},
        {"SQL", "GET", "/t/' OR 1=1 --"},
        {"traversal", "GET", "/t/../../etc/passwd"},
        {"percent", "GET", "/t/%00"},
        {"nothing", "GET", "/t/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each request carries the same well-formed step, so a POST to an unknown token cannot be
        // turned down merely for a bad form.
        const HttpResponse response = request(c.method, c.path, "action=yes&at=q1");
        EXPECT_EQ(response.Status, 404);
        EXPECT_TRUE(contains(response.Body, "data-page=\"notfound\""));
    }
    // Nothing tells a malformed token from one that could have been issued.
    EXPECT_EQ(request("GET", "/t/abc").Body, notFound);
    EXPECT_EQ(request("GET", "/t/" + known.substr(1)).Body, notFound);
    // The known respondent is still on the first page: none of the near misses reached the record.
    EXPECT_EQ(pageName(known), "about");
}

TEST_F(RespondentFlow, RefusedRequests)
{
    const std::string token = invite();
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::string body;
        std::string type;
        int status;
    };
    // The first body has 64 * 1024 + 1 = 65537 bytes, one more than 64 KiB, so it tests the limit
    // right at its edge. "%ZZ" is broken because Z is not a hexadecimal digit. A picture asked for
    // too early is answered like a page that does not exist.
    const Case cases[] = {
        {"body over 64 KiB", "POST", "/t/" + token, std::string(64 * 1024 + 1, 'a'), "application/x-www-form-urlencoded", 413},
        {"not a form", "POST", "/t/" + token, "{\"action\":\"start\"}", "application/json", 400},
        {"broken form", "POST", "/t/" + token, "action=%ZZ&at=about", "application/x-www-form-urlencoded", 400},
        {"PUT", "PUT", "/t/" + token, "", "", 405},
        {"POST to a picture", "POST", "/t/" + token + "/graph.png", "", "", 405},
        {"picture before the end", "GET", "/t/" + token + "/graph.png", "", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(request(c.method, c.path, c.body, c.type).Status, c.status);
        // Checked after each request, as a refusal must not have started the test on the way.
        EXPECT_EQ(stored(token).Started, false);
    }
    // A form's type may carry a charset.
    request("POST", "/t/" + token, "action=start&at=about", "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(pageName(token), "intro");
}

TEST_F(RespondentFlow, EveryAnswerCarriesTheSecurityHeaders)
{
    const std::string token = invite();
    // All five responses are made before the loop begins, in the order written, so the POST that
    // starts the test comes after the pages were fetched. They cover a known link, an unknown one,
    // static files and a redirect.
    for (const HttpResponse& response : {get(token), get(Token::generate()), request("GET", "/static/keys.js"),
                                         request("GET", "/static/kordinel.css"), post(token, "start", "about")}) {
        EXPECT_EQ(header(response, "Content-Security-Policy"),
                  "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'");
        EXPECT_EQ(header(response, "X-Frame-Options"), "DENY");
        EXPECT_EQ(header(response, "X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(header(response, "Referrer-Policy"), "no-referrer");
    }
    // With "nosniff" a browser refuses to run a script sent under a type that is not JavaScript,
    // so this type has to be right.
    EXPECT_EQ(header(request("GET", "/static/keys.js"), "Content-Type"), "text/javascript; charset=utf-8");
}

TEST_F(RespondentFlow, NamesWithMarkupAndSqlAreKeptAsTheyAreAndShownEscaped)
{
    // The name mixes a quote that would end an SQL string, a script element, an ampersand and
    // double quotes, so one respondent tests both the storage and the page.
    const std::string name = "Robert'); DROP TABLE respondents;-- <script>alert(1)</script> & \"Иванов\"";
    const std::string token = invite(name);
    answerAll(token, pattern(3));
    // The storage must keep the name unchanged; escaping belongs to the page. Escaping it on the
    // way in as well would show "&amp;amp;" for "&".
    EXPECT_EQ(stored(token).Name, name);
    const std::string page = get(token).Body;
    EXPECT_FALSE(contains(page, "<script>alert"));
    EXPECT_TRUE(contains(page, "Robert&#39;); DROP TABLE respondents;-- &lt;script&gt;alert(1)&lt;/script&gt; &amp; "
                               "&quot;Иванов&quot;"));
    // One finished respondent is counted, so the table and its record survived the name.
    EXPECT_EQ(m_storage->finishedCount(), 1);
}

TEST_F(RespondentFlow, TheHelpPageAndItsPictures)
{
    const std::string token = invite();
    // Before the test begins the help is a link away from the first page.
    const std::string about = get(token, "about").Body;
    EXPECT_TRUE(contains(about, "<h1>О программе</h1>"));
    EXPECT_TRUE(contains(about, "src=\"../../static/help-1.png\""));
    const HttpResponse picture = request("GET", "/static/help-1.png");
    EXPECT_EQ(picture.ContentType, "image/png");
    QImage image;
    EXPECT_TRUE(image.loadFromData(QByteArray::fromStdString(picture.Body), "PNG"));
    // The pictures are numbered from 1, so 0 is as unknown as a number past the last.
    EXPECT_EQ(request("GET", "/static/help-0.png").Status, 404);
    EXPECT_EQ(request("GET", "/static/help-99.png").Status, 404);
    // The page opened from the test lies one folder deeper and says so in its links.
    post(token, "start", "about");
    const std::string again = get(token, "about").Body;
    EXPECT_TRUE(contains(again, "src=\"../../static/help-1.png\""));
    // Links are relative to the page's folder. From /t/TOKEN/about, "../TOKEN" leads to /t/TOKEN,
    // and "../../static" leads to /static.
    EXPECT_TRUE(contains(again, "href=\"../" + token + "\""));
    // Reading the help is no step of the test: the respondent is still on the introduction reached
    // before.
    EXPECT_EQ(pageName(token), "intro");
}

TEST_F(RespondentFlow, TheFirstPageIsAShortWelcomeWithTheButtonAndTheHelpALinkAway)
{
    const std::string token = invite();
    const std::string first = get(token).Body;
    EXPECT_EQ(pageName(token), "about");
    EXPECT_TRUE(contains(first, "99 коротких утверждений"));
    EXPECT_TRUE(contains(first, "специалист, который прислал вам ссылку"));
    EXPECT_TRUE(contains(first, "value=\"start\""));
    // This page is /t/TOKEN itself, whose folder is /t/, so the link has to repeat the token to
    // reach /t/TOKEN/about.
    EXPECT_TRUE(contains(first, "<a href=\"" + token + "/about\">О программе</a>"));
    // What the window's manual tells of the desktop program stays out of it.
    for (const char* windowOnly : {"progress.txt", "devmode", "Ctrl", "Сохранить"})
        EXPECT_FALSE(contains(first, windowOnly)) << windowOnly;
    // The size is in bytes, and a Cyrillic letter takes two in UTF-8, so the limit leaves room for
    // fewer than 2000 such letters with the markup included.
    EXPECT_LT(first.size(), 4000u);
    // `find` gives the largest value for text that is missing, so a page without the welcome would
    // fail here too.
    EXPECT_LT(first.find("id=\"welcome\""), first.find("value=\"start\""));
}

// Builds the site, pages and routes by hand instead of using the fixture, because the data folder
// itself is changed between two loads.
TEST(RespondentWelcome, APracticesOwnTextWithItsPicturesOrNoneAtAll)
{
    QTemporaryDir dir;
    const std::filesystem::path data = std::filesystem::path(dir.path().toStdString()) / "Data";
    // The test works on a copy, as it writes and removes files. Without the recursive option this
    // copies the files directly in the folder and not its subfolders.
    std::filesystem::copy(std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data", data);
    const auto write = [&](const std::string& utf8) {
        // The text is converted because the site's data files are read as Windows-1251; binary
        // mode keeps the line ends as given.
        std::ofstream(data / "welcome.txt", std::ios::binary) << Cp1251::fromUtf8(utf8);
    };
    write("#B+\r\nДобро пожаловать в «Практику».\r\n#B-\r\n#I=graph.bmp\r\n\r\n");
    const ServerSite own = ServerSite::load(data, ResultsShown::Yes, "");
    const RespondentPages pages(own);
    const std::string page = pages.welcome("TOKEN");
    EXPECT_TRUE(contains(page, "Добро пожаловать в «Практику».")) << page;
    EXPECT_TRUE(contains(page, "src=\"../static/welcome-1.png\""));
    EXPECT_TRUE(contains(own.StyleSheet, ".welcome-1{")) << "its own classes, apart from the help's";
    const SiteRoutes routes(own);
    // Declared after `dir`, so it is destroyed first and the database is closed before the folder
    // is removed.
    SqliteStorage storage(std::filesystem::path(dir.path().toStdString()) / "k.db");
    HttpRequest r;
    r.Method = "GET";
    r.Path = "/static/welcome-1.png";
    const HttpAnswer picture = SiteExchange::respond(routes, r, storage);
    EXPECT_EQ(picture.Response.ContentType, "image/png");
    EXPECT_EQ(picture.Label, "/static/welcome-1.png");
    r.Path = "/static/welcome-2.png";
    // The text names one picture, so the number 2 has none even though the routes know the folder.
    EXPECT_EQ(SiteExchange::respond(routes, r, storage).Response.Status, 404);

    std::filesystem::remove(data / "welcome.txt");
    // A second load is needed to see that the file is gone: `own` was loaded while it still
    // existed. Without the text, the start button and the help link must remain.
    const ServerSite bare = ServerSite::load(data, ResultsShown::Yes, "");
    const std::string button = RespondentPages(bare).welcome("TOKEN");
    EXPECT_TRUE(contains(button, "value=\"start\""));
    EXPECT_TRUE(contains(button, "О программе</a>"));
}

TEST_F(RespondentFlow, TheResultTellsItsIndicatorsAsTextFirstAndThePicturesALinkAway)
{
    const std::string token = invite();
    answerAll(token, pattern(2));
    const std::string result = get(token).Body;
    const std::size_t table = result.find("<table id=\"indicators\">");
    // Asserted before the positions are compared; the pictures' presence is left to the loop
    // below, since a missing "<img" would pass the comparison.
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(table, result.find("<img"));
    for (const char* picture : {"table.png", "graph.png"}) {
        const std::string link = "<a href=\"" + token + "/" + picture + "\"><img src=\"" + token + "/" + picture + "\"";
        EXPECT_TRUE(contains(result, link)) << picture;
    }
    // Text breaks between words only; nothing but a run longer than its box may break.
    const std::string css = request("GET", "/static/kordinel.css").Body;
    // In CSS, "anywhere" also counts the breaks inside words when the smallest width is worked
    // out, so a table column could shrink until words are cut. "break-word" does not.
    EXPECT_FALSE(contains(css, "anywhere")) << css;
    EXPECT_TRUE(contains(css, "overflow-wrap:break-word"));
}

class HiddenResults : public ServerFixture {
protected:
    // The static routes are built once, on first use, and outlive each test, so a reference to
    // them can be handed out.
    const SiteRoutes& routes() override
    {
        static const SiteRoutes hidden(shippedSite(ResultsShown::No));
        return hidden;
    }
};

TEST_F(HiddenResults, OnlyTheThanksAreShown)
{
    const std::string token = invite();
    answerAll(token, pattern(4));
    const std::string page = get(token).Body;
    EXPECT_TRUE(contains(page, "id=\"thanks\""));
    EXPECT_FALSE(contains(page, "<img"));
    EXPECT_FALSE(contains(page, "<table"));
    // Hiding the pictures on the page is not enough: their addresses could be typed by hand, so
    // they must answer 404 even after the test is finished.
    EXPECT_EQ(get(token, "graph.png").Status, 404);
    EXPECT_EQ(get(token, "table.png").Status, 404);
}
