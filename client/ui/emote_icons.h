#pragma once
// The 100 animated emote icons that text drawers show inline for '#' and a number. Icon i
// (0..99) is emote/<i+1>.tca of the pack emote.dat; one instance lives for the whole run.
#include <cstdint>

class CAnimation;

class CEmoteIcons {
public:
    static constexpr int kCount = 100;

    CEmoteIcons() = default;
    ~CEmoteIcons() { Free(); }
    CEmoteIcons(const CEmoteIcons&) = delete;
    CEmoteIcons& operator=(const CEmoteIcons&) = delete;

    // Opens emote.dat (it stays open) and loads the icons; a missing one stays empty.
    void Load();
    // Every fourth call, each icon with frames moves to its next frame.
    void Tick();
    void Free();

    // The icon's animation (null when out of range) and the frame to draw.
    CAnimation* Icon(int i) const { return i >= 0 && i < kCount ? m_anims[i] : nullptr; }
    int Frame(int i) const { return i >= 0 && i < kCount ? m_frame[i] : 0; }

    CAnimation* m_anims[kCount] = {};
    int32_t m_frame[kCount] = {};
    int32_t m_extra[kCount] = {};
    int32_t m_tick = 0;
};

// Made by the first user that needs it (start-up, the dispatcher or the server list).
extern CEmoteIcons* g_emoteIcons;
// Makes and loads g_emoteIcons when it does not exist yet.
CEmoteIcons* EnsureEmoteIcons();
