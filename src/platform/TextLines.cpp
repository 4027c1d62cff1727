#include "TextLines.h"

#include <cstring>

// Line ends are found with memchr, which reads many bytes at a time; the lines are counted first,
// so that their list is made once. The next LF is looked for again only once the lines have
// passed it, so that a text of lone CRs is read once.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    if (text.empty())
        return lines;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t lineFeeds = 0;
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)))); ++at)
        ++lineFeeds;
    lines.reserve(lineFeeds + 1);
    const char* lineFeed = nullptr;
    for (const char* start = begin; start < end;) {
        if (!lineFeed || lineFeed < start) {
            lineFeed = static_cast<const char*>(std::memchr(start, '\n', std::size_t(end - start)));
            if (!lineFeed)
                lineFeed = end;
        }
        const auto* carriageReturn = static_cast<const char*>(std::memchr(start, '\r', std::size_t(lineFeed - start)));
        const char* lineEnd = carriageReturn ? carriageReturn : lineFeed;
        lines.emplace_back(start, std::size_t(lineEnd - start));
        start = lineEnd + (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1);
    }
    return lines;
}
