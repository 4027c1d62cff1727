/*
 * Reads the questions, blocks and keys through readGuarded, which opens a file, runs the given
 * body on it and names the file in an error that lacks one. Problems selects the mode. While it is
 * null, the first error leaves loadData, and load makes its path relative before passing it on.
 * When it is set, errors are collected, and fail returns so that the record loop goes on.
 */
#include "TestContent.h"

#include "ContentError.h"
#include "Cp1251.h"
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
        // One space ends one token, so two spaces in a row hand an empty token to strToInt.
        const auto space = line.find(' ');
        const auto token = line.substr(0, space);
        const std::int32_t item = strToInt(token);
        if (!TQuestions::contains(item))
            throw questionNumberError(key, token);
        items.push_back(item);
        if (space == std::string_view::npos)
            return items;
        line.remove_prefix(space + 1);
    }
}

} // namespace

void TestContent::load(const std::filesystem::path& appDir)
{
    // Appending an empty path adds a separator only where it is missing: "/app" and "/app/" both
    // become "/app/".
    AppDir = appDir / "";
    try {
        loadData(AppDir / DataFolder);
    } catch (PlatformError& error) {
        // The window names the file as the content's author knows it, below the program's folder.
        error.File = error.File.lexically_relative(AppDir);
        throw;
    }
}

void TestContent::loadData(const std::filesystem::path& dataDir)
{
    loadQuestions(dataDir / std::filesystem::path(QuestionsFile).filename());
    loadBlocks(dataDir / std::filesystem::path(BlocksFile).filename());
    loadKeys(dataDir / std::filesystem::path(KeysFile).filename());
}

// The error type is a template parameter so that the throw keeps the concrete type instead of
// slicing it to a base.
template <typename Error> void TestContent::fail(Error error, const std::filesystem::path& file, int line)
{
    error.File = file;
    error.Line = line;
    if (!Problems)
        throw error;
    Problems->push_back({ContentProblem::Severity::Error, file, line, error.what()});
}

// Runs the loading of one file; an error that ends it names the file.
template <typename Body> void TestContent::readGuarded(const std::filesystem::path& file, Body body)
{
    try {
        if (auto reader = TextReader::open(file))
            body(*reader);
    } catch (PlatformError& error) {
        // An error that came through fail already has its file and line.
        if (error.File.empty())
            error.File = file;
        if (!Problems)
            throw;
        Problems->push_back({ContentProblem::Severity::Error, error.File, error.Line, error.what()});
    }
}

void TestContent::loadQuestions(const std::filesystem::path& file)
{
    readGuarded(file, [&](TextReader& reader) {
        for (int k = 1; k <= QuestionCount; ++k)
            Questions[k] = reader.readLine();
    });
}

void TestContent::loadBlocks(const std::filesystem::path& file)
{
    readGuarded(file, [&](TextReader& reader) {
        for (int i = 1; i <= BlockCount; ++i) {
            TBlockInfo& block = Blocks[i];
            const auto first = reader.tryReadInteger();
            const int line = BlockLines[i] = reader.lineNumber();
            const auto last = reader.tryReadInteger();
            reader.skipLine();
            block.First = first.value_or(0);
            block.Last = last.value_or(0);
            // When problems are collected, fail returns and the text is still read up to its "#",
            // so the next block starts at its own header.
            if (!first || !last)
                fail(EInOutError(Utf8Message{"Invalid numeric input"}), file, line);
            while (!reader.eof()) {
                const std::string text = reader.readLine();
                if (text == "#")
                    break;
                if (!block.Text.empty())
                    block.Text += ' ';
                block.Text += text;
            }
        }
    });
}

void TestContent::loadKeys(const std::filesystem::path& file)
{
    readGuarded(file, [&](TextReader& reader) {
        for (int i = 1; i <= KeyCount; ++i) {
            Keys[i].Title = reader.readLine();
            // Noted before the items are read, because the catch below runs after the reader has
            // moved on.
            const int line = reader.lineNumber();
            // The key changes only once its whole line has converted, so a key is never left
            // holding items that were not read.
            try {
                auto items = parseItems(i, reader.readLine());
                Keys[i].Count = static_cast<std::int32_t>(items.size());
                Keys[i].Items = std::move(items);
            } catch (const EConvertError& error) {
                // Only a conversion error is confined to its key; another PlatformError goes to
                // readGuarded and ends the file.
                fail(error, file, line);
            }
        }
    });
}
