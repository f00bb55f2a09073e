// The scene's effects in the frame: the ground-effect nodes before and after the scene, the
// after-images of bodies left on the ground, the effect list's layers, the dying hero in front
// of the dimming and the ambient creatures.
#include <algorithm>

#include "client/actor/character.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"

namespace {
// The screen point of a node's cell, relative to the hero's cell at the view's centre.
void NodePoint(const GroundEffectNode& node, int* x, int* y) {
    const CCharacter* hero = g_heroCharacter;
    const int heroX = hero ? hero->x : 0, heroY = hero ? hero->y : 0;
    const int baseX = g_mainWindow ? g_mainWindow->base_canvas_x : 96;
    const int baseY = g_mainWindow ? g_mainWindow->base_canvas_y : 64;
    *x = (node.x - heroX) * 48 + baseX + 430;
    *y = (heroY - node.y) * 32 + baseY + 314;
}
}  // namespace

void CWinGame::DrawGroundEffects(WCanvas& canvas, bool upperLayers) {
    for (GroundEffectNode* n = g_groundEffects; n;) {
        CAnimation* anim = n->animation.get();
        // Bodies are after-images; a node without frames is skipped.
        if (n->character || !anim || (n->layer >= 2) != upperLayers || !anim->m_frames || anim->m_frameCount <= 0) {
            n = n->next;
            continue;
        }
        const int divisor = n->divisor > 0 ? n->divisor : 1;
        const int total = anim->m_frameCount * divisor;
        n->counter = std::clamp(n->counter, 0, total - 1);
        int x = 0, y = 0;
        NodePoint(*n, &x, &y);
        canvas.SetPos(x, y);
        canvas.Draw(anim->m_frames[n->counter / divisor], kDrawOpaque);
        if (++n->counter < total) {
            n = n->next;
        } else if (n->followUp != -1 && n->followUp != 0) {
            // The follow-up plays once, then the node ends as a one-shot. A follow-up without
            // an animation ends the node at once: skipped for ever, it would never be removed.
            n->animation = PerformAnimationShared(GetPerformAnimation(n->followUp));
            n->followUp = -1;
            n->counter = 0;
            n = n->animation ? n->next : RemoveGroundEffect(n);
        } else if (n->mode == 2) {
            n->counter = 0;
            n = n->next;
        } else {
            n = RemoveGroundEffect(n);
        }
    }
}

void CWinGame::DrawAfterImages(WCanvas& canvas) {
    for (GroundEffectNode* n = g_groundEffects; n;) {
        CCharacter* c = n->character;
        if (!c) {
            n = n->next;
            continue;
        }
        c->if_blit = m_frameCount;
        int x = 0, y = 0;
        NodePoint(*n, &x, &y);
        c->DrawAt(canvas, x, y - 12, nullptr);
        ++n->counter;
        if (n->counter >= 40) {
            c->id = -1;
            n = RemoveGroundEffect(n);
            continue;
        }
        if (n->counter >= 20) c->m_alpha = std::max(2, (40 - n->counter) * 255 / 20);
        n = n->next;
    }
}

void CWinGame::DrawSceneEffects(WCanvas& canvas, int layer) {
    if (!g_mainWindow) return;
    if (layer == 0) g_mainWindow->FreeDistantEffects();
    g_mainWindow->DrawEffects(canvas, &m_map, layer);
}

void CWinGame::DrawHeroInFront(WCanvas& canvas) {
    if (g_heroCharacter) g_heroCharacter->Draw(canvas, &m_map);
}

bool CWinGame::SpawnAmbient(int kind) { return SpawnAmbientCreature(kind); }
