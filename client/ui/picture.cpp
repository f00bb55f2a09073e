/*
 * Owns one buffer with a picture's palette and frame, and a sprite that draws straight from it.
 * Both load paths free the old picture first, and a failed load leaves no pixel data behind.
 */
#include "client/ui/picture.h"

#include <cstring>

#include "client/ui/image_file.h"

CPicture::~CPicture() { Free(); }

int CPicture::Free() {
    // The sprite points into the buffer: it must stop drawing before the buffer goes.
    m_sprite.Release();
    delete[] m_data;
    m_data = nullptr;
    m_palette = nullptr;
    return 0;
}

int CPicture::LoadTcb(const char* path, int skip, int size) {
    Free();
    return ReadImageFile(path, skip, size, [this](const uint8_t* bytes, size_t length) { return LoadTcbBytes(bytes, length); });
}

int CPicture::LoadTcbBytes(const uint8_t* bytes, size_t size) {
    Free();
    TcbFile t;
    if (ReadTcbFile(bytes, size, &t) != 0) return kImageLoadError;
    m_data = new uint8_t[t.dataSize];
    std::memcpy(m_data, bytes + t.dataStart, t.dataSize);
    m_palette = reinterpret_cast<WPixel*>(m_data);
    if (!m_sprite.Create(m_palette, m_data + kPaletteSize, t.dataSize - kPaletteSize)) {
        Free();
        return kImageLoadError;
    }
    // Sizes and offsets are taken over once the sprite exists; Free does not reset them, so test
    // the sprite or m_data to see whether a picture is loaded.
    m_width = t.width;
    m_height = t.height;
    m_offsetX = t.offsetX;
    m_offsetY = t.offsetY;
    return 0;
}
