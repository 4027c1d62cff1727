#pragma once

#include <cstddef>

// A standard container's allocator that takes its memory from `Memory`, a class with static
// allocate(bytes) and release(memory, bytes).
template <class T, class Memory>
class StaticAllocator {
public:
    using value_type = T;

    StaticAllocator() = default;
    template <class U>
    StaticAllocator(const StaticAllocator<U, Memory>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(Memory::allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { Memory::release(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const StaticAllocator<U, Memory>&) const noexcept
    {
        return true;
    }
};
