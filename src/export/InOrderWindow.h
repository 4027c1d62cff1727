#pragma once

#include <cstddef>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// Runs work(0) … work(count - 1) on `jobs` threads, this one among them, as many as the system
// gives; rethrows the first exception of any.
void runOnJobs(int jobs, std::size_t count, const std::function<void(std::size_t)>& work);

// The steps of a stream of items worked on by several threads: every item is taken in the order
// of the stream, worked on by any thread, and finished in the order of the stream again. Finish
// gets a window of items at once and returns false to stop before the next.
template <typename Item> struct InOrderSteps {
    std::function<std::optional<Item>()> Take;
    std::function<void(Item&)> Work;
    std::function<bool(std::vector<Item>&)> Finish;
};

// Items are taken a window at a time, so that memory stays the same however many come and each
// of `jobs` threads has enough to do.
constexpr std::size_t ItemsPerJob = 32;

template <typename Item> void runInOrderWindows(int jobs, const InOrderSteps<Item>& steps)
{
    const std::size_t size = ItemsPerJob * std::size_t(std::max(jobs, 1));
    std::vector<Item> window;
    for (;;) {
        window.clear();
        while (window.size() < size) {
            std::optional<Item> item = steps.Take();
            if (!item)
                break;
            window.push_back(std::move(*item));
        }
        if (window.empty())
            return;
        runOnJobs(jobs, window.size(), [&](std::size_t i) { steps.Work(window[i]); });
        if (!steps.Finish(window))
            return;
    }
}
