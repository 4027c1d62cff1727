#include "TextLinePool.h"

#include "HugePages.h"
#include "TTextLine.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

union Slot {
    Slot* next;
    alignas(TTextLine) unsigned char line[sizeof(TTextLine)];
};

// A short help takes a block of 1,024 lines; a longer one then blocks of one huge page (2 MiB)
// each, which the system maps with a single fault instead of 512 when it allows huge pages where
// asked.
constexpr std::size_t FirstBlockLines = 1024;
constexpr std::size_t HugeBlockLines = HugePages::Size / sizeof(Slot);

std::size_t linesInBlock(std::size_t index)
{
    return index == 0 ? FirstBlockLines : HugeBlockLines;
}

struct FreeBlock {
    std::size_t bytes;
    void operator()(Slot* block) const { HugePages::release(block, bytes); }
};
using Block = std::unique_ptr<Slot[], FreeBlock>;

Block newBlock(std::size_t index)
{
    const std::size_t bytes = linesInBlock(index) * sizeof(Slot);
    void* memory = HugePages::allocate(bytes);
    ASAN_POISON_MEMORY_REGION(memory, bytes);
    return Block(static_cast<Slot*>(memory), FreeBlock{bytes});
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
