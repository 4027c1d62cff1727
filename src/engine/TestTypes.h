#pragma once

#include "OneBased.h"

#include <cstdint>
#include <string>
#include <vector>

// The fixed sizes of the questionnaire and the records its data is kept in. Every text is a
// Windows-1251 byte string.
constexpr int QuestionCount = 99;
constexpr int BlockCount = 4;
constexpr int KeyCount = 22;
constexpr int IndicatorCount = 21;

struct TBlockInfo {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    std::string Text;

    bool operator==(const TBlockInfo&) const = default;
};

// Items holds question numbers 1 to 99 in file order; Count is its length, 0 while unread.
struct TKeyInfo {
    std::string Title;
    std::int32_t Count = 0;
    std::vector<std::int32_t> Items;

    bool operator==(const TKeyInfo&) const = default;
};

struct TResultInfo {
    std::int32_t Percent = 0;
    bool Marked = false;

    bool operator==(const TResultInfo&) const = default;
};

using TQuestions = OneBased<std::string, QuestionCount>;
using TBlocks = OneBased<TBlockInfo, BlockCount>;
using TKeys = OneBased<TKeyInfo, KeyCount>;
// 1 = yes, 0 = no; a question not yet answered holds 0.
using TAnswers = OneBased<std::int32_t, QuestionCount>;
using TResults = OneBased<TResultInfo, IndicatorCount>;

// "Страх", "Вина", "Стыд", "Обида".
const OneBased<std::string, BlockCount>& BlockNames();
