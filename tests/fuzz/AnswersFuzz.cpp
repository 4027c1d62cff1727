#include "AnswerText.h"
#include "Cp1251.h"
#include "FuzzCheck.h"
#include "ReportToolError.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What the answers mean, written a second time: exactly 99 characters, each 1, 0, y or n.
std::optional<TAnswers> expected(std::string_view utf8)
{
    const std::u32string text = Cp1251::decodeUtf8(utf8);
    if (text.size() != std::size_t(QuestionCount))
        return std::nullopt;
    TAnswers answers;
    for (int k = 1; k <= QuestionCount; ++k) {
        const char32_t c = text[std::size_t(k - 1)];
        if (c != U'1' && c != U'0' && c != U'y' && c != U'Y' && c != U'n' && c != U'N')
            return std::nullopt;
        answers[k] = c == U'1' || c == U'y' || c == U'Y';
    }
    return answers;
}

void checkParse(std::string_view text)
{
    const auto answers = expected(text);
    try {
        FUZZ_CHECK(parseAnswers(text) == answers);
    } catch (const AnswerError& error) {
        FUZZ_CHECK(!answers);
        const std::string_view message = error.what();
        FUZZ_CHECK(!message.empty());
        std::string again;
        for (char32_t c : Cp1251::decodeUtf8(message))
            Cp1251::appendUtf8(again, c);
        FUZZ_CHECK(again == message); // the message is UTF-8 for the terminal
    }
}

} // namespace

// The input is an answers file, as --answers-file reads it, and also the answers as typed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkParse(bytes);
    std::string text;
    try {
        text = answerFileText(folder.write("answers.txt", bytes));
    } catch (const ToolError&) {
        FUZZ_CHECK(false); // a readable file always reads
    }
    FUZZ_CHECK(bytes.find(text) != std::string_view::npos);
    FUZZ_CHECK(text.empty() || (!isSpace(text.front()) && !isSpace(text.back())));
    checkParse(text);
    return 0;
}
