#pragma once
// Canvases whose objects come from a pool: blocks of 32 objects are allocated when the free
// list is empty and never returned to the system; the free list is guarded by the engine lock,
// since the map worker thread also takes canvases.
#include <cstddef>

#include "platform/engine/canvas.h"

class CPooledCanvas : public WCanvas {
public:
    CPooledCanvas(int width, int height) : WCanvas(width, height) {}

    static void* operator new(size_t size);
    static void operator delete(void* cell);

    // Pool statistics for tests and diagnostics.
    static int BlockCount();
    static int FreeCount();

    static constexpr int kBlockObjects = 32;
};
