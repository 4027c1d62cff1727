#include "TextLinePool.h"

#include "TTextLine.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t LinesPerBlock = 1024;

union Slot {
    Slot* next;
    alignas(TTextLine) unsigned char line[sizeof(TTextLine)];
};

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
    std::vector<std::unique_ptr<Slot[]>> blocks;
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
            p.blocks.push_back(std::make_unique_for_overwrite<Slot[]>(LinesPerBlock));
            p.unused = LinesPerBlock;
            ASAN_POISON_MEMORY_REGION(p.blocks.back().get(), LinesPerBlock * sizeof(Slot));
        }
        slot = &p.blocks.back()[LinesPerBlock - p.unused--];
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
