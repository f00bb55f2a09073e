#pragma once
// Stand-in: the ground surface tile cache the game screen embeds. It holds nothing yet; the
// ground drawing gives it what it needs.
class CGroundTiles {
public:
    // Marks which surface animations exist (nothing to mark yet).
    void MarkSurfaceAnimations() {}
};
