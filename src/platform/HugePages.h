#pragma once

#include "StaticAllocator.h"

#include <cstddef>
#include <string>

// Memory of half a huge page (2 MiB) or more, in whole huge pages of its own: where the system
// gives huge pages to memory that asks for them, a long text then costs one page fault per 2 MiB
// instead of one per 4 KiB. Less memory comes from the general allocator.
class HugePages {
public:
    static constexpr std::size_t Size = std::size_t(2) << 20;

    static void* allocate(std::size_t bytes);
    // Takes the size that was allocated.
    static void release(void* memory, std::size_t bytes) noexcept;

private:
    static bool worthIt(std::size_t bytes) { return bytes >= Size / 2; }
};

// A text that may be megabytes long, such as a help file read whole.
using LargeText = std::basic_string<char, std::char_traits<char>, StaticAllocator<char, HugePages>>;
