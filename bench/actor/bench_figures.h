#pragma once
// The figures the drawing benchmarks fill their scenes with, and the plain composition of the
// same sprites that their drawing is measured against.
#include <cstdint>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/canvas.h"

namespace bench_figures {

constexpr int kLayers = 5;

// One sprite the plain loop draws: where, how and with what user value.
struct PlainDraw {
    WObject* sprite;
    int x, y, mode;
    intptr_t user;
};

// The hero and its own figure standing at cell (x, y).
inline void MakeHero(int x, int y) {
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    g_heroCharacter->id = 1;
    g_heroCharacter->iFlag = CCharacter::kOwn;
    g_heroCharacter->x = x;
    g_heroCharacter->y = y;
}

// The body's set in the first five part slots, sharing the first slot's palette.
inline void ShareBodyLayers(CCharacter* c) {
    for (int s = 1; s < kLayers; ++s) {
        c->tcp[s] = c->tcp[0];
        c->counts[s] = c->counts[0];
        c->m_partPalettes[s] = c->m_partPalettes[0];
    }
}

// A walking figure at cell (x, y) with five filled part layers: the body's set in the first five
// slots, sharing the first slot's palette (ForgetSharedPalettes before the figure is freed).
inline void MakeFigure(CCharacter* c, int id, int x, int y, int dir) {
    c->id = id;
    c->iFlag = CCharacter::kPerson;
    c->cloth = 10000;
    c->weapon = 60;
    c->weaponlevel = 1;
    c->x = c->end_x = x;
    c->y = c->end_y = y;
    c->cur_dir = dir;
    c->LoadAnimation();
    ShareBodyLayers(c);
}

inline void ForgetSharedPalettes(CCharacter* c) {
    for (int s = 1; s < kLayers; ++s) c->m_partPalettes[s] = nullptr;
}

// What Draw composes for a figure: the first frames of its first `effects` effects and of its
// part layers, at its anchor.
inline void AddFigureDraws(const CCharacter& c, int effects, std::vector<PlainDraw>& out) {
    int ax, ay;
    c.ScreenAnchor(&ax, &ay, true);
    for (int e = 0; e < effects; ++e)
        if (CAnimation* a = PerformAnimation(c.magic[e])) out.push_back({&a->m_frames[0], ax, ay, kDrawOpaque, 0});
    for (int s = 0; s < kLayers; ++s)
        if (CDirAnimation* a = c.PartAnimation(s))
            if (CPooledSprite* sprite = a->Frame(c.cur_dir, 0))
                out.push_back({sprite, ax, ay, kDrawPalette, reinterpret_cast<intptr_t>(c.m_partPalettes[s])});
}

inline void Compose(WCanvas& canvas, const std::vector<PlainDraw>& draws) {
    for (const PlainDraw& d : draws) {
        if (d.mode != kDrawOpaque) d.sprite->SetUserData(d.user);
        canvas.SetPos(d.x, d.y).Draw(*d.sprite, d.mode);
    }
}

}  // namespace bench_figures
