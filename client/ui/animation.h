#pragma once
// A frame set loaded from a .tca file: the palette and every frame in one buffer, and one
// sprite per frame. Callers test `m_frames` to know whether the animation loaded.
#include <cstddef>
#include <cstdint>

#include "client/ui/pooled_sprite.h"
#include "client/ui/sprite_frame.h"

struct TcaFile;

class CAnimation {
public:
    CAnimation() = default;
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;
    virtual ~CAnimation();

    // Loads a .tca file ("TCA " or "TCA+"); 0 or kImageLoadError (nothing loaded).
    int LoadTca(const char* path, int skip = 0, int size = 0);
    // The same reader without skip and size. With withFrames 0 a "TCA+" file stops after its
    // header: the sizes are set, no frames are loaded, and the result is 0.
    int LoadTcaHeader(const char* path, int withFrames);
    // Loads from the bytes of a whole file in memory.
    int LoadTcaBytes(const uint8_t* bytes, size_t size, bool withFrames = true);
    // Releases the frames and their buffer. Returns 0.
    int Free();

    uint8_t* m_data = nullptr;  // palette followed by all frames, owned
    int16_t m_frameCount = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_offsetX = 0;
    int16_t m_offsetY = 0;
    int16_t m_extra = 0;
    WPixel* m_palette = nullptr;
    CPooledSprite* m_frames = nullptr;  // m_frameCount sprites, owned; null when nothing is loaded

private:
    // Builds the palette and frame buffer and the sprites of a checked file; false (nothing
    // kept) when a sprite cannot be made.
    bool TakeFrames(const uint8_t* bytes, const TcaFile& t);
};
