#include "platform/engine/zeroed_array.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Blocks from this size on (canvases of a screen, the map layers) get pages of their own: fresh
// pages are zero already and a block never touched costs no memory. The address checker's own
// heap would mark every byte of such a block on allocation and again on free and keep freed
// blocks mapped; that handling dominated the cost of making and freeing a game screen.
// Such pages are outside the leak checker's heap: an owner whose block holds heap pointers
// shows it to the checker itself (leak_roots.h).
constexpr size_t kLargeBlock = size_t(256) << 10;
constexpr size_t kLargeAlign = 64;

// Freed large blocks stay reserved and inaccessible for a while, so a late use of one faults
// instead of reading whatever the next block put there.
constexpr int kRetiredBlocks = 128;

size_t PageSize() {
    static const size_t page = [] {
        const long p = sysconf(_SC_PAGESIZE);
        return p > 0 ? size_t(p) : size_t(4096);
    }();
    return page;
}

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A large block's mapping: an inaccessible page, the readable pages with the data at their end
// (the slack before it keeps the data 64-aligned), another inaccessible page.
struct LargeLayout {
    size_t body = 0;        // the data rounded up to the alignment
    size_t dataPages = 0;   // bytes of the readable pages
    size_t lead = 0;        // slack before the data
    size_t total = 0;       // the whole mapping
};

bool Layout(size_t bytes, LargeLayout* out) {
    const size_t page = PageSize();
    if (bytes > SIZE_MAX / 2) return false;
    out->body = RoundUp(bytes, kLargeAlign);
    out->dataPages = RoundUp(out->body, page);
    out->lead = out->dataPages - out->body;
    out->total = out->dataPages + 2 * page;
    return true;
}

struct RetiredBlock {
    void* map = nullptr;
    size_t total = 0;
};

std::mutex g_retiredLock;
RetiredBlock g_retired[kRetiredBlocks];
int g_nextRetired = 0;

// Makes the block's pages inaccessible (their memory goes back to the system) and unmaps the
// oldest retired block once the ring is full.
void Retire(void* map, size_t total) {
    if (mmap(map, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
        munmap(map, total);
        return;
    }
    RetiredBlock oldest;
    {
        std::lock_guard<std::mutex> lock(g_retiredLock);
        oldest = g_retired[g_nextRetired];
        g_retired[g_nextRetired] = RetiredBlock{map, total};
        g_nextRetired = (g_nextRetired + 1) % kRetiredBlocks;
    }
    if (oldest.map) munmap(oldest.map, oldest.total);
}

}  // namespace

void* AllocateZeroedBlock(size_t bytes) {
    if (bytes < kLargeBlock) return std::calloc(bytes ? bytes : 1, 1);
    LargeLayout l;
    if (!Layout(bytes, &l)) return nullptr;
    void* map = mmap(nullptr, l.total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    char* pages = static_cast<char*>(map) + PageSize();
    if (mprotect(pages, l.dataPages, PROT_READ | PROT_WRITE) != 0) {
        munmap(map, l.total);
        return nullptr;
    }
    char* data = pages + l.lead;
    // The slack on either side of the data counts as outside the block for the address checker.
    ASAN_POISON_MEMORY_REGION(pages, l.lead);
    ASAN_POISON_MEMORY_REGION(data + bytes, l.body - bytes);
    return data;
}

void ZeroBlockAgain(void* block, size_t bytes) {
    if (!block || bytes == 0) return;
    if (bytes < kLargeBlock) {
        std::memset(block, 0, bytes);
        return;
    }
    // The pages wholly inside the block are dropped (fresh zero pages come back on the next
    // touch); the part pages at either end are zeroed in place.
    const size_t page = PageSize();
    char* data = static_cast<char*>(block);
    const uintptr_t start = reinterpret_cast<uintptr_t>(data), end = start + bytes;
    const uintptr_t first = (start + page - 1) / page * page, last = end / page * page;
    if (first >= last) {
        std::memset(data, 0, bytes);
        return;
    }
    std::memset(data, 0, first - start);
    std::memset(reinterpret_cast<char*>(last), 0, end - last);
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<void*>(first), 0, last - first);
}

void FreeZeroedBlock(void* block, size_t bytes) {
    if (!block) return;
    if (bytes < kLargeBlock) {
        std::free(block);
        return;
    }
    LargeLayout l;
    Layout(bytes, &l);
    char* data = static_cast<char*>(block);
    char* pages = data - l.lead;
    ASAN_UNPOISON_MEMORY_REGION(pages, l.lead);
    ASAN_UNPOISON_MEMORY_REGION(data + bytes, l.body - bytes);
    Retire(pages - PageSize(), l.total);
}
