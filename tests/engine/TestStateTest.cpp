/*
 * Tests the text form of saved progress and the fingerprint of the questionnaire files. serialize
 * writes labelled lines in a fixed order, and parse returns a state only when the text keeps that
 * form exactly and its values are in range; otherwise it returns nothing. contentFingerprint
 * reduces the three content files to 16 characters, the length that parse requires of the
 * fingerprint line. Most cases start from sample() and alter one thing.
 */
#include "TestState.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// A valid state in which the user has gone back from question 41 to 38. Answers are set for every
// question, even beyond 41, and parse accepts that.
TestState sample()
{
    TestState state;
    for (int k = 1; k <= QuestionCount; ++k)
        state.Answers[k] = k % 3 == 0 ? 1 : 0;
    state.CurQuestion = 38;
    state.MaxQuestion = 41;
    state.StartedAt = 1765700000;
    state.Fingerprint = "0123456789abcdef";
    return state;
}

// One digit per answer without separators, so the sample's 99 digits begin 001001.
std::string answersText(const TestState& state)
{
    std::string text;
    for (std::int32_t answer : state.Answers)
        text += static_cast<char>('0' + answer);
    return text;
}

} // namespace

TEST(TestStateTest, TheTextNamesItsVersionAndEveryValue)
{
    const TestState state = sample();
    // Comparing the whole text fixes the field order, the single spaces and the LF line ends,
    // which parse insists on.
    EXPECT_EQ(state.serialize(), "kordinel-progress 1\n"
                                 "fingerprint 0123456789abcdef\n"
                                 "started 1765700000\n"
                                 "current 38\n"
                                 "max 41\n"
                                 "answers " +
                                     answersText(state) +
                                     "\n"
                                     "end\n");
}

TEST(TestStateTest, WhatIsWrittenIsReadBack)
{
    struct Case {
        const char* name;
        int current;
        int max;
        std::int64_t started;
    };
    // These are limits that must still be accepted: a start of 0 and of INT64_MAX, and 100 as the
    // furthest question while the shown one stays at 99.
    const Case cases[] = {
        {"first answer given", 2, 2, 0},
        {"moved back", 1, 60, 1765700000},
        {"last question", 99, 99, 1765700000},
        {"finished", 99, 100, 1765700000},
        {"finished, moved back", 5, 100, INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState state = sample();
        state.CurQuestion = c.current;
        state.MaxQuestion = c.max;
        state.StartedAt = c.started;
        const auto read = TestState::parse(state.serialize());
        // Stops the test before an empty result would be dereferenced.
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, state);
    }
}

TEST(TestStateTest, EveryBrokenTextIsRefusedWhole)
{
    const std::string good = sample().serialize();
    const std::string answers = answersText(sample());
    // Replaces the first occurrence only, so the CR LF case alters just the first line end. If the
    // text is not found, replace throws, and a mistyped case cannot pass by testing something
    // else.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Numbers must be plain decimal: 0x26 is refused although it equals 38. 4294967337 is 2^32 +
    // 41 and would pass for 41 if it were cut to 32 bits. Question 100 is valid as the furthest
    // one but not as the one shown, and 42 lies beyond the furthest, 41. The length given for
    // "en\0d" keeps the NUL inside the text.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"another program's file", "[General]\nkey=value\n"},
        {"a later version", replaced("progress 1", "progress 2")},
        {"version 0", replaced("progress 1", "progress 0")},
        {"CR LF line ends", replaced("\n", "\r\n")},
        {"no end line", replaced("end\n", "")},
        {"a line after the end", good + "end\n"},
        {"a space before a value", replaced("current 38", "current  38")},
        {"a space after a value", replaced("max 41", "max 41 ")},
        {"fields out of order", replaced("current 38\nmax 41", "max 41\ncurrent 38")},
        {"a field named otherwise", replaced("current", "Current")},
        {"fingerprint in capitals", replaced("abcdef", "ABCDEF")},
        {"fingerprint too short", replaced("0123456789abcdef", "0123456789abcde")},
        {"fingerprint too long", replaced("0123456789abcdef", "0123456789abcdef0")},
        {"negative start", replaced("started 1765700000", "started -1")},
        {"start beyond 64 bits", replaced("started 1765700000", "started 99999999999999999999")},
        {"signed question", replaced("current 38", "current +38")},
        {"leading zero", replaced("current 38", "current 038")},
        {"hexadecimal", replaced("current 38", "current 0x26")},
        {"question 0", replaced("current 38", "current 0")},
        {"question 100 shown", replaced("current 38\nmax 41", "current 100\nmax 100")},
        {"beyond the furthest question", replaced("current 38", "current 42")},
        {"furthest question 101", replaced("max 41", "max 101")},
        {"furthest question beyond 32 bits", replaced("max 41", "max 4294967337")},
        {"98 answers", replaced(answers, answers.substr(1))},
        {"100 answers", replaced(answers, answers + "0")},
        {"an answer 2", replaced(answers, "2" + answers.substr(1))},
        {"an answer blank", replaced(answers, " " + answers.substr(1))},
        {"a NUL byte", replaced("end", std::string("en\0d", 4))},
        {"far too long", good + std::string(5000, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TestState::parse(c.text));
    }
    // A file cut off anywhere, as by a full disk or a torn copy, is refused too.
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        // The longest piece lacks only the final line feed, so even that must be present.
        EXPECT_FALSE(TestState::parse(good.substr(0, length)));
    }
}

TEST(TestStateTest, TheFingerprintFollowsEveryContentFile)
{
    TempDataFolder data;
    data.write("questions.txt", "Q1\r\n").write("blocks.txt", "1 99\r\n").write("keys.txt", "K\r\n1\r\n");
    data.write("help.txt", "Help\r\n");
    const std::string original = TestState::contentFingerprint(data.appDir());
    EXPECT_EQ(original.size(), 16u);
    // A second call on unchanged files must give the same value, or saved progress could not be
    // matched to its questionnaire.
    EXPECT_EQ(TestState::contentFingerprint(data.appDir()), original);

    // The help text is not part of the questionnaire.
    data.write("help.txt", "Other help\r\n");
    EXPECT_EQ(TestState::contentFingerprint(data.appDir()), original);

    struct Case {
        const char* name;
        const char* file;
        const char* bytes; // nullptr: the file is removed
    };
    // The raw bytes count: an extra line end after the last key line changes the fingerprint too.
    // An emptied file and a removed one must also differ from each other.
    const Case cases[] = {
        {"a question changed", "questions.txt", "Q2\r\n"},
        {"a block moved", "blocks.txt", "1 98\r\n"},
        {"a key changed", "keys.txt", "K\r\n2\r\n"},
        {"a line end added", "keys.txt", "K\r\n1\r\n\r\n"},
        {"a file emptied", "blocks.txt", ""},
        {"a file removed", "blocks.txt", nullptr},
    };
    // Holds every fingerprint so far, so a case is compared with the earlier cases as well as with
    // the original.
    std::vector<std::string> seen{original};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the original three files in a folder of its own, so that changes do
        // not add up from case to case.
        TempDataFolder changed;
        changed.write("questions.txt", "Q1\r\n").write("blocks.txt", "1 99\r\n").write("keys.txt", "K\r\n1\r\n");
        if (c.bytes)
            changed.write(c.file, c.bytes);
        else
            changed.remove(c.file);
        const std::string fingerprint = TestState::contentFingerprint(changed.appDir());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), fingerprint), 0) << fingerprint;
        seen.push_back(fingerprint);
    }
}
