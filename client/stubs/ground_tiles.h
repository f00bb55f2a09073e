#pragma once
// Stand-in: the ground surface tile cache the game screen embeds. Until the surface textures
// are read, every ground word gets one plain lozenge in a colour of its surface sets, and no
// word has a surface animation. It keeps no state, so the map worker and the main thread may
// both ask it at any time.
#include <cstdint>
#include <functional>

class WLozenge;
class WObject;

class CGroundTiles {
public:
    // Marks which surface animations exist (there are none yet).
    void MarkSurfaceAnimations() {}
    // A new lozenge (half-height 16) for the word; the caller deletes it. The colour follows
    // the two surface sets (bits 0-4 and 5-9) and is never black.
    WLozenge* GetTile(int32_t word) const;
    bool HasAnim(int32_t) const { return false; }
    WObject* GetAnimFrame(int32_t, int) const { return nullptr; }
    // The colour (0xRRGGBB) GetTile uses for a word.
    static int ColourOf(int32_t word);
    // Called at every GetTile (tests pace a render with it); set it while no render runs.
    std::function<void()> m_onGetTile;
};
