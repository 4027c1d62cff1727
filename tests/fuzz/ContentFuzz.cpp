#include "BlankPage.h"
#include "FuzzCheck.h"
#include "PlatformError.h"
#include "Scoring.h"
#include "ScratchFolder.h"
#include "TestContent.h"
#include "TestProgress.h"

#include <cstdint>
#include <string_view>

namespace {

void checkLoaded(const TestContent& content)
{
    for (const std::string& question : content.Questions)
        FUZZ_CHECK(question.find('\n') == std::string::npos);
    for (const TBlockInfo& block : content.Blocks)
        FUZZ_CHECK(block.Text.find('\n') == std::string::npos);
    for (const TKeyInfo& key : content.Keys) {
        FUZZ_CHECK(key.Count == std::int32_t(key.Items.size()));
        for (std::int32_t item : key.Items)
            FUZZ_CHECK(TQuestions::contains(item));
    }
}

// Every percentage lies between 0 and 100, and the highest ones are marked.
void checkScoring(const TestContent& content, int pattern)
{
    TAnswers answers;
    for (int k = 1; k <= QuestionCount; ++k)
        answers[k] = (k * pattern / 3) % 2;
    TResults results;
    try {
        ComputeResults(answers, content.Keys, results);
    } catch (const EInvalidOp&) {
        return;
    }
    bool marked = false;
    for (const TResultInfo& result : results) {
        FUZZ_CHECK(result.Percent >= 0 && result.Percent <= 100);
        marked = marked || result.Marked;
    }
    FUZZ_CHECK(marked);
}

// The whole questionnaire walked through, with every block tag clicked on the way.
void walkQuestionnaire(const TestContent& content)
{
    BlankPage page;
    TestProgress progress(content, page);
    progress.startUp({});
    for (int k = 1; k <= QuestionCount; ++k) {
        progress.BlockTag1Click(k % BlockCount + 1);
        progress.ShowQuestion(progress.MaxQuestion);
        progress.YesBtnClick();
    }
    progress.PrevBtnClick();
    progress.NextBtnClick();
    FUZZ_CHECK(progress.finished());
}

} // namespace

// The input is read as each of the three content files in turn; a file that fails to load
// leaves what was read before the error, which the program then works with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    const std::filesystem::path file = folder.write("content.txt", {reinterpret_cast<const char*>(data), size});
    TestContent content;
    for (auto load : {&TestContent::loadQuestions, &TestContent::loadBlocks, &TestContent::loadKeys}) {
        try {
            (content.*load)(file);
        } catch (const PlatformError&) {
        }
    }
    checkLoaded(content);
    checkScoring(content, 1);
    checkScoring(content, 2);
    walkQuestionnaire(content);
    return 0;
}
