#include "TextLinePool.h"

#include "HugePages.h"
#include "TTextLine.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Pieces are handed out in whole grains, which keeps each aligned for a line.
constexpr std::size_t Grain = 16;
constexpr std::size_t Sizes = TextLinePool::MaxPiece / Grain;
static_assert(alignof(TTextLine) <= Grain);

// A short help takes pieces of a first block of 64 KiB; a longer one then of blocks of one huge page
// (2 MiB) each, which the system maps with a single fault instead of 512 when it allows huge pages
// where asked. Pieces are cut in order, so only the pages reached are touched.
constexpr std::size_t FirstBlock = std::size_t(64) << 10;

struct FreeBlock {
    std::size_t bytes;
    void operator()(unsigned char* block) const { HugePages::release(block, bytes); }
};
using Block = std::unique_ptr<unsigned char[], FreeBlock>;

struct FreePiece {
    FreePiece* next;
};

// A lock held for a few instructions, by one thread in practice: taking it is one atomic exchange
// and giving it back a plain store, cheaper than a mutex; a thread that finds it taken yields.
class Lock {
public:
    void lock()
    {
        while (m_taken.test_and_set(std::memory_order_acquire))
            while (m_taken.test(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() { m_taken.clear(std::memory_order_release); }

private:
    std::atomic_flag m_taken;
};

struct Pool {
    Lock lock;
    std::vector<Block> blocks;
    unsigned char* next = nullptr; // where the next new piece is cut
    std::size_t left = 0; // bytes after it in the last block
    std::array<FreePiece*, Sizes> free{}; // pieces let go, by size

    void addBlock()
    {
        const std::size_t bytes = blocks.empty() ? FirstBlock : HugePages::Size;
        blocks.emplace_back(static_cast<unsigned char*>(HugePages::allocate(bytes)), FreeBlock{bytes});
        next = blocks.back().get();
        left = bytes;
        ASAN_POISON_MEMORY_REGION(next, left);
    }
};

Pool& pool()
{
    static Pool* const instance = new Pool; // used until the very end, by lines freed at exit
    return *instance;
}

std::size_t sizeIndex(std::size_t size) { return (size - 1) / Grain; }

} // namespace

void* TextLinePool::allocate(std::size_t size)
{
    if (size == 0 || size > MaxPiece)
        return ::operator new(size);
    const std::size_t index = sizeIndex(size);
    Pool& p = pool();
    const std::lock_guard hold(p.lock);
    void* piece = p.free[index];
    if (piece) {
        p.free[index] = p.free[index]->next;
    } else {
        const std::size_t bytes = (index + 1) * Grain;
        if (p.left < bytes)
            p.addBlock();
        piece = p.next;
        p.next += bytes;
        p.left -= bytes;
    }
    ASAN_UNPOISON_MEMORY_REGION(piece, size);
    return piece;
}

void TextLinePool::release(void* piece, std::size_t size) noexcept
{
    if (size == 0 || size > MaxPiece) {
        ::operator delete(piece);
        return;
    }
    if (!piece)
        return;
    const std::size_t index = sizeIndex(size);
    Pool& p = pool();
    const std::lock_guard hold(p.lock);
    auto* freed = static_cast<FreePiece*>(piece);
    freed->next = p.free[index];
    p.free[index] = freed;
    // Under the address sanitizer a piece let go stays unreadable, but for the link to the next.
    ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(piece) + sizeof(FreePiece), (index + 1) * Grain - sizeof(FreePiece));
}
