#pragma once

#include <QRect>
#include <vector>

// The order in which a reader meets boxes laid out on a page: top to bottom, and left to right
// within a row. A box whose top lies above the middle of the first box of a row belongs to that
// row, so a label set a few pixels lower than the buttons beside it is read between them.
// Returns the indices of the boxes in that order.
std::vector<int> readingOrder(const std::vector<QRect>& boxes);
