#pragma once

#include <cstdio>
#include <string>

// A one-line progress bar on a terminal, redrawn in place and as wide as the terminal allows;
// silent when the stream is not a terminal that can redraw a line. Messages printed through it
// appear above the bar.
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, int total);
    ~ProgressBar();

    void update(int done);
    // A line of its own above the bar, its control characters escaped.
    void message(const std::string& line);

    // The bar's line for a terminal of the given width, never reaching its last column.
    static std::string line(int done, int total, int columns);

private:
    void draw();
    void clear();

    std::FILE* m_stream;
    bool m_shown;
    int m_total;
    int m_done = 0;
    int m_drawnPermille = -1;
};
