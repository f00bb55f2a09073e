#pragma once
// Picture files for tests that load a window's art from a folder: a plain .tcb box and a .tca
// strip of boxes, written below the current folder (folders made as needed).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace test_support {

inline bool WriteFileBytes(const std::string& path, const imgcodec::Bytes& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A .tcb picture of w x h with the frame offset (ox, oy).
inline bool WritePicture(const std::string& path, int w, int h, int ox = 0, int oy = 0) {
    static const std::vector<uint16_t> palette = imgcodec::StandardPalette();
    imgcodec::FrameOptions o;
    o.offsetX = ox;
    o.offsetY = oy;
    imgcodec::TcbHeader header;
    header.plus = true;
    header.width = int16_t(w);
    header.height = int16_t(h);
    header.offsetX = int16_t(ox);
    header.offsetY = int16_t(oy);
    const imgcodec::IndexedImage box = imgcodec::IndexedImage::LabelledBox(w, h, 20, imgcodec::kWhite, "");
    return WriteFileBytes(path, imgcodec::WriteTcb(palette, imgcodec::EncodeFrame(box, o), header));
}

// A .tca strip of `frames` frames of w x h.
inline bool WriteStrip(const std::string& path, int w, int h, int frames) {
    static const std::vector<uint16_t> palette = imgcodec::StandardPalette();
    std::vector<imgcodec::Bytes> encoded;
    for (int i = 0; i < frames; ++i)
        encoded.push_back(imgcodec::EncodeFrame(imgcodec::IndexedImage::LabelledBox(w, h, 30 + i, imgcodec::kWhite, "")));
    return WriteFileBytes(path, imgcodec::WriteTca(palette, encoded));
}

}  // namespace test_support
