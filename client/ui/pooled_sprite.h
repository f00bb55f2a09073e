#pragma once
// The sprite class of every animation frame. Frame sprites are made and destroyed as arrays;
// a single one deleted on its own goes back to a free list of sprite-sized cells (guarded by
// the engine's thread lock) that later single allocations reuse.
#include <cstddef>

#include "platform/engine/sprite.h"

class CPooledSprite : public WSprite {
public:
    CPooledSprite() = default;
    ~CPooledSprite() override = default;

    static void* operator new(size_t size);
    static void operator delete(void* cell, size_t size);
    static void* operator new[](size_t size) { return ::operator new[](size); }
    static void operator delete[](void* block) { ::operator delete[](block); }
};
