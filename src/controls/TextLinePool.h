#pragma once

#include <cstddef>

// Memory for the viewer's lines. A long text makes lines by the ten thousand at start-up and lets
// them all go at the end; from blocks of many lines at once, each costs a few instructions
// instead of a trip through the general allocator, and the heap keeps no header per line.
// Blocks stay for the next text; a freed line's memory goes to the next line made. Safe to use
// from several threads.
class TextLinePool {
public:
    // Memory of the given size: a line's from the pool, any other from the general allocator.
    static void* allocate(std::size_t size);
    static void release(void* line, std::size_t size) noexcept;
};
