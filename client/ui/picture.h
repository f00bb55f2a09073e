#pragma once
// A still picture loaded from a .tcb file: its palette and frame in one buffer, and the
// engine sprite that draws them.
#include <cstddef>
#include <cstdint>

#include "client/ui/sprite_frame.h"
#include "platform/engine/sprite.h"

class CPicture {
public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    virtual ~CPicture();

    // Loads a .tcb file ("TCB " or "TCB+") through the engine's file layer (open packs
    // first, then loose files). Returns 0, or kImageLoadError when the file is missing or
    // fails any check; the picture is then empty and nothing is drawn from it.
    int LoadTcb(const char* path, int skip = 0, int size = 0);
    // The same from bytes already in memory (the whole file).
    int LoadTcbBytes(const uint8_t* bytes, size_t size);
    // Releases the picture; the sprite no longer draws. Returns 0.
    int Free();

    uint8_t* m_data = nullptr;  // palette followed by the frame, owned
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_offsetX = 0;
    int16_t m_offsetY = 0;
    WPixel* m_palette = nullptr;
    WSprite m_sprite;
};
