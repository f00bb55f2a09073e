// Drawing a figure in a window's frame (character select and creation, the person window's
// figures and the like): an animation clock of its own, by the preview mode the window set.
#include <algorithm>
#include <cstring>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/char_order_table.h"
#include "client/actor/hero_preview.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

// Shared by every showcase preview (modes 2-4): the calls in action 1 and the next action shown.
int g_showcaseCalls = 0;
// Steps 1, 2, then 5 to 10, then 0 again; 3 and 4 are passed over. It is global, so with several
// showcase previews each takes the action where the previous one left off.
int g_showcaseAction = 0;

// For example 11 gives 3, but -3 stays -3 and does not become 5.
int Mod8(int v) { return v % 8; }   // the remainder keeps the sign, as the facing always did

}  // namespace

// Both values go back together, or the first change would come early or start in the middle of the
// sequence. A figure already showing an action plays that one out first.
void ResetPreviewShowcase() {
    g_showcaseCalls = 0;
    g_showcaseAction = 0;
}

// The figure's feet are at (px, py). Each call moves the clock CountChar on by 10, so the speed
// follows the number of calls and not the time passed; drawing a figure twice in one frame makes
// it run twice as fast.
void CCharacter::DrawAt(WCanvas& canvas, int px, int py, WBitmap* offscreen) {
    if (iFlag < 0 || iFlag > kPerson) return;
    if_blit = g_winGame ? g_winGame->m_frameCount : if_blit;
    // A loaded part whose cache serial differs from the count noted for it no longer holds this
    // figure's pictures. One mismatch is enough, because LoadAnimation works on the whole figure;
    // parts with a count of 0 are not checked.
    for (int s = 0; s < kParts; ++s)
        if (tcp[s] && counts[s] != 0 && tcp[s]->serial != counts[s]) {
            LoadAnimation();
            break;
        }
    const int mode = m_previewMode;
    // 2. The dead still.
    if (mode == 0 && action == 3) {
        // The last frame is held and the clock is left alone. With maxframe 0 the frame stays at 0
        // instead of going to -1.
        cur_dir = Mod8(cur_dir);
        cur_frame = std::max(maxframe - 1, 0);
        ComputePartOrder();
        if (is_trans > 0)
            DrawSlots(canvas, px, py, kDrawBlend, is_trans);
        else
            DrawSlots(canvas, px, py, kDrawPalette, 0);
        return;
    }
    // framecount is a divisor below, so zero must be replaced before either loop uses it.
    if (framecount == 0) framecount = 16;
    // 3. Monsters by image: their own loop of slot 0.
    if (cloth == 99) {
        // With framecount 16 and maxframe 8, the clock reaches 130 and 130 / 16 = 8 is past the
        // end: frame 7 is shown once more and the clock restarts from 0.
        CountChar += 10;
        int frame = std::max(CountChar / framecount, 0);
        if (frame >= maxframe) {
            frame = std::max(maxframe - 1, 0);
            CountChar = 0;
        }
        cur_frame = frame;
        CDirAnimation* a = PartAnimation(0);
        if (!a) return;
        CPooledSprite* sprite = a->Frame(std::clamp(cur_dir, 0, a->m_directions - 1),
                                         std::clamp(cur_frame, 0, a->m_framesPerDirection - 1));
        if (!sprite) return;
        // The palette travels to the draw call as a pointer in the sprite's user data, so it has
        // to be set right before drawing.
        if (m_previewTinted && m_partPalettes[0]) {
            sprite->SetUserData(reinterpret_cast<intptr_t>(m_partPalettes[0]));
            canvas.SetPos(px, py).Draw(*sprite, kDrawPalette);
        } else {
            canvas.SetPos(px, py).Draw(*sprite, kDrawOpaque);
        }
        return;
    }
    // A living figure in mode 0 ends here undrawn, as does a mode outside 1 to 4; the dead and the
    // cloth 99 figures have already returned.
    if (mode <= 0 || mode > 4) return;

    const int fps = m_framesPerStep;
    if (mode == 1) {
        // 4. Idle shuffle.
        const int length = (action == 2 ? 2 : 1) * framecount * maxframe - fps;
        // With framecount 16, maxframe 8 and m_framesPerStep 10 the length is 118, so the clock
        // stops at 120 and 120 / 16 holds the last frame, 7. With is_trans other than -1 the
        // figure goes over to action 4; at -1, actions 3 and 4 stay on that last frame.
        if (CountChar < length) {
            CountChar += 10;
        } else if (is_trans != -1) {
            CountChar = 0;
            if (action != 4) {
                action = 4;
                LoadAnimation();
            }
        } else if (action != 3 && action != 4) {
            CountChar = 0;
            if (action == 1) {
                // Two draws: one time in three a new action is picked, and one of the three picks
                // is action 1 again, so about two rounds in nine bring a change.
                if (RandNext() % 3 == 0) {
                    static constexpr int kIdle[3] = {1, 9, 6};
                    action = kIdle[RandNext() % 3];
                }
            } else if (action == 6 || action == 9) {
                action = 11;
            } else {
                action = 1;
            }
            LoadAnimation();
        }
        cur_dir = Mod8(cur_dir);
    } else {
        // 5. Showcase: the actions in turn.
        if (action < 1 || action > 11) action = 1;
        CountChar += 10;
        const int length = framecount * maxframe - fps;
        if (action == 1) {
            if (CountChar >= length) CountChar = 0;
            // 32 calls are counted and the next one starts the new action. Previews standing in
            // action 1 count together, so two of them wait about half as many calls each.
            if (g_showcaseCalls < 32) {
                ++g_showcaseCalls;
            } else {
                g_showcaseCalls = 0;
                action = g_showcaseAction;
                CountChar = 0;
                LoadAnimation();
                int next = g_showcaseAction + 1;
                if (next == 3 || next == 4)
                    next = 5;
                else if (next == 5 && g_layeredCharacters)
                    next = 1;
                else if (next >= 11)
                    next = 0;
                g_showcaseAction = next;
            }
        } else if (CountChar >= length) {
            CountChar = 0;
            // Actions 6 to 10 lead into 11 before the figure stands in action 1 again; the others
            // go straight back to 1.
            action = action >= 6 && action <= 10 ? 11 : 1;
            LoadAnimation();
        }
    }
    // 6. The frame and the parts.
    if (framecount == 0) framecount = 16;
    // Action 2 holds each frame twice as long, matching the doubled length in the idle branch.
    const int duration = action == 2 ? 2 * framecount : framecount;
    cur_frame = std::min(CountChar / std::max(duration, 1), std::max(maxframe - 1, 0));
    if (mode >= 2 && g_layeredCharacters && action == 11) cur_frame = 1;
    ComputePartOrder();
    const bool blend = mode >= 2 && is_trans > 0;
    const int drawMode = blend ? kDrawBlend : kDrawPalette;
    if (!offscreen || !offscreen->IsValid() || mode < 2) {
        DrawSlots(canvas, px, py, drawMode, is_trans);
        return;
    }
    // Composed into the window's picture: the figure stands around the picture's centre bottom,
    // in front of what the picture held, and the picture goes onto the canvas.
    const int w = offscreen->GetW(), h = offscreen->GetH();
    const size_t n = size_t(w) * size_t(h);
    static std::vector<WPixel> behind;   // one buffer for every call (main thread only)
    // The old picture must be copied before Clear wipes it: the figure is drawn first and the
    // saved pixels are then put in behind it.
    behind.assign(offscreen->Pixels(), offscreen->Pixels() + n);
    offscreen->Clear(0);
    DrawSlots(*offscreen, w / 2, h, drawMode, is_trans);
    WPixel* pixels = offscreen->PixelData();
    uint8_t* cover = offscreen->CoverData();
    for (size_t i = 0; i < n; ++i) WCanvas::PutOpaque(pixels[i], cover[i], behind[i]);
    offscreen->SetUserData(is_trans);
    // (px, py) is the picture's bottom centre: a 200 by 300 picture at (400, 500) has its top left
    // corner at (300, 200).
    canvas.SetPos(px - w / 2, py - h).Draw(*offscreen, kDrawOpaque);
}

