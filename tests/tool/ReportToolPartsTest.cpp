/*
 * Tests the parsing of the answers' text and the drawing of the progress bar inside the test
 * program, without starting the tool. Answers are checked by value and by the exact message of
 * each rejection. The bar's line is first checked as text for given terminal widths, then a whole
 * bar is drawn on a pseudo-terminal and read back from its other end.
 */
#include "AnswerText.h"
#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <pty.h>
#include <unistd.h>

TEST(AnswerText, ReadsOneAnswerPerQuestion)
{
    // 3 + 93 + 3 = 99 characters: questions 1 to 3 are yes in three spellings, 4 to 96 are no, and
    // 97 to 99 are "nNy".
    const std::string text = "1yY" + std::string(93, '0') + "nNy";
    const TAnswers answers = parseAnswers(text);
    EXPECT_EQ(answers[1], 1);
    EXPECT_EQ(answers[2], 1);
    EXPECT_EQ(answers[3], 1);
    EXPECT_EQ(answers[4], 0);
    EXPECT_EQ(answers[96], 0);
    EXPECT_EQ(answers[97], 0);
    EXPECT_EQ(answers[98], 0);
    EXPECT_EQ(answers[99], 1);
}

TEST(AnswerText, SaysWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string ok(98, '1');
    // Length is counted in characters, not bytes: 97 digits and two Cyrillic letters take 101
    // bytes but make 99 answers, so the message is about answer 98 and not about the length.
    const Case cases[] = {
        {"empty", "", "ожидается 99 ответов (1/0 или y/n), а символов 0"},
        {"one short", ok, "ожидается 99 ответов (1/0 или y/n), а символов 98"},
        {"one over", ok + "11", "ожидается 99 ответов (1/0 или y/n), а символов 100"},
        {"Cyrillic letters count as one each", std::string(97, '1') + "дн", "ответ 98 «д» — не 1, 0, y или n"},
        {"a space", ok.substr(0, 40) + " " + ok.substr(40), "ответ 41 « » — не 1, 0, y или n"},
        {"yes spelled out", "yes" + std::string(96, '1'), "ответ 2 «e» — не 1, 0, y или n"},
        {"a digit other than 0 and 1", ok + "2", "ответ 99 «2» — не 1, 0, y или n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseAnswers(c.text);
            // Reached only when nothing was thrown; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const AnswerError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ProgressBar, FitsTheTerminal)
{
    struct Case {
        const char* name;
        int done, total, columns;
        std::string line;
    };
    // At 30 columns the bar gets 18 marks, which makes 29 characters with the brackets and the
    // figures. The last case needs arithmetic wider than a 32-bit int: 30000000 * 100 is
    // 3000000000, above 2147483647.
    const Case cases[] = {
        {"wide: forty marks", 1, 2, 200, "[####################....................]  50% 1/2"},
        {"classic 80 columns", 3, 4, 80, "[##############################..........]  75% 3/4"},
        {"narrow: the bar shrinks", 1, 2, 30, "[#########.........]  50% 1/2"},
        {"narrower: the count alone", 1, 2, 15, " 50% 1/2"},
        {"tiny: the percentage alone", 250, 1000, 7, " 25%"},
        {"no room", 1, 2, 1, ""},
        {"tens of millions of rows", 30000000, 40000000, 80,
         "[##############################..........]  75% 30000000/40000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = ProgressBar::line(c.done, c.total, c.columns);
        EXPECT_EQ(line, c.line);
        // The line stays at least one column short of the width. For one column that leaves the
        // empty line, of length 0 < 1.
        EXPECT_LT(int(line.size()), std::max(c.columns, 1));
    }
}

// The bar on a terminal counts batches of tens of millions of rows.
TEST(ProgressBar, DrawsLongBatchesOnATerminal)
{
    int terminal = -1, side = -1;
    ASSERT_EQ(::openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    ::setenv("TERM", "xterm", 1);
    // The stream takes over the descriptor `side`, so fclose() below closes it and only `terminal`
    // is closed by hand.
    std::FILE* stream = ::fdopen(side, "w");
    {
        // The inner block ends the bar's life before its stream is closed, so that nothing the bar
        // does on destruction meets a closed stream.
        ProgressBar bar(stream, 40000000);
        bar.update(30000000);
    }
    std::fclose(stream);
    std::string shown(4096, '\0');
    // A failed read returns -1; it is raised to 0 before the cast, which would otherwise ask for a
    // gigantic string.
    shown.resize(std::size_t(std::max<ssize_t>(::read(terminal, shown.data(), shown.size()), 0)));
    ::close(terminal);
    EXPECT_NE(shown.find(" 75% 30000000/40000000"), std::string::npos) << shown;
}
