#pragma once

#include "TextLinePool.h"

#include <cstddef>

// A standard container's allocator that takes its memory from the line pool: the texts of a long
// help's lines then come from a few huge pages instead of one trip each through the general
// allocator, and leave it as cheaply.
template <class T>
class LinePoolAllocator {
public:
    using value_type = T;

    LinePoolAllocator() = default;
    template <class U>
    LinePoolAllocator(const LinePoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(TextLinePool::allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { TextLinePool::release(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const LinePoolAllocator<U>&) const noexcept
    {
        return true;
    }
};
