#pragma once

#include "HttpAnswer.h"

#include <functional>

// Makes an answer's write durable without holding the transport's thread.
class HttpCommitter {
public:
    virtual ~HttpCommitter() = default;

    // Starts committing `write` and calls `done` once it is finished, committed or not, on any
    // thread, possibly before returning. Never throws; calls every `done` before it is destroyed.
    virtual void commit(HttpWrite& write, std::function<void()> done) = 0;
};
