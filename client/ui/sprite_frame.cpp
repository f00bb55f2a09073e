#include "client/ui/sprite_frame.h"

#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// One code of a row as found in the frame.
struct RowCode {
    size_t start;     // offset of the code byte in the frame
    size_t length;    // code byte and its data bytes
    uint32_t pixels;  // pixels it covers
    SpriteCode kind;
};

// Walks the row that starts at `pos`, calling `fn` for every code before the terminator.
// Fails when a code or the terminator lies outside the frame or the row passes `width`.
template <class Fn>
bool WalkRow(const uint8_t* frame, size_t size, size_t pos, int32_t width, Fn&& fn) {
    uint64_t covered = 0;
    for (;;) {
        if (pos >= size) return false;
        const uint8_t code = frame[pos];
        RowCode rc{pos, 1, 0, ClassifySpriteCode(code)};
        switch (rc.kind) {
        case SpriteCode::End: return true;
        case SpriteCode::Literal: rc.length = 1 + (code & 0x3F); rc.pixels = code & 0x3F; break;
        case SpriteCode::Run: rc.length = 2; rc.pixels = code & 0x3F; break;
        case SpriteCode::Transparent: rc.length = 1; rc.pixels = code & 0x3F; break;
        case SpriteCode::EnginePixel: rc.length = 2; rc.pixels = 1; break;
        case SpriteCode::EngineRun: rc.length = 3; rc.pixels = code & 0x1F; break;
        }
        if (rc.length > size - pos) return false;
        covered += rc.pixels;
        if (covered > uint64_t(width)) return false;
        fn(rc);
        pos += rc.length;
    }
}

}  // namespace

SpriteCode ClassifySpriteCode(uint8_t code) {
    switch (code >> 6) {
    case 1: return SpriteCode::Literal;
    case 2: return SpriteCode::Run;
    case 3: return SpriteCode::Transparent;
    default: break;
    }
    if (code & 0x20) return SpriteCode::EnginePixel;
    return code == 0 ? SpriteCode::End : SpriteCode::EngineRun;
}

bool ReadSpriteFrameHeader(const uint8_t* frame, size_t size, SpriteFrameHeader* header) {
    if (frame == nullptr || size < kSpriteFrameHeaderSize) return false;
    header->offsetX = int32_t(Le32(frame));
    header->offsetY = int32_t(Le32(frame + 4));
    header->width = int32_t(Le32(frame + 8));
    header->height = int32_t(Le32(frame + 12));
    return true;
}

bool CheckSpriteFrame(const uint8_t* frame, size_t size, SpriteFrameHeader* out) {
    SpriteFrameHeader h;
    if (!ReadSpriteFrameHeader(frame, size, &h)) return false;
    if (h.width < 0 || h.height < 0 || h.width > kSpriteFrameMaxExtent || h.height > kSpriteFrameMaxExtent) return false;
    if (h.offsetX < -kSpriteFrameMaxExtent - 1 || h.offsetX > kSpriteFrameMaxExtent) return false;
    if (h.offsetY < -kSpriteFrameMaxExtent - 1 || h.offsetY > kSpriteFrameMaxExtent) return false;
    if (uint64_t(h.height) * 4 > size - kSpriteFrameHeaderSize) return false;
    for (int32_t y = 0; y < h.height; ++y) {
        const uint32_t rowStart = Le32(frame + kSpriteFrameHeaderSize + 4 * size_t(y));
        if (!WalkRow(frame, size, rowStart, h.width, [](const RowCode&) {})) return false;
    }
    if (out) *out = h;
    return true;
}

bool DecodeSpriteFrame(const uint8_t* frame, size_t size, SpriteFrameHeader* header,
                       std::vector<SpriteFramePixel>* pixels) {
    SpriteFrameHeader h;
    if (!CheckSpriteFrame(frame, size, &h)) return false;
    // A checked frame can still claim a huge empty area; keep the decoded picture sane.
    if (uint64_t(h.width) * uint64_t(h.height) > (uint64_t(1) << 26)) return false;
    pixels->assign(size_t(h.width) * size_t(h.height), SpriteFramePixel{});
    for (int32_t y = 0; y < h.height; ++y) {
        SpriteFramePixel* row = pixels->data() + size_t(y) * size_t(h.width);
        size_t x = 0;
        const uint32_t rowStart = Le32(frame + kSpriteFrameHeaderSize + 4 * size_t(y));
        WalkRow(frame, size, rowStart, h.width, [&](const RowCode& rc) {
            const uint8_t* d = frame + rc.start;
            for (uint32_t i = 0; i < rc.pixels; ++i, ++x) {
                SpriteFramePixel& p = row[x];
                switch (rc.kind) {
                case SpriteCode::Literal: p.kind = SpriteFramePixel::Index; p.a = d[1 + i]; break;
                case SpriteCode::Run: p.kind = SpriteFramePixel::Index; p.a = d[1]; break;
                case SpriteCode::EnginePixel:
                    p.kind = SpriteFramePixel::EnginePixel; p.a = d[0] & 0x1F; p.b = d[1]; break;
                case SpriteCode::EngineRun:
                    p.kind = SpriteFramePixel::EngineRun; p.a = d[0] & 0x1F; p.b = d[1]; p.c = d[2]; break;
                default: break;  // transparent
                }
            }
        });
    }
    if (header) *header = h;
    return true;
}

