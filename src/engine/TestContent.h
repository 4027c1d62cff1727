#pragma once

#include "ContentProblem.h"
#include "TestTypes.h"

#include <array>
#include <filesystem>

// The questionnaire's content, read once from the Data folder beside the program. A file that
// is missing is skipped and leaves its fields as they were; a bad number raises the Windows
// toolkit's error, with the file and line it stands on, and stops the loading where it happened.
class TestContent {
public:
    // The content folder below AppDir, and the files' paths relative to AppDir.
    static constexpr const char* DataFolder = "Data";
    static constexpr const char* QuestionsFile = "Data/questions.txt";
    static constexpr const char* BlocksFile = "Data/blocks.txt";
    static constexpr const char* KeysFile = "Data/keys.txt";
    static constexpr const char* HelpFile = "Data/help.txt";
    // The server's first page for a respondent, in the help text's mark-up; read by the server alone.
    static constexpr const char* WelcomeFile = "Data/welcome.txt";

    // Sets AppDir (given with or without its trailing '/') and reads the three files below it.
    void load(const std::filesystem::path& appDir);
    // Reads the questions, blocks and keys files from the given folder; AppDir is untouched.
    void loadData(const std::filesystem::path& dataDir);

    void loadQuestions(const std::filesystem::path& file);
    void loadBlocks(const std::filesystem::path& file);
    void loadKeys(const std::filesystem::path& file);

    std::filesystem::path AppDir;
    TQuestions Questions;
    TBlocks Blocks;
    TKeys Keys;

    // When set, a problem is added here and the loading goes on with the next record, as a
    // content check wants; the line of each block's header is noted too.
    ContentProblems* Problems = nullptr;
    std::array<int, BlockCount + 1> BlockLines{};

private:
    template <typename Error> void fail(Error error, const std::filesystem::path& file, int line);
    // Reads an existing file through `body(TextReader&)`, its errors becoming problems when they are collected.
    template <typename Body> void readGuarded(const std::filesystem::path& file, Body body);
};
