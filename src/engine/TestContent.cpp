#include "TestContent.h"

#include "ContentError.h"
#include "PlatformError.h"
#include "StrToInt.h"
#include "TextReader.h"

#include <string_view>

namespace {

// Scoring looks answers up by the items, so a number outside the questionnaire is refused
// while the keys are read.
std::vector<std::int32_t> parseItems(int key, std::string_view line)
{
    std::vector<std::int32_t> items;
    for (;;) {
        const auto space = line.find(' ');
        const auto token = line.substr(0, space);
        const std::int32_t item = StrToInt(token);
        if (!TQuestions::contains(item))
            throw QuestionNumberError(key, token);
        items.push_back(item);
        if (space == std::string_view::npos)
            return items;
        line.remove_prefix(space + 1);
    }
}

} // namespace

void TestContent::Load(const std::filesystem::path& appDir)
{
    AppDir = appDir / "";
    LoadData(AppDir / "Data");
}

void TestContent::LoadData(const std::filesystem::path& dataDir)
{
    LoadQuestions(dataDir / "questions.txt");
    LoadBlocks(dataDir / "blocks.txt");
    LoadKeys(dataDir / "keys.txt");
}

void TestContent::LoadQuestions(const std::filesystem::path& file)
{
    auto reader = TextReader::open(file);
    if (!reader)
        return;
    for (int k = 1; k <= QuestionCount; ++k)
        Questions[k] = reader->readLine();
}

void TestContent::LoadBlocks(const std::filesystem::path& file)
{
    auto reader = TextReader::open(file);
    if (!reader)
        return;
    for (int i = 1; i <= BlockCount; ++i) {
        TBlockInfo& block = Blocks[i];
        const auto first = reader->tryReadInteger();
        const auto last = reader->tryReadInteger();
        reader->skipLine();
        block.First = first.value_or(0);
        block.Last = last.value_or(0);
        if (!first || !last)
            throw EInOutError("Invalid numeric input");
        while (!reader->eof()) {
            const std::string line = reader->readLine();
            if (line == "#")
                break;
            if (!block.Text.empty())
                block.Text += ' ';
            block.Text += line;
        }
    }
}

void TestContent::LoadKeys(const std::filesystem::path& file)
{
    auto reader = TextReader::open(file);
    if (!reader)
        return;
    for (int i = 1; i <= KeyCount; ++i) {
        Keys[i].Title = reader->readLine();
        // The key changes only once its whole line has converted, so a key is never left
        // holding items that were not read.
        auto items = parseItems(i, reader->readLine());
        Keys[i].Count = static_cast<std::int32_t>(items.size());
        Keys[i].Items = std::move(items);
    }
}
