// A console stand-in for the program until its main window exists: reads the content beside the
// executable and prints what it found.
#include "Cp1251.h"
#include "ExecutableDir.h"
#include "PlatformError.h"
#include "TestContent.h"

#include <cstdio>
#include <string>

int main()
{
    TestContent content;
    try {
        content.Load(ExecutableDir());
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "%s\n", Cp1251::toUtf8(error.what()).c_str());
        return 1;
    }

    int questions = 0;
    for (const std::string& question : content.Questions)
        questions += question.empty() ? 0 : 1;
    std::printf("%s\n", content.AppDir.c_str());
    std::printf("questions: %d of %d\n", questions, QuestionCount);
    for (int i = 1; i <= BlockCount; ++i) {
        const TBlockInfo& block = content.Blocks[i];
        std::printf("block %d %s: %d..%d, %zu bytes of introduction\n", i,
                    Cp1251::toUtf8(BlockNames()[i]).c_str(), block.First, block.Last, block.Text.size());
    }
    for (int i = 1; i <= KeyCount; ++i)
        std::printf("key %2d: %2d items  %s\n", i, content.Keys[i].Count,
                    Cp1251::toUtf8(content.Keys[i].Title).c_str());
    return 0;
}
