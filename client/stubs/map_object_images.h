#pragma once
// Stand-in: the map object image library the game screen embeds. It holds no images yet: no
// object is flat, preparing one answers 0 (nothing to draw) and no picture is loaded, so the
// ground keeps only its tiles and no object is ever taken off the map.
class CAnimation;

class CMapObjectImages {
public:
    // 1 ready, 0 nothing to draw, -1 no slot free, -2 the image file cannot be loaded.
    int Prepare(int, int, int, int, int, int) { return 0; }
    // 1 when the pair is a flat object that belongs to the ground.
    int IsFlat(int, int) const { return 0; }
    // The loaded picture of a pair, or null.
    const CAnimation* Loaded(int, int) const { return nullptr; }
    // The pair's animation counter (the frame drawn is the counter / 3).
    int Tick(int, int) const { return 0; }
};
