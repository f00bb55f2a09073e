#include "tools/imgcodec/tga.h"

namespace imgcodec {

std::vector<uint8_t> WriteTga(const IndexedImage& image, uint8_t alpha) {
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    out[12] = uint8_t(w);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h);
    out[15] = uint8_t(h >> 8);
    out[16] = 32;
    out[17] = 0x28;  // 8 alpha bits, first row at the top
    // Sized once and written through a pointer: the login pages are several 800 × 600 pictures,
    // and a push per byte was most of the time spent making a game folder.
    out.resize(out.size() + size_t(w) * size_t(h) * 4);
    uint8_t* p = out.data() + 18;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t v = image.At(x, y);
            const int index = IsEngineRun(v) ? (v >> 8) & 0xFF : v & 0xFF;
            const uint32_t rgb = v == kTransparent ? 0 : StandardRgb(index);
            *p++ = uint8_t(rgb);
            *p++ = uint8_t(rgb >> 8);
            *p++ = uint8_t(rgb >> 16);
            *p++ = v == kTransparent ? 0 : alpha;
        }
    return out;
}

}  // namespace imgcodec
