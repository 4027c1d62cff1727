#pragma once

#include "TestTypes.h"

#include <cstdint>
#include <string>

// One invited respondent as stored: the name, the answers and the place in the test, as the
// window's test progress holds them, and when the test was finished.
struct Respondent {
    std::int64_t Id = 0;
    std::string TokenHash; // SHA-256 of the link's token, 32 bytes
    std::string Name; // UTF-8
    std::int64_t CreatedAt = 0; // seconds since 1970-01-01 UTC
    bool Started = false; // past the "О программе" page
    TAnswers Answers{};
    std::int32_t CurQuestion = 1;
    std::int32_t MaxQuestion = 1;
    std::int32_t CurBlock = 2;
    bool IntroShown = false; // the current block's introduction covers the question
    std::int64_t FinishedAt = 0; // 0 until finished
    std::string FinishedDate; // the server's local day of finishing, yyyy-mm-dd
    std::int64_t Revision = 0; // grows with every write, so that racing writes cannot both land

    bool finished() const { return MaxQuestion > QuestionCount; }

    bool operator==(const Respondent&) const = default;
};
