/*
 * Serves single sprite allocations from a locked free list and refills it a block at a time when
 * it runs empty. Deleted cells go to the front of the list, so the one freed last is reused first.
 */
#include "client/ui/pooled_sprite.h"

#include <new>

#include "platform/engine/thread_lock.h"

namespace {

// Free cells are linked through their first word; blocks of 32 cells are never returned.
struct Cell {
    Cell* next;
};
constexpr int kCellsPerBlock = 32;
long g_spritePoolLock = 0;
Cell* g_freeSprites = nullptr;

}  // namespace

void* CPooledSprite::operator new(size_t size) {
    if (size != sizeof(CPooledSprite)) return ::operator new(size);  // a larger derived class
    WThreadLock(&g_spritePoolLock);
    if (g_freeSprites == nullptr) {
        auto* block = static_cast<unsigned char*>(::operator new(sizeof(CPooledSprite) * kCellsPerBlock));
        // Linked from the last cell to the first, so that the list hands them out in rising
        // address order.
        for (int i = kCellsPerBlock - 1; i >= 0; --i) {
            Cell* c = reinterpret_cast<Cell*>(block + sizeof(CPooledSprite) * size_t(i));
            c->next = g_freeSprites;
            g_freeSprites = c;
        }
    }
    Cell* c = g_freeSprites;
    g_freeSprites = c->next;
    WThreadUnlock(&g_spritePoolLock);
    return c;
}

void CPooledSprite::operator delete(void* cell, size_t size) {
    if (cell == nullptr) return;
    // Must mirror the size test in operator new: a cell from the general heap would otherwise
    // enter the list, or a cell inside a block would be freed by itself.
    if (size != sizeof(CPooledSprite)) {
        ::operator delete(cell);
        return;
    }
    WThreadLock(&g_spritePoolLock);
    Cell* c = static_cast<Cell*>(cell);
    c->next = g_freeSprites;
    g_freeSprites = c;
    WThreadUnlock(&g_spritePoolLock);
}
