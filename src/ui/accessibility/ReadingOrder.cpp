/*
 * Sorts indices, not boxes: once by top and left edge, then each row again by left edge.
 */
#include "ReadingOrder.h"

#include <algorithm>
#include <numeric>

std::vector<int> readingOrder(const std::vector<QRect>& boxes)
{
    std::vector<int> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(boxes[a].top(), boxes[a].left()) < std::pair(boxes[b].top(), boxes[b].left());
    });
    for (auto row = order.begin(); row != order.end();) {
        const QRect& first = boxes[*row];
        // A first box with top 100 and height 24 gives 112: a label at 106 joins its row, a box at
        // 113 starts the next.
        const int middle = first.top() + first.height() / 2;
        const auto end = std::find_if(row, order.end(), [&](int i) { return boxes[i].top() > middle; });
        std::stable_sort(row, end, [&](int a, int b) { return boxes[a].left() < boxes[b].left(); });
        row = end;
    }
    return order;
}
