#pragma once
// A game folder of loose picture files for one test: strips, animations and plates of chosen
// sizes and frame counts, written with the picture encoder. The folder is the current one
// while the fixture lives.
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/imgcodec/encoder.h"

class ArtFolder {
public:
    ArtFolder() : m_cwd(m_dir.Path()) { WFile::CloseAllDataFiles(); }
    ~ArtFolder() { WFile::CloseAllDataFiles(); }

    // A .tca of `frames` frames of w x h, frame k filled with palette entry 16 + k.
    void Anim(const std::string& path, int frames, int w = 8, int h = 8) {
        std::vector<imgcodec::Bytes> encoded;
        for (int k = 0; k < frames; ++k) encoded.push_back(imgcodec::EncodeFrame(imgcodec::IndexedImage(w, h, 16 + k)));
        Put(path, imgcodec::WriteTca(imgcodec::StandardPalette(), encoded));
    }
    void Picture(const std::string& path, int w, int h, int32_t fill = imgcodec::kWhite) {
        Put(path, imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(imgcodec::IndexedImage(w, h, fill))));
    }
    void Put(const std::string& path, const imgcodec::Bytes& bytes) {
        m_dir.Write(path, std::string(bytes.begin(), bytes.end()));
    }

private:
    test_support::TempDir m_dir;
    test_support::ScopedCurrentDir m_cwd;
};

// The bounding box of the covered pixels of a canvas; false when nothing was drawn.
struct Covered {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool any() const { return right >= left; }
};
inline Covered CoveredBox(const WCanvas& canvas) {
    Covered c;
    c.left = canvas.GetW();
    c.top = canvas.GetH();
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x)
            if (canvas.GetCover(x, y)) {
                if (x < c.left) c.left = x;
                if (y < c.top) c.top = y;
                if (x > c.right) c.right = x;
                if (y > c.bottom) c.bottom = y;
            }
    return c;
}

// Whether two canvases hold the same pixels and coverage.
inline bool SameImage(const WCanvas& a, const WCanvas& b) {
    if (a.GetW() != b.GetW() || a.GetH() != b.GetH()) return false;
    for (int y = 0; y < a.GetH(); ++y)
        for (int x = 0; x < a.GetW(); ++x)
            if (a.GetCover(x, y) != b.GetCover(x, y) || (a.GetCover(x, y) && a.GetPixel(x, y) != b.GetPixel(x, y)))
                return false;
    return true;
}
