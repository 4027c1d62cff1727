#pragma once

#include "GraphSurface.h"
#include "PictureGeometry.h"
#include "Sitting.h"

#include <QImage>
#include <QRect>
#include <span>
#include <vector>

// Where the tracker puts its 21 small plots and a person's sittings in them. Each indicator has a
// plot of its own (three columns, seven rows, indicator 1 at the top left, numbered across), all
// on one time axis: a sitting stands at its day's true distance from the first, since a retest
// after a week and one after a year are not the same step; sittings of one day share a column,
// and a person with a single day of sittings stands in the middle.
class TrackerGeometry : public PictureGeometry {
public:
    // Points into the sittings, which must outlive it.
    TrackerGeometry(QSize size, std::span<const Sitting> sittings);

    static constexpr int Columns = 3;
    static constexpr int Rows = 7;

    // The plot area of an indicator, frame included: columns left() to right(), rows top() to bottom().
    QRect plot(int indicator) const;
    int dayToX(int indicator, std::chrono::year_month_day day) const;
    int valueToY(int indicator, int value) const;

    // The sittings in the order the line joins them: by day, those of one day as given.
    const std::vector<const Sitting*>& ordered() const { return m_ordered; }

private:
    int m_plotWidth, m_plotHeight, m_rowHeight;
    long long m_first = 0, m_span = 0; // the first day and the days to the last
    std::vector<const Sitting*> m_ordered;
};

// The tracker's size on the person's page and in the person's PDF.
inline constexpr QSize TrackerSize(660, 560);

// The 21 indicators over the sittings' days, in the result graph's style.
void paintTracker(GraphSurface& surface, const TrackerGeometry& g);

// The tracker drawn afresh into a picture of the given size (at a whole-number scale, see Canvas).
QImage drawTracker(QSize size, std::span<const Sitting> sittings, int scale = 1);
