/*
 * Serves long buffers from aligned huge pages and short ones from operator new. release repeats
 * the size test to choose the matching deallocator.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

void* HugePages::allocate(std::size_t bytes)
{
    if (!worthIt(bytes))
        return ::operator new(bytes);
    // aligned_alloc wants a multiple of the alignment: 3 MiB becomes 4 MiB.
    const std::size_t whole = (bytes + Size - 1) / Size * Size;
    void* memory = std::aligned_alloc(Size, whole);
    if (!memory)
        throw std::bad_alloc();
    ::madvise(memory, whole, MADV_HUGEPAGE); // only advice: without huge pages, normal ones
    return memory;
}

void HugePages::release(void* memory, std::size_t bytes) noexcept
{
    if (worthIt(bytes))
        std::free(memory);
    else
        ::operator delete(memory);
}
