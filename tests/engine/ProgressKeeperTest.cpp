/*
 * Checks how a keeper stores a running test and offers it back later. A real TestProgress is moved
 * by button clicks on a page without widgets, and its state is handed to a keeper that writes to a
 * store in memory. The fixture owns the stored text and the clock, so making another keeper plays
 * the part of starting the program again.
 */
#include "ProgressKeeper.h"

#include "FakeTestPage.h"

#include <gtest/gtest.h>

namespace {

// A store in memory that outlives the keepers using it, as a file outlives a run.
struct MemoryStore : StateStore {
    // Holds what outlives a store: the text and how often it was written or removed. Each keeper
    // owns its MemoryStore, but the store only refers to the shelf.
    struct Shelf {
        std::optional<std::string> text;
        int writes = 0;
        int removes = 0;
    };
    explicit MemoryStore(Shelf& shelf)
        : shelf(shelf)
    {
    }
    std::optional<std::string> read() override { return shelf.text; }
    bool write(std::string_view text) override
    {
        ++shelf.writes;
        shelf.text = std::string(text);
        // Writing succeeds in all these tests; a failing store is not played through.
        return true;
    }
    void remove() override
    {
        ++shelf.removes;
        shelf.text.reset();
    }
    Shelf& shelf;
};

class ProgressKeeperTest : public ::testing::Test {
protected:
    ProgressKeeperTest()
    {
        for (int k = 1; k <= QuestionCount; ++k)
            content.Questions[k] = "Q" + std::to_string(k);
        // Blocks of 25 questions, the last one cut at 99: block 4 is 76 to 99.
        for (int i = 1; i <= BlockCount; ++i)
            content.Blocks[i] = {25 * (i - 1) + 1, std::min(25 * i, 99), "Intro"};
        progress.startUp({});
    }

    std::unique_ptr<ProgressKeeper> keeper(const std::string& fingerprint = "00000000000000aa")
    {
        return std::make_unique<ProgressKeeper>(std::make_unique<MemoryStore>(shelf), fingerprint,
                                                [this] { return now; });
    }

    void answer(int count)
    {
        for (int i = 0; i < count; ++i)
            progress.YesBtnClick();
    }

    TestContent content;
    FakeTestPage page;
    // Declared after content and page, because it is built on them.
    TestProgress progress{content, page};
    MemoryStore::Shelf shelf;
    std::int64_t now = 1000;
};

} // namespace

TEST_F(ProgressKeeperTest, TheTestAsItStandsIsKeptAndOfferedBack)
{
    auto first = keeper();
    answer(3);
    progress.NoBtnClick();
    progress.PrevBtnClick();
    first->keep(progress);
    EXPECT_EQ(shelf.writes, 1);

    const auto kept = keeper()->kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Answers, progress.Answers);
    // Three yes and one no lead to question 5, and one step back to 4. The furthest question stays
    // 5 and all four answers are kept.
    EXPECT_EQ(kept->CurQuestion, 4);
    EXPECT_EQ(kept->MaxQuestion, 5);
    EXPECT_EQ(kept->answeredCount(), 4);
    EXPECT_EQ(kept->StartedAt, 1000);
    EXPECT_FALSE(kept->finished());
}

TEST_F(ProgressKeeperTest, AnotherQuestionnaireDoesNotTakeUpTheTest)
{
    answer(10);
    keeper("00000000000000aa")->keep(progress);
    EXPECT_FALSE(keeper("00000000000000bb")->kept());
    // The refusal above must leave the text on the shelf for the questionnaire it belongs to.
    EXPECT_TRUE(keeper("00000000000000aa")->kept());
}

TEST_F(ProgressKeeperTest, ABrokenStoreIsIgnoredAndReplacedAtTheNextMove)
{
    // The fingerprint is the right one, so what makes the store refuse is the text that breaks off
    // after the current question.
    shelf.text = "kordinel-progress 1\nfingerprint 00000000000000aa\nstarted 5\ncurrent 7\n";
    auto next = keeper();
    EXPECT_FALSE(next->kept());
    answer(1);
    next->keep(progress);
    const auto kept = keeper()->kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->MaxQuestion, 2);
}

TEST_F(ProgressKeeperTest, NothingAnsweredIsNothingToOffer)
{
    auto first = keeper();
    first->keep(progress);
    EXPECT_FALSE(shelf.text);
    TestState empty;
    empty.Fingerprint = "00000000000000aa";
    // The first half shows that such a state is not written; this one, that it is not offered if
    // it is there all the same.
    shelf.text = empty.serialize();
    EXPECT_FALSE(keeper()->kept());
}

TEST_F(ProgressKeeperTest, ATakenUpTestKeepsItsStartTime)
{
    answer(5);
    keeper()->keep(progress);
    now = 9000;
    auto second = keeper();
    // Hands the kept state to the new keeper, which takes its start time from there instead of
    // from the clock, now at 9000.
    second->resume(*second->kept());
    answer(1);
    second->keep(progress);
    EXPECT_EQ(keeper()->kept()->StartedAt, 1000);

    // Starting over starts the clock anew.
    second->discard();
    EXPECT_FALSE(shelf.text);
    answer(1);
    second->keep(progress);
    EXPECT_EQ(keeper()->kept()->StartedAt, 9000);
}

TEST_F(ProgressKeeperTest, ASavedReportEndsTheKeepingUntilTheAnswersChange)
{
    auto current = keeper();
    answer(QuestionCount);
    ASSERT_TRUE(progress.finished());
    current->keep(progress);
    ASSERT_TRUE(keeper()->kept()->finished());

    // The keeper gets the saved answers themselves, so it can later tell whether the test still
    // matches the report.
    current->reportSaved(progress.Answers);
    EXPECT_FALSE(shelf.text);
    // Looking through the answers changes nothing that the saved report lacks.
    progress.PrevBtnClick();
    current->keep(progress);
    EXPECT_FALSE(shelf.text);
    // A changed answer is a report not yet saved.
    progress.NoBtnClick();
    current->keep(progress);
    ASSERT_TRUE(shelf.text);
    EXPECT_TRUE(keeper()->kept()->finished());
    // After the last question one step back leads to 98, so that is the answer the no has changed.
    EXPECT_EQ(keeper()->kept()->Answers[98], 0);
}
