#include "TextLinePool.h"

#include "TTextLine.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

union Slot {
    Slot* next;
    alignas(TTextLine) unsigned char line[sizeof(TTextLine)];
};

// Blocks grow with the text: a short help takes a block of 1,024 lines, a longer one then blocks of
// 4,096, and a long one blocks of one huge page (2 MiB) each, which the system maps with a single
// fault instead of 512 when it allows huge pages where asked.
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t FirstBlockLines = 1024;
constexpr std::size_t SecondBlockLines = 4096;
constexpr std::size_t HugeBlockLines = HugePage / sizeof(Slot);

struct FreeBlock {
    void operator()(Slot* block) const { std::free(block); }
};
using Block = std::unique_ptr<Slot[], FreeBlock>;

std::size_t linesInBlock(std::size_t index)
{
    return index == 0 ? FirstBlockLines : index == 1 ? SecondBlockLines : HugeBlockLines;
}

Block newBlock(std::size_t index)
{
    const bool huge = linesInBlock(index) == HugeBlockLines;
    const std::size_t bytes = huge ? HugePage : linesInBlock(index) * sizeof(Slot);
    void* memory = huge ? std::aligned_alloc(HugePage, HugePage) : std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    if (huge)
        ::madvise(memory, HugePage, MADV_HUGEPAGE); // only advice: without huge pages, normal ones
    ASAN_POISON_MEMORY_REGION(memory, bytes);
    return Block(static_cast<Slot*>(memory));
}

// A lock held for a few instructions, by one thread in practice: cheaper than a mutex, and a
// thread that finds it taken waits without spinning.
class Lock {
public:
    void lock()
    {
        while (m_taken.test_and_set(std::memory_order_acquire))
            m_taken.wait(true, std::memory_order_relaxed);
    }
    void unlock()
    {
        m_taken.clear(std::memory_order_release);
        m_taken.notify_one();
    }

private:
    std::atomic_flag m_taken;
};

struct Pool {
    Lock lock;
    std::vector<Block> blocks;
    Slot* free = nullptr;
    std::size_t unused = 0; // slots never handed out at the end of the last block
};

Pool& pool()
{
    static Pool* const instance = new Pool; // used until the very end, by lines freed at exit
    return *instance;
}

} // namespace

void* TextLinePool::allocate(std::size_t size)
{
    if (size != sizeof(TTextLine))
        return ::operator new(size);
    Pool& p = pool();
    const std::lock_guard hold(p.lock);
    Slot* slot = p.free;
    if (slot) {
        p.free = slot->next;
    } else {
        if (p.unused == 0) {
            p.blocks.push_back(newBlock(p.blocks.size()));
            p.unused = linesInBlock(p.blocks.size() - 1);
        }
        slot = &p.blocks.back()[linesInBlock(p.blocks.size() - 1) - p.unused--];
    }
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
    return slot;
}

void TextLinePool::release(void* line, std::size_t size) noexcept
{
    if (size != sizeof(TTextLine)) {
        ::operator delete(line);
        return;
    }
    if (!line)
        return;
    Pool& p = pool();
    const std::lock_guard hold(p.lock);
    auto* slot = static_cast<Slot*>(line);
    slot->next = p.free;
    p.free = slot;
    // Under the address sanitizer a freed line stays unreadable, but for the link to the next.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<unsigned char*>(slot) + sizeof(Slot*), sizeof(Slot) - sizeof(Slot*));
}
