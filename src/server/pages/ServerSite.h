#pragma once

#include "HelpHtml.h"
#include "TestContent.h"

#include <filesystem>
#include <string>

enum class ResultsShown { Yes, No };

// What every request of one server shares and nothing changes: the content, the help page, the
// welcome page, the style sheet and the options.
struct ServerSite {
    static constexpr const char* WelcomePictures = "welcome"; // static/welcome-N.png

    TestContent Content;
    HelpHtml Help;
    HelpHtml Welcome; // empty when the content has none: the first page is then its button alone
    std::string StyleSheet;
    std::string Icon; // /favicon.ico
    ResultsShown Results = ResultsShown::Yes;
    std::string BaseUrl; // without a trailing '/'; empty: redirects name the path alone

    // Reads the content folder; throws ExportError (bad content) or EFOpenError (an unreadable help
    // or welcome text).
    static ServerSite load(const std::filesystem::path& dataDir, ResultsShown results, const std::string& baseUrl);
    // The same from content already read.
    static ServerSite of(TestContent content, HelpHtml help, ResultsShown results, const std::string& baseUrl,
                         HelpHtml welcome = {});
};