uint8_t* MirrorSpriteFrame(const uint8_t* frame, size_t frameSize, size_t* mirroredSize) {
    SpriteFrameHeader h;
    if (!CheckSpriteFrame(frame, frameSize, &h)) return nullptr;
    if (h.height > kMirrorMaxRows) return nullptr;
    const int64_t mirroredX = int64_t(h.width) - int64_t(h.offsetX);
    // The mirrored anchor must stay within the limits every frame is held to, or the copy
    // would be a frame that the checks (and the 16-bit holders) refuse.
    if (mirroredX < -kSpriteFrameMaxExtent - 1 || mirroredX > kSpriteFrameMaxExtent) return nullptr;

    // Build every row first (each in a 2,048-byte work area), then lay them out.
    std::vector<std::vector<uint8_t>> rows(size_t(h.height));
    std::vector<RowCode> codes;
    uint8_t work[kMirrorRowBytes];
    size_t total = kSpriteFrameHeaderSize + 4 * size_t(h.height);
    for (int32_t y = 0; y < h.height; ++y) {
        codes.clear();
        uint64_t covered = 0;
        bool leading = true;
        const uint32_t rowStart = Le32(frame + kSpriteFrameHeaderSize + 4 * size_t(y));
        WalkRow(frame, frameSize, rowStart, h.width, [&](const RowCode& rc) {
            covered += rc.pixels;
            // Transparent codes before anything else become the mirrored row's implicit tail.
            if (leading && rc.kind == SpriteCode::Transparent) return;
            leading = false;
            codes.push_back(rc);
        });
        // The row is built from its end towards its start: terminator, codes from the
        // first input code (last in the output), then the transparent rest in front.
        size_t pos = kMirrorRowBytes;
        work[--pos] = 0;
        for (const RowCode& rc : codes) {
            if (rc.length > pos) return nullptr;
            pos -= rc.length;
            std::memcpy(work + pos, frame + rc.start, rc.length);
            if (rc.kind == SpriteCode::Literal) {
                for (size_t i = 1, j = rc.length - 1; i < j; ++i, --j) std::swap(work[pos + i], work[pos + j]);
            }
        }
        uint64_t rest = uint64_t(h.width) - covered;
        uint8_t restCodes = 0;
        uint64_t fullCodes = 0;
        if (rest > 0) {
            fullCodes = (rest - 1) / 61;  // 0xFD while more than 61 remain
            rest -= fullCodes * 61;
            restCodes = 1;
        }
        if (fullCodes + restCodes > pos) return nullptr;
        if (restCodes) work[--pos] = uint8_t(0xC0 | rest);
        for (uint64_t i = 0; i < fullCodes; ++i) work[--pos] = 0xFD;
        rows[size_t(y)].assign(work + pos, work + kMirrorRowBytes);
        total += kMirrorRowBytes - pos;
    }

    uint8_t* out = new uint8_t[total];
    PutLe32(out, uint32_t(int32_t(mirroredX)));
    PutLe32(out + 4, uint32_t(h.offsetY));
    PutLe32(out + 8, uint32_t(h.width));
    PutLe32(out + 12, uint32_t(h.height));
    size_t at = kSpriteFrameHeaderSize + 4 * size_t(h.height);
    for (int32_t y = 0; y < h.height; ++y) {
        PutLe32(out + kSpriteFrameHeaderSize + 4 * size_t(y), uint32_t(at));
        std::memcpy(out + at, rows[size_t(y)].data(), rows[size_t(y)].size());
        at += rows[size_t(y)].size();
    }
    *mirroredSize = total;
    return out;
}
