/*
 * Checks that text from outside reaches a page in escaped form. The compile-time part states that
 * plain strings neither construct an Html nor combine with one. The tests then look at the bytes
 * that building markup gives, and at pages for respondents and practitioners when a name full of
 * special characters is put into them.
 */
#include "Html.h"
#include "HtmlText.h"
#include "PractitionerPages.h"
#include "RespondentPages.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

// Text known only at run time does not become markup without passing through htmlText. (A
// pointer into such a text is refused as well, by the literal's compile-time constructor; a
// trait cannot see that, the compiler does at each use.)
static_assert(!std::is_constructible_v<Html, std::string>);
static_assert(!std::is_constructible_v<Html, std::string_view>);
static_assert(!std::is_convertible_v<std::string, Html>);
static_assert(!std::is_constructible_v<Html::Literal, std::string>);
// Turns whether the expression compiles into a bool, so the assertions below can state that a
// combination is refused without breaking the build.
template <typename Left, typename Right> concept Addable = requires(Left left, Right right) { left + right; };
template <typename Left, typename Right> concept Appendable = requires(Left& left, Right right) { left += right; };
static_assert(Addable<Html, Html> && Addable<Html, Html::Literal> && Appendable<Html, Html>);
// Both orders are checked for std::string, since an operator could accept it on either side.
static_assert(!Addable<Html, std::string> && !Addable<std::string, Html> && !Addable<Html, std::string_view>);
static_assert(!Appendable<Html, std::string> && !Appendable<Html, std::string_view>);

TEST(Html, IsMadeOfLiteralsEscapedTextNumbersAndOtherMarkup)
{
    const Html name = htmlText("<b>Ли & Ко</b>");
    EXPECT_EQ("<p>" + name + "</p>" + Html::number(-42), "<p>&lt;b&gt;Ли &amp; Ко&lt;/b&gt;</p>-42");
    Html page;
    EXPECT_TRUE(page.empty());
    page += "<h1>";
    page += name;
    EXPECT_EQ(std::move(page).bytes(), "<h1>&lt;b&gt;Ли &amp; Ко&lt;/b&gt;");
}

namespace {

// question is the number reached, and QuestionCount + 1 makes a finished respondent: with 99
// questions, 100 leaves CurQuestion at 99 and MaxQuestion at 100. The cap keeps CurQuestion from
// passing the last question.
Respondent named(const std::string& name, int question)
{
    Respondent respondent;
    respondent.Id = 7;
    respondent.Name = name;
    respondent.Started = true;
    respondent.CurQuestion = std::min(question, QuestionCount);
    respondent.MaxQuestion = question;
    respondent.FinishedDate = "2025-12-15";
    return respondent;
}

} // namespace

// Every page that shows a name, or another text a person typed, shows it as text.
TEST(Html, EveryPageShowsANameAsText)
{
    const std::string name = "Ли <b>&amp;</b> \"Ан\" 'О'";
    // The entity in the name is text as well, so its ampersand is escaped again; left alone, the
    // page would show a bare ampersand instead of what was typed.
    const std::string shown = "Ли &lt;b&gt;&amp;amp;&lt;/b&gt; &quot;Ан&quot; &#39;О&#39;";
    const ServerSite& site = shippedSite();
    ListPage found;
    found.Query.NameHas = name;
    found.Shown = {named(name, 40)};
    ListPage none;
    none.Query.NameHas = name;
    struct Case {
        const char* name;
        std::string page;
    };
    const Case cases[] = {
        {"the respondent's result", RespondentPages(site).result(named(name, QuestionCount + 1), "T")},
        {"the list", PractitionerPages::list(found, "F")},
        {"the list's search finding none", PractitionerPages::list(none, "F")},
        {"the respondent's page", PractitionerPages(site).respondent(named(name, QuestionCount + 1), "F")},
        {"the respondent's page, not finished", PractitionerPages(site).respondent(named(name, 10), "F")},
        {"the deletion", PractitionerPages::confirmDelete(named(name, 10), "F")},
        {"the invitations made", PractitionerPages::invited({"http://host/t/A"}, name, "F")},
        {"the login's problem", PractitionerPages::login("F", name)},
        {"an error page", RespondentPages::failure(400, name, "../")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.page.find(shown), std::string::npos) << c.page;
        // One escaped copy satisfies the check above; this one catches a second copy put in raw.
        // It also means that these pages' own markup must not use a bare b tag.
        EXPECT_EQ(c.page.find("<b>"), std::string::npos);
    }
}
