/*
 * Checks the questionnaire data kept in the source tree: the raw bytes of the text files, then the
 * loaded questions, blocks and keys, and finally the scores computed from them. The environment
 * variable KORDINEL_SOURCE_DIR leads to the folder. The fixture loads that folder anew for each
 * test, so a test body can start from filled content.
 */
#include "Cp1251.h"
#include "Scoring.h"
#include "TestContent.h"
#include "TextReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::filesystem::path shippedData()
{
    const char* source = std::getenv("KORDINEL_SOURCE_DIR");
    return source ? std::filesystem::path(source) / "data" / "Data" : std::filesystem::path();
}

std::string fileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps CR LF as stored, which the line-end checks depend on. A file that cannot
    // be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so nothing is loaded and the test body does not run.
        if (shippedData().empty())
            GTEST_SKIP() << "KORDINEL_SOURCE_DIR is not set";
        content.loadData(shippedData());
    }
    TestContent content;
};

} // namespace

TEST_F(ShippedContent, FilesAreWindows1251LinesEndedByCrLf)
{
    for (const char* name : {"questions.txt", "blocks.txt", "keys.txt", "welcome.txt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = fileBytes(shippedData() / name);
        // Stops the test before size() - 2 could wrap around on an empty file.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
            }
            if (bytes[i] == '\r') {
                EXPECT_EQ(bytes[i + 1], '\n') << "at byte " << i;
                EXPECT_NE(bytes[i - 1], ' ') << "trailing space at byte " << i;
            }
        }
        // Every byte decodes to a character of the code page and back.
        EXPECT_EQ(Cp1251::fromUtf8(Cp1251::toUtf8(bytes)), bytes);
    }
}

TEST_F(ShippedContent, QuestionsFitTheirLabel)
{
    for (int k = 1; k <= QuestionCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(content.Questions[k].empty());
        EXPECT_LE(content.Questions[k].size(), 90u);
    }
}

TEST_F(ShippedContent, BlocksCoverTheQuestionnaireInOrder)
{
    // The first question not yet covered. Blocks 1-25 and 26-50 move it from 1 to 26 to 51; a gap
    // or an overlap makes the next First differ.
    int next = 1;
    for (int i = 1; i <= BlockCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(content.Blocks[i].First, next);
        EXPECT_LE(content.Blocks[i].First, content.Blocks[i].Last);
        EXPECT_FALSE(content.Blocks[i].Text.empty());
        EXPECT_LE(content.Blocks[i].Text.size(), 400u);
        next = content.Blocks[i].Last + 1;
    }
    EXPECT_EQ(next, QuestionCount + 1);
}

TEST_F(ShippedContent, KeysUseEveryQuestion)
{
    std::set<std::int32_t> used;
    for (int i = 1; i <= KeyCount; ++i) {
        SCOPED_TRACE(i);
        const TKeyInfo& key = content.Keys[i];
        EXPECT_FALSE(key.Title.empty());
        EXPECT_LE(key.Title.size(), 45u);
        EXPECT_GE(key.Count, 3);
        EXPECT_EQ(std::set<std::int32_t>(key.Items.begin(), key.Items.end()).size(), key.Items.size())
            << "no question twice in one key";
        used.insert(key.Items.begin(), key.Items.end());
    }
    // The loader rejects items outside 1 to 99, so 99 distinct values mean that no question is
    // left out.
    EXPECT_EQ(used.size(), std::size_t(QuestionCount));
}

TEST_F(ShippedContent, ScoresSpanTheWholeRange)
{
    TAnswers answers;
    answers.fill(1);
    TResults results;
    ComputeResults(answers, content.Keys, results);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(results[i].Percent, 100);
    // Key 21 is scored as its share of keys 21 and 22 together, truncated: counts of 10 and 20
    // would give 1000 / 30 = 33.
    EXPECT_EQ(results[21].Percent, content.Keys[21].Count * 100 / (content.Keys[21].Count + content.Keys[22].Count));
}
