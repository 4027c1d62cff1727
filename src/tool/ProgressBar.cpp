/*
 * Draws a progress line in place with a carriage return and the erase-to-end-of-line sequence.
 * update() redraws it when the share done has changed, and message() takes it away, prints and
 * draws it again.
 */
#include "ProgressBar.h"

#include "EscapeControls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int widestBar = 40;
constexpr int narrowestBar = 5;

bool redrawable(std::FILE* stream)
{
    // An unset TERM does not rule a terminal out; only "dumb" does.
    const char* term = std::getenv("TERM");
    return ::isatty(::fileno(stream)) != 0 && !(term && std::strcmp(term, "dumb") == 0);
}

// Unknown widths (a terminal that tells none) count as the classic 80 columns.
int columnsOf(std::FILE* stream)
{
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// Batches of millions of rows are counted in 64 bits.
int permille(int done, int total) { return int(std::int64_t(done) * 1000 / total); }

} // namespace

ProgressBar::ProgressBar(std::FILE* stream, int total)
    : m_stream(stream)
    , m_shown(redrawable(stream))
    , m_total(total > 0 ? total : 1)
{
}

ProgressBar::~ProgressBar() { clear(); }

std::string ProgressBar::line(int done, int total, int columns)
{
    char percent[16], count[48];
    std::snprintf(percent, sizeof percent, "%3d%%", int(std::int64_t(done) * 100 / total));
    std::snprintf(count, sizeof count, "%s %d/%d", percent, done, total);
    const int room = columns - 1; // the last column would wrap on some terminals
    // The 3 are the brackets and the space. For 50 of 200 the count " 25% 50/200" has 11
    // characters: 80 columns give a bar of 40 with 10 filled, 20 columns a bar of 5, and 19
    // columns the count alone.
    const int width = std::min(widestBar, room - int(std::strlen(count)) - 3);
    if (width >= narrowestBar) {
        const int filled = int(std::int64_t(done) * width / total);
        return "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(width - filled), '.') + "] " +
               count;
    }
    for (const char* shorter : {count, percent})
        if (int(std::strlen(shorter)) <= room)
            return shorter;
    return {};
}

void ProgressBar::update(int done)
{
    m_done = done;
    // A batch of a million rows is thus drawn about a thousand times. The initial -1 makes the
    // first update draw, even at 0.
    if (m_shown && permille(done, m_total) != m_drawnPermille)
        draw();
}

void ProgressBar::message(const std::string& line)
{
    clear();
    // A message may quote the batch file, whose control characters must not reach the terminal.
    std::fprintf(m_stream, "%s\n", escapeTerminalControls(line).c_str());
    // Before the first update there is no bar to bring back.
    if (m_shown && m_drawnPermille >= 0)
        draw();
}

void ProgressBar::draw()
{
    m_drawnPermille = permille(m_done, m_total);
    // The erase comes after the text, to remove what is left of a longer line.
    std::fprintf(m_stream, "\r%s\033[K", line(m_done, m_total, columnsOf(m_stream)).c_str());
    std::fflush(m_stream);
}

void ProgressBar::clear()
{
    if (m_shown && m_drawnPermille >= 0) {
        std::fputs("\r\033[K", m_stream);
        std::fflush(m_stream);
    }
}
