#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Something in a content file that its author should know of. An error changes what the program
// does (it stops loading, or shows blanks); a warning is what the program accepts silently.
struct ContentProblem {
    enum class Severity { Error, Warning };
    Severity Level = Severity::Error;
    std::filesystem::path File;
    int Line = 0; // 0: the file as a whole
    std::string Message; // UTF-8
};

using ContentProblems = std::vector<ContentProblem>;
