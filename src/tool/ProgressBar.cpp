#include "ProgressBar.h"

#include <unistd.h>

namespace {

constexpr int barWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::FILE* stream, int total)
    : m_stream(stream)
    , m_shown(::isatty(::fileno(stream)) != 0)
    , m_total(total > 0 ? total : 1)
{
}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(int done)
{
    m_done = done;
    if (m_shown && done * 1000 / m_total != m_drawnPermille)
        draw();
}

void ProgressBar::message(const std::string& line)
{
    clear();
    std::fprintf(m_stream, "%s\n", line.c_str());
    if (m_shown && m_drawnPermille >= 0)
        draw();
}

void ProgressBar::draw()
{
    m_drawnPermille = m_done * 1000 / m_total;
    const int filled = m_done * barWidth / m_total;
    std::string bar = "\r[";
    for (int i = 0; i < barWidth; ++i)
        bar += i < filled ? "#" : ".";
    std::fprintf(m_stream, "%s] %3d%% %d/%d", bar.c_str(), m_done * 100 / m_total, m_done, m_total);
    std::fflush(m_stream);
}

void ProgressBar::clear()
{
    if (m_shown && m_drawnPermille >= 0) {
        std::fputs("\r\033[K", m_stream);
        std::fflush(m_stream);
    }
}
