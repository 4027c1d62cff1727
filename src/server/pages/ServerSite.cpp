/*
 * Gathers what the pages need into one ServerSite: load() reads the content and texts from the
 * data directory, and of() builds the site from parts already in memory.
 */
#include "ServerSite.h"

#include "SiteIcon.h"
#include "StaticFiles.h"
#include "ToolReport.h"

ServerSite ServerSite::load(const std::filesystem::path& dataDir, ResultsShown results, const std::string& baseUrl)
{
    TestContent content = loadReportContent(dataDir);
    // Only the constant's file name is used, so the file is looked for directly in dataDir.
    HelpHtml help = HelpHtml::fromFile(dataDir / std::filesystem::path(TestContent::HelpFile).filename());
    HelpHtml welcome =
        HelpHtml::fromFile(dataDir / std::filesystem::path(TestContent::WelcomeFile).filename(), WelcomePictures);
    return of(std::move(content), std::move(help), results, baseUrl, std::move(welcome));
}

ServerSite ServerSite::of(TestContent content, HelpHtml help, ResultsShown results, const std::string& baseUrl,
                          HelpHtml welcome)
{
    ServerSite site;
    site.Content = std::move(content);
    site.Help = std::move(help);
    site.Welcome = std::move(welcome);
    // The base sheet comes first, so later rules of equal specificity override it.
    site.StyleSheet = std::string(baseStyleSheet()) + site.Help.Css + site.Welcome.Css;
    site.Icon = siteIcon();
    site.Results = results;
    site.BaseUrl = baseUrl;
    // All slashes at the end are removed, and an empty address stays empty.
    while (!site.BaseUrl.empty() && site.BaseUrl.back() == '/')
        site.BaseUrl.pop_back();
    return site;
}
