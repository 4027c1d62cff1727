#include "Cp1251.h"
#include "FuzzCheck.h"
#include "QtFuzzApp.h"
#include "RespondentPages.h"
#include "ScratchFolder.h"
#include "ServerSite.h"

#include <cstdint>
#include <string_view>

// The input is Data/welcome.txt as a practice writes it, read as the server reads it, with the
// shipped content beside it. The first page is whole whatever the file holds: valid UTF-8, one
// form with its button, the help a link away, and no tag of the file's own but its pictures.

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    static const ServerSite shipped = ServerSite::load(KORDINEL_DATA_DIR, ResultsShown::Yes, "");
    folder.write("welcome.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    // The file's pictures are looked for beside it: there are none in the scratch folder.
    const HelpHtml welcome = HelpHtml::fromFile(folder.path() / "welcome.txt", ServerSite::WelcomePictures);
    const ServerSite site = ServerSite::of(shipped.Content, shipped.Help, ResultsShown::Yes, "", welcome);
    const std::string page = RespondentPages(site).welcome("TOKEN");
    FUZZ_CHECK(Cp1251::isValidUtf8(page));
    FUZZ_CHECK(count(page, "<form") == 1 && count(page, "value=\"start\"") == 1);
    FUZZ_CHECK(contains(page, "<a href=\"TOKEN/about\">О программе</a>"));
    FUZZ_CHECK(count(page, "<script") == 1 && !contains(page, "<iframe"));
    FUZZ_CHECK(count(page, "<img") == count(page, "<img src=\"../static/welcome-"));
    for (const Html& part : welcome.BodyParts)
        FUZZ_CHECK(count(part.bytes(), "<p") == count(part.bytes(), "</p>"));
    FUZZ_CHECK(contains(site.StyleSheet, shipped.StyleSheet.substr(0, 40)));
    return 0;
}
