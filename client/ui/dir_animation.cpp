/*
 * Turns the bytes of a .tcp file into a flat array of sprites, ordered by direction and then
 * frame. Loading first empties the object, builds everything in locals and takes it over only once
 * each sprite is made. A null m_frames therefore marks the object as empty, and Frame and Free
 * both test it.
 */
#include "client/ui/dir_animation.h"

#include <cstring>

#include "client/ui/image_file.h"

CDirAnimation::~CDirAnimation() { Free(); }

int CDirAnimation::Free() {
    if (m_frames) {
        // The sprites go before the frame buffers they were created on.
        delete[] m_frames;
        m_frames = nullptr;
        for (int32_t i = 0; i < m_frameTotal; ++i) delete[] m_frameData[i];
        delete[] m_frameData;
        m_frameData = nullptr;
    }
    return 0;
}

CPooledSprite* CDirAnimation::Frame(int direction, int frame) const {
    if (!m_frames || direction < 0 || direction >= m_directions || frame < 0 || frame >= m_framesPerDirection)
        return nullptr;
    // With 4 frames per direction, direction 2, frame 3 is sprite 2 * 4 + 3 = 11.
    return &m_frames[direction * m_framesPerDirection + frame];
}

int CDirAnimation::LoadTcp(const char* path, int skip, int size) {
    Free();
    return ReadImageFile(path, skip, size, [this](const uint8_t* bytes, size_t length) { return LoadTcpBytes(bytes, length); });
}

int CDirAnimation::LoadTcpBytes(const uint8_t* bytes, size_t size) {
    Free();
    TcpFile t;
    if (ReadTcpFile(bytes, size, &t) != 0) return kImageLoadError;
    std::vector<TcpFrameBuffer> built;
    if (!BuildTcpFrames(bytes, t, &built)) return kImageLoadError;

    const size_t total = built.size();
    CPooledSprite* frames = new CPooledSprite[total];
    std::memcpy(m_palette, bytes + t.paletteStart, kPaletteSize);
    for (size_t i = 0; i < total; ++i) {
        // On failure `built` still owns the buffers and frees them on return, so only the sprites
        // need deleting.
        if (!frames[i].Create(m_palette, built[i].data.get(), built[i].size)) {
            delete[] frames;
            return kImageLoadError;
        }
    }
    m_frameData = new uint8_t*[total];
    for (size_t i = 0; i < total; ++i) m_frameData[i] = built[i].data.release();
    m_frames = frames;
    m_directions = int16_t(t.directions);
    m_framesPerDirection = t.framesPerDirection;
    m_frameTotal = int32_t(total);
    m_value3 = t.value3;
    m_value4 = t.value4;
    m_offsetX = t.offsetX;
    m_offsetY = t.offsetY;
    m_extra = t.extra;
    return 0;
}
