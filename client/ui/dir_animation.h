#pragma once
// A directional animation loaded from a .tcp file: directions × frames sprites, each with a
// frame buffer of its own. Files that store only 5 or 2 directions are widened to 8 by
// copying and mirroring; a "TCP#" file names the directions it mirrors.
#include <cstddef>
#include <cstdint>

#include "client/ui/pooled_sprite.h"
#include "client/ui/sprite_frame.h"

class CDirAnimation {
public:
    CDirAnimation() = default;
    CDirAnimation(const CDirAnimation&) = delete;
    CDirAnimation& operator=(const CDirAnimation&) = delete;
    virtual ~CDirAnimation();

    // Loads a .tcp file ("TCP ", "TCP+" or "TCP#"); 0 or kImageLoadError (nothing loaded).
    int LoadTcp(const char* path, int skip = 0, int size = 0);
    int LoadTcpBytes(const uint8_t* bytes, size_t size);
    // Releases the sprites and every frame buffer. Returns 0.
    int Free();

    // Frame k of direction d; null outside the loaded range.
    CPooledSprite* Frame(int direction, int frame) const;

    int16_t m_directions = 0;
    int16_t m_framesPerDirection = 0;
    int16_t m_value3 = 0;
    int16_t m_value4 = 0;
    int16_t m_offsetX = 0;
    int16_t m_offsetY = 0;
    int16_t m_extra = 0;
    int32_t m_frameTotal = 0;          // m_directions × m_framesPerDirection
    uint8_t** m_frameData = nullptr;   // m_frameTotal frame buffers, each owned
    WPixel m_palette[256] = {};
    CPooledSprite* m_frames = nullptr;  // m_frameTotal sprites, owned; null when nothing is loaded
};
