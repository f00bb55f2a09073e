#pragma once
// The ground surface tile cache the game screen embeds: turns a ground word of the map grid
// into a 64 x 32 lozenge cut from a surface texture, or into the next frame of a surface
// animation (water and the like).
//
// Ground word: A = bits 0-4, B = bits 5-9 (tile numbers less one), set = bits 10-15.
//   A = B, set below 14   plain texture     surface/tile/NN.jpg|bmp     13 lozenges (variant = set)
//   A = B, set 14 or more variant texture   surface/tile/NNNN.jpg|bmp   50 lozenges (set - 14)
//   A != B                transition        surface/tile/AABB.jpg|bmp   60 lozenges (variant = set)
// Textures load the first time a word needs them and stay until Release; a texture that is
// missing is not looked for again and its words draw the lozenges of slot 0 (empty: nothing).
//
// Threads: the map worker renders the ground and the main thread renders it too (a jump of the
// view, or the NoDraw lozenges). Every load and every change of an animation's frame happens
// under one mutex, which is never held while anything is drawn: GetTile hands out a copy of the
// lozenge (sharing its pixels), GetAnimFrame a frame of an animation that lives until Release.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/engine/bitmap.h"
#include "platform/engine/shapes.h"

class CAnimation;
class WObject;

class CGroundTiles {
public:
    static constexpr int kPlainSlots = 33, kTransitionSlots = 201, kVariantSlots = 33;
    static constexpr int kPlainLozenges = 13, kTransitionLozenges = 60, kVariantLozenges = 50;

    struct SurfaceAnim {
        CAnimation* animation = nullptr;
        int32_t exists = 0;
        int32_t frame = 0;
        uint8_t age = 0;     // ageing passes since the animation was last drawn
    };
    static constexpr int kMaxAnimAge = 100;

    // Every slot map not loaded yet, nothing requested; deletes tile.txt.
    CGroundTiles();
    ~CGroundTiles();
    CGroundTiles(const CGroundTiles&) = delete;
    CGroundTiles& operator=(const CGroundTiles&) = delete;

    // Opens the surface animation packs surface/00.dat - surface/63.dat (they stay open) and
    // marks which animations of sets 12-62 exist. Once, by the game screen's constructor.
    void LoadSurfaceIndex();
    // The still lozenge of a word (a copy; empty when its texture is missing).
    WLozenge GetTile(int32_t word);
    // Whether the word has a surface animation (never for B > A).
    bool HasAnim(int32_t word) const;
    // Advances the word's animation by one frame and returns that frame; null when the
    // animation has no frames (neither its file nor the fallback surface/00/00.tca).
    WObject* GetAnimFrame(int32_t word);
    // Frees every texture and animation; the cache starts empty again.
    void Release();
    // Ageing for a caller that wants to drop animations no longer drawn (the client itself
    // keeps them all): every loaded animation grows one older (at most 255; drawing a frame makes
    // it new again); the second frees those older than kMaxAnimAge and returns how many. A freed
    // animation is loaded again when it is next drawn.
    void AgeAnimations();
    int FreeAgedAnimations();

    // Lozenge (x, y) corners inside the three kinds of texture, by variant.
    static void PlainCorner(int variant, int* x, int* y);
    static void VariantCorner(int variant, int* x, int* y);
    static void TransitionCorner(int variant, int* x, int* y);

    // Called at every GetTile before the lock is taken (tests pace a render with it); set it
    // while no render runs.
    std::function<void()> m_onGetTile;

    // How many textures were read from a .jpg (the tile.txt lines count them).
    static std::atomic<int> s_textureLoads;

private:
    // The plain or the variant texture of tile n (slot n).
    void LoadOwnTexture(int n, bool variant);
    void LoadTransition(int a, int b);
    // Reads surface/tile/<stem>.jpg, else .bmp; false when neither decodes.
    bool ReadTexture(const char* stem, WBitmap& out, bool* fromJpg);
    void LogTextureLoad(const char* path);
    SurfaceAnim* AnimEntry(int32_t word);

    mutable std::mutex m_lock;
    WLozenge m_plain[kPlainSlots][kPlainLozenges];
    WLozenge m_transition[kTransitionSlots][kTransitionLozenges];
    WLozenge m_variant[kVariantSlots][kVariantLozenges];
    WBitmap m_plainImages[kPlainSlots];
    WBitmap m_transitionImages[kTransitionSlots];
    WBitmap m_variantImages[kVariantSlots];
    int32_t m_plainSlot[32];
    int32_t m_transitionSlot[32][32];
    int32_t m_variantSlot[32];
    int32_t m_requested[33][33];
    SurfaceAnim m_anims[64][64];
    int32_t m_transitionSlotsUsed = 0;
};
