#pragma once

#include "ContentProblem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Reads the content folder as the program does, but goes on past every problem and also tells
// what the program accepts silently: the list a content author works through.
class ContentCheck {
public:
    // Why a picture of the help text cannot be shown (UTF-8), or nothing when it can.
    using PictureProblem = std::function<std::optional<std::string>(const std::filesystem::path& picture)>;

    static ContentProblems run(const std::filesystem::path& dataDir, const PictureProblem& pictureProblem);
};
