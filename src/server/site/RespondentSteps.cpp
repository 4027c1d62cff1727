/*
 * Moves a respondent through the test by replaying one click on the window's TestProgress. Each
 * call builds a fresh progress from the stored fields, lets it act, and copies the fields back
 * into a new Respondent; the one passed in stays unchanged. The page kind derived from the state
 * decides which actions count, and the page's name ties a form to the state it was shown for.
 */
#include "RespondentSteps.h"

#include "TestProgress.h"

namespace {

// The window's test progress with the respondent's state put back.
struct Restored {
    Restored(const TestContent& content, const Respondent& respondent)
        : Progress(content, Page)
    {
        Page.MsgVisible = respondent.IntroShown;
        Progress.Answers = respondent.Answers;
        Progress.CurQuestion = respondent.CurQuestion;
        Progress.MaxQuestion = respondent.MaxQuestion;
        Progress.CurBlock = respondent.CurBlock;
    }

    // Must stay declared before Progress: members are constructed in this order, and Progress is
    // given Page in its constructor.
    ProgressRecorder Page;
    TestProgress Progress;
};

// "block1" … "block4", or 0.
int blockOf(std::string_view action)
{
    // "block3" gives 3; "block0", "block12" and "block" give 0, which take() treats as no block.
    constexpr std::string_view prefix = "block";
    if (action.size() != prefix.size() + 1 || action.substr(0, prefix.size()) != prefix)
        return 0;
    const int block = action.back() - '0';
    return block >= 1 && block <= BlockCount ? block : 0;
}

} // namespace

PageKind RespondentSteps::pageOf(const Respondent& respondent)
{
    // The order matters: a respondent who has not started sees the welcome page whatever the other
    // fields hold, and a finished one sees the result even if IntroShown is still set.
    if (!respondent.Started)
        return PageKind::About;
    if (respondent.finished())
        return PageKind::Result;
    return respondent.IntroShown ? PageKind::Intro : PageKind::Question;
}

std::string RespondentSteps::pageName(const Respondent& respondent)
{
    switch (pageOf(respondent)) {
    case PageKind::About: return "about";
    case PageKind::Intro: return "intro";
    case PageKind::Question: return "q" + std::to_string(respondent.CurQuestion);
    case PageKind::Result: break;
    }
    return "result";
}

ProgressRecorder RespondentSteps::view(const Respondent& respondent) const
{
    Restored restored(m_content, respondent);
    // Showing the question where the window stands repeats no block's introduction: CurBlock
    // already is its block.
    restored.Progress.ShowQuestion(respondent.CurQuestion);
    return restored.Page;
}

std::optional<Respondent> RespondentSteps::take(const Respondent& respondent, std::string_view action,
                                                std::string_view at, std::int64_t now,
                                                const std::string& today) const
{
    // Guards against forms sent twice or from an old tab: once a step has moved the respondent to
    // question 8, a repeated form still carrying "q7" no longer matches "q8" and is dropped.
    if (at != pageName(respondent))
        return std::nullopt;
    const PageKind page = pageOf(respondent);
    Restored restored(m_content, respondent);
    TestProgress& progress = restored.Progress;
    bool finished = false;
    // The progress reports the end of the test through this callback, which here only sets a flag
    // read after the click.
    progress.ReportTagClick = [&finished] { finished = true; };
    Respondent next = respondent;
    if (page == PageKind::About && action == "start") {
        progress.startUp({});
        next.Started = true;
    } else if (page == PageKind::Intro && action == "continue") {
        progress.ContinueBtnClick();
    } else if (page == PageKind::Question) {
        // view() works on its own restored copy, so asking what is enabled does not move
        // `progress`. A prev, next or block step that the page shows as disabled returns nothing.
        const ProgressRecorder enabled = view(respondent);
        const int block = blockOf(action);
        if (action == "yes")
            progress.YesBtnClick();
        else if (action == "no")
            progress.NoBtnClick();
        else if (action == "prev" && enabled.PrevEnabled)
            progress.PrevBtnClick();
        else if (action == "next" && enabled.NextEnabled)
            progress.NextBtnClick();
        else if (block != 0 && enabled.BlockEnabled.at(std::size_t(block)))
            progress.BlockTag1Click(block);
        else
            return std::nullopt;
    } else {
        // The result page also ends here, so a finished test keeps its answers and its date.
        return std::nullopt;
    }
    next.Answers = progress.Answers;
    next.CurQuestion = progress.CurQuestion;
    next.MaxQuestion = progress.MaxQuestion;
    next.CurBlock = progress.CurBlock;
    // Whether an introduction is up is known to the recorder, not to the progress, so it is read
    // back from there.
    next.IntroShown = restored.Page.MsgVisible;
    if (finished || next.finished()) {
        next.FinishedAt = now;
        next.FinishedDate = today;
    }
    return next;
}
