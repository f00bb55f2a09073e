#include "platform/engine/pooled_canvas.h"

#include <cstdlib>
#include <new>

#include "platform/engine/thread_lock.h"

namespace {
// A free cell holds the link to the next free cell.
struct FreeCell {
    FreeCell* next;
};
// Blocks stay reachable through this list for the life of the process.
struct Block {
    Block* next;
};

long g_poolLock = 0;
FreeCell* g_freeList = nullptr;
Block* g_blocks = nullptr;
int g_blockCount = 0;
int g_freeCount = 0;

constexpr size_t kCellSize = (sizeof(CPooledCanvas) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                             alignof(std::max_align_t);
constexpr size_t kBlockHeader = alignof(std::max_align_t) > sizeof(Block) ? alignof(std::max_align_t) : sizeof(Block);
}  // namespace

void* CPooledCanvas::operator new(size_t size) {
    if (size > kCellSize) return ::operator new(size);  // a larger derived class: not pooled
    WThreadLock(&g_poolLock);
    if (!g_freeList) {
        auto* raw = static_cast<char*>(std::malloc(kBlockHeader + kCellSize * kBlockObjects));
        if (!raw) {
            WThreadUnlock(&g_poolLock);
            throw std::bad_alloc();
        }
        auto* block = reinterpret_cast<Block*>(raw);
        block->next = g_blocks;
        g_blocks = block;
        ++g_blockCount;
        // Thread the new cells onto the free list, first cell first.
        for (int i = kBlockObjects - 1; i >= 0; --i) {
            auto* cell = reinterpret_cast<FreeCell*>(raw + kBlockHeader + kCellSize * size_t(i));
            cell->next = g_freeList;
            g_freeList = cell;
        }
        g_freeCount += kBlockObjects;
    }
    FreeCell* cell = g_freeList;
    g_freeList = cell->next;
    --g_freeCount;
    WThreadUnlock(&g_poolLock);
    return cell;
}

void CPooledCanvas::operator delete(void* cell) {
    if (!cell) return;
    WThreadLock(&g_poolLock);
    // Cells of a pool block go back to the free list; anything else came from the heap.
    bool pooled = false;
    for (Block* b = g_blocks; b; b = b->next) {
        char* start = reinterpret_cast<char*>(b) + kBlockHeader;
        if (cell >= start && cell < start + kCellSize * kBlockObjects) {
            pooled = true;
            break;
        }
    }
    if (pooled) {
        auto* c = static_cast<FreeCell*>(cell);
        c->next = g_freeList;
        g_freeList = c;
        ++g_freeCount;
    }
    WThreadUnlock(&g_poolLock);
    if (!pooled) ::operator delete(cell);
}

int CPooledCanvas::BlockCount() {
    WThreadLock(&g_poolLock);
    int n = g_blockCount;
    WThreadUnlock(&g_poolLock);
    return n;
}

int CPooledCanvas::FreeCount() {
    WThreadLock(&g_poolLock);
    int n = g_freeCount;
    WThreadUnlock(&g_poolLock);
    return n;
}
