#include "TextLinePool.h"

#include "TTextLine.h"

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

struct Pool {
    std::mutex mutex;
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
    const std::lock_guard lock(p.mutex);
    if (Slot* slot = p.free) {
        p.free = slot->next;
        return slot;
    }
    if (p.unused == 0) {
        p.blocks.push_back(std::make_unique_for_overwrite<Slot[]>(LinesPerBlock));
        p.unused = LinesPerBlock;
    }
    return &p.blocks.back()[LinesPerBlock - p.unused--];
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
    const std::lock_guard lock(p.mutex);
    auto* slot = static_cast<Slot*>(line);
    slot->next = p.free;
    p.free = slot;
}
