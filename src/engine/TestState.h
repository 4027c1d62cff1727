#pragma once

#include "TestTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A test in progress as it is kept between runs: the answers, the position, when the test began
// and which questionnaire it belongs to. Kept as a few lines of text that name their version;
// anything that is not exactly such a text, with every value in its range, is refused whole.
struct TestState {
    static constexpr int Version = 1;

    TAnswers Answers{};
    std::int32_t CurQuestion = 1;
    std::int32_t MaxQuestion = 1;
    // Seconds since 1970-01-01 UTC.
    std::int64_t StartedAt = 0;
    // ContentFingerprint of the content the answers were given to.
    std::string Fingerprint;

    bool finished() const { return MaxQuestion > QuestionCount; }
    // The questions answered so far, as the questionnaire counts them.
    int answeredCount() const { return MaxQuestion - 1; }

    std::string serialize() const;
    static std::optional<TestState> parse(std::string_view text);

    // A digest of questions.txt, blocks.txt and keys.txt below the program folder: any change of
    // their bytes, or a file that appears or goes, gives another value.
    static std::string contentFingerprint(const std::filesystem::path& appDir);

    bool operator==(const TestState&) const = default;
};
