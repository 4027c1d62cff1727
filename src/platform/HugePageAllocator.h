#pragma once

#include "HugePages.h"

#include <cstddef>
#include <string>

// A standard container's allocator that takes a long buffer in huge pages (see HugePages).
template <class T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(HugePages::allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { HugePages::release(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A text that may be megabytes long, such as a help file read whole.
using LargeText = std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>>;
