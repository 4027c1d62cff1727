#pragma once

#include "ProgressRecorder.h"
#include "Respondent.h"
#include "TestContent.h"

#include <optional>
#include <string>
#include <string_view>

enum class PageKind { About, Intro, Question, Result };

// A respondent's way through the test, moved by the window's own test progress: each step is
// the click the window would take, allowed only where the window enables it.
class RespondentSteps {
public:
    explicit RespondentSteps(const TestContent& content)
        : m_content(content)
    {
    }

    static PageKind pageOf(const Respondent& respondent);
    // The name of the page shown now, as the forms carry it in their field "at": "about",
    // "intro", "q1" … "q99", "result".
    static std::string pageName(const Respondent& respondent);

    // What the test page enables for the respondent's current question.
    ProgressRecorder view(const Respondent& respondent) const;

    // The respondent after the step `action` taken on the page named `at`, or nothing when the
    // step changes nothing: another page was shown, an unknown or disabled step, a finished test.
    // `now` dates a test that the step finishes; `today` is that day, yyyy-mm-dd.
    std::optional<Respondent> take(const Respondent& respondent, std::string_view action, std::string_view at,
                                   std::int64_t now, const std::string& today) const;

private:
    const TestContent& m_content;
};
