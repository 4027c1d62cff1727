/*
 * Feeds arbitrary text to TestState::parse and takes whatever it accepts through a whole resume.
 * The state goes through ProgressKeeper into a TestProgress, one more question is answered, and
 * the result is kept and parsed again. A store in memory stands between the keeper and the checks.
 */
#include "BlankPage.h"
#include "FuzzCheck.h"
#include "ProgressKeeper.h"
#include "TestState.h"

#include <cstdint>
#include <string_view>

namespace {

class TextStore : public StateStore {
public:
    explicit TextStore(std::string text)
        : m_text(std::move(text))
    {
    }
    std::optional<std::string> read() override { return m_text; }
    bool write(std::string_view text) override
    {
        m_text = std::string(text);
        return true;
    }
    void remove() override { m_text.reset(); }
    std::optional<std::string> m_text;
};

const TestContent& content()
{
    static const TestContent instance = [] {
        TestContent c;
        // Blocks hold 25 questions each, 1 to 25, then 26 to 50, and the last is cut at
        // QuestionCount.
        for (int i = 1; i <= BlockCount; ++i)
            c.Blocks[i] = {25 * (i - 1) + 1, std::min(25 * i, QuestionCount), "Intro"};
        return c;
    }();
    return instance;
}

} // namespace

// The input is a kept test as the program finds it at start. What it accepts is exactly what it
// writes, lies within the questionnaire, and can be taken up and kept again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<TestState> state = TestState::parse(text);
    if (!state)
        return 0;
    FUZZ_CHECK(state->serialize() == text);
    FUZZ_CHECK(state->CurQuestion >= 1 && state->CurQuestion <= QuestionCount);
    // MaxQuestion may be one past the last question, while CurQuestion may not.
    FUZZ_CHECK(state->CurQuestion <= state->MaxQuestion && state->MaxQuestion <= QuestionCount + 1);

    auto store = std::make_unique<TextStore>(text);
    // The reference is taken before the store moves into the keeper, and stays valid as long as
    // the keeper owns it.
    TextStore& kept = *store;
    ProgressKeeper keeper(std::move(store), state->Fingerprint, [] { return 0; });
    const std::optional<TestState> offered = keeper.kept();
    // A state without a single answer parses but is not offered for resuming.
    FUZZ_CHECK(offered.has_value() == (state->answeredCount() >= 1));
    if (!offered)
        return 0;

    BlankPage page;
    TestProgress progress(content(), page);
    progress.startUp({});
    keeper.resume(*offered);
    progress.resume(offered->Answers, offered->CurQuestion, offered->MaxQuestion);
    FUZZ_CHECK(progress.CurQuestion == offered->CurQuestion && progress.MaxQuestion == offered->MaxQuestion);
    progress.YesBtnClick();
    keeper.keep(progress);
    FUZZ_CHECK(kept.m_text);
    const std::optional<TestState> again = TestState::parse(*kept.m_text);
    // StartedAt must come through from the input's state, although the function given to the
    // keeper returns 0.
    FUZZ_CHECK(again && again->Answers == progress.Answers && again->StartedAt == state->StartedAt);
    return 0;
}
