/*
 * Turns a test in progress into a seven-line text and back, and digests the content files so that
 * a kept test can be matched to its questionnaire. parse finds the lines by position, so serialize
 * must write the same names in the same order. It checks size and line count, then names, then
 * values and ranges, and gives nothing at the first mismatch. contentFingerprint feeds Digest,
 * whose 16 lowercase hex digits are the form isFingerprint accepts.
 */
#include "TestState.h"

#include "TestContent.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::string_view Magic = "kordinel-progress";
constexpr std::size_t FingerprintLength = 16;
// A kept test takes about 200 bytes; anything much longer is not one.
constexpr std::size_t MaxTextLength = 1024;

// Splits the text into its lines; every line, the last one included, ends with '\n'.
std::optional<std::vector<std::string_view>> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // "a\nb\n" gives two lines, while "a\nb" is refused as a text cut short.
        if (end == std::string_view::npos)
            return std::nullopt;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// "name value" with exactly that name; the value as it stands.
std::optional<std::string_view> field(std::string_view line, std::string_view name)
{
    // The size test also keeps line[name.size()] within the line. "started " passes with an empty
    // value, which number then refuses.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ' ')
        return std::nullopt;
    return line.substr(name.size() + 1);
}

// Plain decimal digits only: no sign, no spaces, no leading zeros, and within the type.
template <typename Int> std::optional<Int> number(std::string_view text)
{
    // "0" is accepted but "007" is not, so a value has just one spelling.
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for the type end here, such as 2147483648 for a 32-bit value.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isFingerprint(std::string_view text)
{
    if (text.size() != FingerprintLength)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// 64-bit FNV-1a.
class Digest {
public:
    void add(std::string_view bytes)
    {
        // The bytes are taken as unsigned because a signed char above 127 would be sign-extended
        // and change the digest.
        for (unsigned char c : bytes) {
            m_value ^= c;
            m_value *= 0x100000001b3ULL;
        }
    }
    // The ';' closes the number: without it, 12 followed by "3" would digest the same as 1
    // followed by "23".
    void add(std::uint64_t number) { add(std::to_string(number) + ';'); }
    std::string hex() const
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text(FingerprintLength, '0');
        for (std::size_t i = 0; i < FingerprintLength; ++i)
            text[i] = digits[(m_value >> (60 - 4 * i)) & 0xF];
        return text;
    }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

} // namespace

std::string TestState::serialize() const
{
    std::string answers;
    // A value other than 1 is written as '0', so the text holds only characters that parse
    // accepts.
    for (std::int32_t answer : Answers)
        answers += answer == 1 ? '1' : '0';
    return std::string(Magic) + ' ' + std::to_string(Version) + '\n' + "fingerprint " + Fingerprint + '\n' +
           "started " + std::to_string(StartedAt) + '\n' + "current " + std::to_string(CurQuestion) + '\n' + "max " +
           std::to_string(MaxQuestion) + '\n' + "answers " + answers + '\n' + "end\n";
}

std::optional<TestState> TestState::parse(std::string_view text)
{
    if (text.size() > MaxTextLength)
        return std::nullopt;
    const auto lines = splitLines(text);
    if (!lines || lines->size() != 7)
        return std::nullopt;
    const auto& line = *lines;
    const auto version = field(line[0], Magic);
    const auto fingerprint = field(line[1], "fingerprint");
    const auto started = field(line[2], "started");
    const auto current = field(line[3], "current");
    const auto max = field(line[4], "max");
    const auto answers = field(line[5], "answers");
    if (!version || !fingerprint || !started || !current || !max || !answers || line[6] != "end")
        return std::nullopt;
    // An unreadable version gives an empty optional, which also differs from Version and is
    // refused.
    if (number<int>(*version) != Version || !isFingerprint(*fingerprint))
        return std::nullopt;

    TestState state;
    state.Fingerprint = std::string(*fingerprint);
    const auto startedAt = number<std::int64_t>(*started);
    const auto cur = number<std::int32_t>(*current);
    const auto maxQuestion = number<std::int32_t>(*max);
    if (!startedAt || !cur || !maxQuestion)
        return std::nullopt;
    state.StartedAt = *startedAt;
    state.CurQuestion = *cur;
    state.MaxQuestion = *maxQuestion;
    // Only MaxQuestion may be 100, the mark of a finished test; the current question then still
    // lies within 1 to 99.
    if (state.CurQuestion < 1 || state.CurQuestion > QuestionCount || state.MaxQuestion < state.CurQuestion ||
        state.MaxQuestion > QuestionCount + 1)
        return std::nullopt;

    if (answers->size() != static_cast<std::size_t>(QuestionCount))
        return std::nullopt;
    for (int k = 1; k <= QuestionCount; ++k) {
        // Answers counts from 1 and the text from 0, so question 1 is the character at index 0.
        const char c = (*answers)[k - 1];
        if (c != '0' && c != '1')
            return std::nullopt;
        state.Answers[k] = c - '0';
    }
    return state;
}

std::string TestState::contentFingerprint(const std::filesystem::path& appDir)
{
    Digest digest;
    for (const char* name : {TestContent::QuestionsFile, TestContent::BlocksFile, TestContent::KeysFile}) {
        digest.add(std::string_view(name));
        // Binary mode keeps line ends as they are, so a change in them alone also alters the
        // digest.
        std::ifstream file(appDir / name, std::ios::binary);
        if (!file) {
            // A missing file must differ from an empty one, which adds "0;" instead.
            digest.add(std::string_view("missing;"));
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        // The size marks where a file's bytes end, so text moved from one file to the next does
        // not digest alike.
        digest.add(bytes.size());
        digest.add(bytes);
    }
    return digest.hex();
}
