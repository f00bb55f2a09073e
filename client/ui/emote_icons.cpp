/*
 * Loads a hundred icon animations and steps them all on one shared divider, so icons with equal
 * frame counts stay in phase.
 */
#include "client/ui/emote_icons.h"

#include <cstdio>

#include "client/ui/animation.h"
#include "platform/engine/file.h"

CEmoteIcons* g_emoteIcons = nullptr;

void CEmoteIcons::Load() {
    WFile::OpenDataFile("emote.dat");
    for (int i = 0; i < kCount; ++i) {
        if (!m_anims[i]) m_anims[i] = new CAnimation;
        char path[32];
        // File names count from 1: index 0 loads emote/01.tca and index 99 emote/100.tca.
        std::snprintf(path, sizeof path, "emote/%02d.tca", i + 1);
        m_anims[i]->LoadTca(path, 0, 0);
        m_frame[i] = 0;
    }
}

void CEmoteIcons::Tick() {
    if (m_tick == 0) {
        for (int i = 0; i < kCount; ++i) {
            const CAnimation* a = m_anims[i];
            if (!a || !a->m_frames || a->m_frameCount <= 0) continue;
            m_frame[i] = (m_frame[i] + 1) % a->m_frameCount;
        }
    }
    // Frames move on calls that find the counter at 0: the 1st, 5th and 9th.
    m_tick = (m_tick + 1) % 4;
}

void CEmoteIcons::Free() {
    for (CAnimation*& a : m_anims) {
        delete a;
        a = nullptr;
    }
}

CEmoteIcons* EnsureEmoteIcons() {
    if (!g_emoteIcons) {
        g_emoteIcons = new CEmoteIcons;
        g_emoteIcons->Load();
    }
    return g_emoteIcons;
}
