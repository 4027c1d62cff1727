#pragma once

#include "TestTypes.h"

#include <filesystem>

// The questionnaire's content, read once from the Data folder beside the program. A file that
// cannot be opened is skipped and leaves its fields as they were; a bad number raises the
// platform's error and stops the loading where it happened.
class TestContent {
public:
    // Paths relative to AppDir.
    static constexpr const char* QuestionsFile = "Data/questions.txt";
    static constexpr const char* BlocksFile = "Data/blocks.txt";
    static constexpr const char* KeysFile = "Data/keys.txt";
    static constexpr const char* HelpFile = "Data/help.txt";

    // Sets AppDir (given with or without its trailing '/') and reads the three files below it.
    void Load(const std::filesystem::path& appDir);
    // Reads questions.txt, blocks.txt and keys.txt from the given folder; AppDir is untouched.
    void LoadData(const std::filesystem::path& dataDir);

    void LoadQuestions(const std::filesystem::path& file);
    void LoadBlocks(const std::filesystem::path& file);
    void LoadKeys(const std::filesystem::path& file);

    std::filesystem::path AppDir;
    TQuestions Questions;
    TBlocks Blocks;
    TKeys Keys;
};
