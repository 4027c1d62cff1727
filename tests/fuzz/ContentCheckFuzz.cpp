#include "ContentCheck.h"
#include "Cp1251.h"
#include "FuzzCheck.h"
#include "PlatformError.h"
#include "ScratchFolder.h"
#include "TestContent.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// The input is the five content files (the server's welcome last) one after the other, each ended by a line "%%"; a
// file the input does not reach is missing. The check lists problems and never fails, and it finds an error exactly
// when the program's own loading stops on one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"questions.txt", "blocks.txt", "keys.txt", "help.txt", "welcome.txt"}) {
        std::filesystem::remove(folder.path() / name);
        if (input.empty())
            continue;
        const std::size_t end = std::min(input.find("\n%%\n"), input.size());
        folder.write(name, input.substr(0, end));
        input.remove_prefix(std::min(end + 4, input.size()));
    }
    const ContentProblems problems =
        ContentCheck::run(folder.path(), [](const std::filesystem::path&) { return std::string("нет"); });
    bool errors = false;
    for (const ContentProblem& problem : problems) {
        FUZZ_CHECK(problem.Line >= 0);
        FUZZ_CHECK(problem.File.parent_path() == folder.path());
        FUZZ_CHECK(Cp1251::isValidUtf8(problem.Message));
        const bool programFile = problem.File.filename() != "help.txt" && problem.File.filename() != "welcome.txt";
        const bool missing = problem.Message.starts_with("файла нет");
        errors = errors || (problem.Level == ContentProblem::Severity::Error && programFile && !missing);
    }
    TestContent content;
    bool loadFailed = false;
    try {
        content.loadData(folder.path());
    } catch (const PlatformError&) {
        loadFailed = true;
    }
    FUZZ_CHECK(loadFailed == errors);
    return 0;
}
