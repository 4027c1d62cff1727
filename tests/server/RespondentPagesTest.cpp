/*
 * Checks what a question's page shows: whether a given answer is marked, and whether the text is
 * the right line of the question file. The tests walk the pages with posts or, to reach the last
 * question quickly, alter a stored record. `QuestionText` replaces the shipped questions with
 * numbered lines full of markup, so a mixed-up line or a missing escape is seen at once.
 */
#include "ServerFixture.h"

#include "Cp1251.h"
#include "RespondentPages.h"
#include "TempDataFolder.h"
#include "TextLines.h"
#include "WholeFile.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Returns the text of the question still escaped, or "" when the page has no legend. Without a
// closing tag the rest of the page is returned, as `substr` stops at the end.
std::string legendOf(const std::string& page)
{
    const std::string start = "<legend id=\"question\">";
    const std::size_t at = page.find(start);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + start.size();
    return page.substr(from, page.find("</legend>", from) - from);
}

} // namespace

using QuestionPage = ServerFixture;

// The page of a question the respondent has not answered yet must not look answered: the answer
// given is said, and the pressed button marked, only for a question before the furthest reached.
TEST_F(QuestionPage, AnAnswerIsShownOnlyForAQuestionAnswered)
{
    const std::string token = invite();
    post(token, "start", "about");
    post(token, "continue", "intro");
    struct Case {
        const char* name;
        const char* action; // taken on the page before; nullptr for the page reached so far
        const char* page;
        const char* given; // the answer said on the page, nullptr for none
    };
    // The cases are one walk, each starting where the one before stopped, so their order matters:
    // q1, q2, q3, back to q2 and q1, then forward to q2 and q3. The "no" given on q2 is what the
    // page says on both returns to it.
    const Case cases[] = {
        {"the first question, just opened", nullptr, "q1", nullptr},
        {"the next one after a yes", "yes", "q2", nullptr},
        {"the next one after a no", "no", "q3", nullptr},
        {"back to the no", "prev", "q2", "нет"},
        {"back to the yes", "prev", "q1", "да"},
        {"forward to the answered", "next", "q2", "нет"},
        {"forward to the furthest, unanswered", "next", "q3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.action)
            post(token, c.action, pageName(token));
        // Asserted, because after a wrong page the remaining cases would test something else.
        ASSERT_EQ(pageName(token), c.page);
        const std::string page = get(token).Body;
        if (!c.given) {
            EXPECT_FALSE(contains(page, "id=\"given\""));
            EXPECT_FALSE(contains(page, "aria-pressed"));
            continue;
        }
        EXPECT_TRUE(contains(page, std::string("<p id=\"given\">Ваш ответ: ") + c.given + "</p>"));
        const bool yes = std::string(c.given) == "да";
        EXPECT_TRUE(contains(page, std::string("value=\"yes\" aria-pressed=\"") + (yes ? "true" : "false")));
        EXPECT_TRUE(contains(page, std::string("value=\"no\" aria-pressed=\"") + (yes ? "false" : "true")));
    }
}

TEST_F(QuestionPage, TheLastQuestionUnansweredShowsNoAnswer)
{
    const std::string token = invite();
    answerAll(token, std::string(QuestionCount, '1'));
    // A finished respondent's copy is put back on the last question, with its answer 1 still in
    // the record. The page must therefore go by the furthest question reached, not by the value it
    // finds. The copy is rendered directly and never saved.
    Respondent atLast = stored(token);
    atLast.CurQuestion = QuestionCount;
    atLast.MaxQuestion = QuestionCount;
    const std::string page = RespondentPages(shippedSite()).question(atLast, ProgressRecorder(), token);
    EXPECT_FALSE(contains(page, "id=\"given\""));
    EXPECT_FALSE(contains(page, "aria-pressed"));
}

// Each question's page shows that question's line of Data/questions.txt, with its markup escaped.
class QuestionText : public ServerFixture {
protected:
    // The text holds "&amp;" on purpose: it must come out as "&amp;amp;", so an escaper that
    // leaves ready-made entities alone would fail. The number appears twice and tells the lines
    // apart.
    static std::string question(int k) { return "Вопрос №" + std::to_string(k) + " <b>&amp; «" + std::to_string(k) + "»\"'"; }
    static std::string escaped(int k)
    {
        return "Вопрос №" + std::to_string(k) + " &lt;b&gt;&amp;amp; «" + std::to_string(k) + "»&quot;&#39;";
    }

    const SiteRoutes& routes() override
    {
        static const SiteRoutes own(site());
        return own;
    }

private:
    static const ServerSite& site()
    {
        // Static, so the folder stays for as long as the site made from it. It is constructed
        // before `made` and therefore destroyed after it.
        static TempDataFolder folder;
        const std::filesystem::path shipped = std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data";
        std::filesystem::copy(shipped, folder.dataDir(),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        std::vector<std::string> lines;
        for (int k = 1; k <= QuestionCount; ++k)
            lines.push_back(question(k));
        // Written after the copy, which would otherwise overwrite it with the shipped questions,
        // and before the load that reads it.
        folder.writeLines("questions.txt", lines);
        static const ServerSite made = ServerSite::load(folder.dataDir(), ResultsShown::Yes, "");
        return made;
    }
};

TEST_F(QuestionText, EveryQuestionsPageShowsItsOwnLineEscaped)
{
    const std::string token = invite();
    post(token, "start", "about");
    for (int k = 1; k <= QuestionCount; ++k) {
        SCOPED_TRACE(k);
        // A new block's introduction stands between two questions and has to be left before the
        // next one can be checked.
        if (pageName(token) == "intro")
            post(token, "continue", "intro");
        ASSERT_EQ(pageName(token), "q" + std::to_string(k));
        EXPECT_EQ(legendOf(get(token).Body), escaped(k));
        if (k == 60) {
            // A step back shows the earlier question's own text, not the furthest one's.
            post(token, "prev", "q60");
            EXPECT_EQ(legendOf(get(token).Body), escaped(59));
            // Returning to q60 is needed because the answer below is posted for q60 and would be
            // ignored as stale on q59.
            post(token, "next", "q59");
        }
        post(token, k % 2 == 0 ? "yes" : "no", "q" + std::to_string(k));
    }
}

TEST_F(QuestionPage, TheShippedQuestionsAreShownAsTheFileHasThem)
{
    const std::filesystem::path file = std::filesystem::path(KORDINEL_SOURCE_DIR) / "data" / "Data" / "questions.txt";
    const std::string text = readWholeFile(file).Bytes;
    // The lines are views into `text`, which has to stay alive and unchanged while they are used.
    const std::vector<std::string_view> lines = splitLines(text);
    // Guards the index QuestionCount - 1 used at the end.
    ASSERT_GE(lines.size(), std::size_t(QuestionCount));
    const std::string token = invite();
    post(token, "start", "about");
    post(token, "continue", "intro");
    // The file's line is converted but not escaped, so this holds only while the first and last
    // questions contain no character that the page escapes.
    EXPECT_EQ(legendOf(get(token).Body), Cp1251::toUtf8(std::string(lines[0])));
    Respondent at = stored(token);
    // Jumps to the last question by changing the record instead of posting all the answers. The
    // block is moved as well, so that it matches the question.
    at.CurQuestion = QuestionCount;
    at.MaxQuestion = QuestionCount;
    at.CurBlock = BlockCount;
    ASSERT_TRUE(m_storage->update(at));
    EXPECT_EQ(legendOf(get(token).Body), Cp1251::toUtf8(std::string(lines[QuestionCount - 1])));
}
