#pragma once

#include <optional>

class QKeyEvent;

// The keys of a tab widget: Ctrl+Tab and Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and
// Ctrl+Page Up to the previous one; with Alt held as well they go through the pages within a page.
struct PageTagStep {
    enum class Row { Pages, SubPages } row;
    int direction; // +1 next, -1 previous
};

std::optional<PageTagStep> pageTagStepOf(const QKeyEvent& event);
