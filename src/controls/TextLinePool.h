#pragma once

#include <cstddef>

// Memory for the viewer's lines and their texts. A long text makes lines by the ten thousand at
// start-up and lets them all go at the end; cut from blocks in order, each piece costs a few
// instructions instead of a trip through the general allocator, the heap keeps no header per
// piece, and a long text's pieces lie in huge pages. A piece let go goes to the next piece of its
// size. Safe to use from several threads.
class TextLinePool {
public:
    // Larger pieces come from the general allocator.
    static constexpr std::size_t MaxPiece = 512;

    static void* allocate(std::size_t size);
    // Takes the size that was allocated.
    static void release(void* piece, std::size_t size) noexcept;
};
