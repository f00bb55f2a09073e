/*
 * Loads a frame set into one owned buffer and lays one sprite per frame over it. The file loaders
 * hand the bytes they read to LoadTcaBytes, which checks them through ReadTcaFile, lets TakeFrames
 * build the sprites and then copies the sizes. Each load frees the previous set first, so a failed
 * one leaves no frames.
 */
#include "client/ui/animation.h"

#include <cstring>

#include "client/ui/image_file.h"

CAnimation::~CAnimation() { Free(); }

int CAnimation::Free() {
    // The sprites go before the buffer they were created over; m_palette points into that buffer
    // and is not deleted itself. The frame count and sizes keep their old values, so m_frames is
    // what tells whether frames are loaded.
    if (m_frames) {
        delete[] m_frames;
        delete[] m_data;
        m_frames = nullptr;
        m_data = nullptr;
        m_palette = nullptr;
    }
    return 0;
}

int CAnimation::LoadTca(const char* path, int skip, int size) {
    Free();
    return ReadImageFile(path, skip, size, [this](const uint8_t* bytes, size_t length) { return LoadTcaBytes(bytes, length); });
}

int CAnimation::LoadTcaHeader(const char* path, int withFrames) {
    Free();
    return ReadImageFile(path, 0, 0, [this, withFrames](const uint8_t* bytes, size_t length) {
        return LoadTcaBytes(bytes, length, withFrames != 0);
    });
}

int CAnimation::LoadTcaBytes(const uint8_t* bytes, size_t size, bool withFrames) {
    Free();
    TcaFile t;
    if (ReadTcaFile(bytes, size, withFrames, &t) != 0) return kImageLoadError;
    if (!t.headerOnly && !TakeFrames(bytes, t)) return kImageLoadError;
    m_frameCount = t.frameCount;
    m_width = t.width;
    m_height = t.height;
    m_offsetX = t.offsetX;
    m_offsetY = t.offsetY;
    m_extra = t.extra;
    return 0;
}

bool CAnimation::TakeFrames(const uint8_t* bytes, const TcaFile& t) {
    // One buffer: the palette, then every frame as it lies in the file behind the offset
    // table (the table itself is not kept).
    const size_t n = size_t(t.frameCount);
    // The offset table holds four bytes per frame: 10 frames make 40 bytes, which are left out of
    // the buffer.
    const size_t table = 4 * n;
    const size_t dataSize = t.bodySize - table;
    uint8_t* data = new uint8_t[dataSize];
    std::memcpy(data, bytes + t.paletteStart, kPaletteSize);
    std::memcpy(data + kPaletteSize, bytes + t.paletteStart + kPaletteSize + table, dataSize - kPaletteSize);
    CPooledSprite* frames = new CPooledSprite[n];
    WPixel* palette = reinterpret_cast<WPixel*>(data);
    for (size_t i = 0; i < n; ++i) {
        // File offsets count the table, buffer positions do not. With 10 frames, an offset of
        // kPaletteSize + 40 becomes kPaletteSize, the first byte after the palette.
        const size_t at = t.offsets[i] - table;
        if (!frames[i].Create(palette, data + at, dataSize - at)) {
            delete[] frames;
            delete[] data;
            return false;
        }
    }
    m_data = data;
    m_palette = palette;
    m_frames = frames;
    return true;
}
