// Feeds arbitrary bytes to the three picture loaders and to the frame codec, then draws
// whatever loaded onto a small canvas (partly outside it), so that the engine's sprite
// drawing only ever sees frames that passed the loaders' checks. The input is copied into a
// buffer of exactly its size, so that the sanitizer catches any read past the end.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "client/ui/picture.h"
#include "client/ui/sprite_frame.h"
#include "platform/engine/canvas.h"

namespace {

void DrawAll(WCanvas& canvas, WSprite* sprites, int count) {
    for (int i = 0; i < count && i < 64; ++i) {
        canvas.SetPos(-20, 30).Draw(sprites[i], kDrawOpaque);
        canvas.SetPos(40, -10).Draw(sprites[i], kDrawBlend);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    WCanvas canvas(64, 64);

    CPicture picture;
    if (picture.LoadTcbBytes(bytes.get(), size) == 0) DrawAll(canvas, &picture.m_sprite, 1);
    CAnimation animation;
    if (animation.LoadTcaBytes(bytes.get(), size) == 0) DrawAll(canvas, animation.m_frames, animation.m_frameCount);
    animation.LoadTcaBytes(bytes.get(), size, false);
    CDirAnimation dir;
    if (dir.LoadTcpBytes(bytes.get(), size) == 0) DrawAll(canvas, dir.m_frames, dir.m_frameTotal);

    // The input as a bare frame.
    size_t mirroredSize = 0;
    std::unique_ptr<uint8_t[]> mirrored(MirrorSpriteFrame(bytes.get(), size, &mirroredSize));
    if (mirrored) {
        // A mirrored frame is a valid frame of the same size.
        if (!CheckSpriteFrame(mirrored.get(), mirroredSize)) __builtin_trap();
    }
    return 0;
}