// Reset comes first and LoadAnimation last, so the pictures are loaded for the finished look.
// Without a hero the figure keeps its reset look but still gets the preview settings.
void DressAsHero(CCharacter* figure, bool withMount) {
    if (!figure) return;
    figure->Reset();
    if (const CCharacter* hero = g_heroCharacter) {
        figure->cloth = hero->cloth;
        figure->hair = hero->hair;
        figure->weapon = hero->weapon;
        figure->weaponlevel = hero->weaponlevel;
        if (withMount) {
            figure->m_mountId = hero->m_mountId;
            figure->m_mountColour = hero->m_mountColour;
        }
        // LookMember answers null for a look without a member, which is skipped; the hero's member
        // is then found by the same number. The const_cast is for the call alone, as the hero is
        // just read.
        for (int look = 1; look <= 7; ++look)
            if (int32_t* to = LookMember(figure, look)) *to = *LookMember(const_cast<CCharacter*>(hero), look);
        std::memcpy(figure->m_partColours, hero->m_partColours, sizeof figure->m_partColours);
    }
    figure->action = 1;
    figure->iFlag = CCharacter::kOwn;
    figure->cur_dir = 0;
    figure->m_previewMode = 2;
    figure->m_partsDirty = 1;
    if (figure->cloth != 0) figure->LoadAnimation();
}
