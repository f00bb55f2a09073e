// Drawing a scene character once per frame: ground items with their shimmer, flying and area
// effects, and persons with their part layers, the effects playing on them, selection rings,
// number pop-ups and their overhead texts.
#include <algorithm>
#include <cstring>

#include "client/actor/animation_set.h"
#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/char_order_table.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// Puts one scene record on the canvas by choosing a single path from its kind and state: stall
// sign, ground item, flying or area effect, test view, dash, translucent figure, or the full
// person. Persons first get their part order and anchor point, which the slot and effect drawing
// then use. Layers go from front to back, so texts and front effects precede the body, and rings
// and rear effects follow it. Drawing also advances state: pop-up ages, shimmer and ring ticks
// move once per drawn frame, and the person paths end by clearing m_moved. The canvas's changed
// flag is shared and put back after use.
int g_drawnCharacterCount = 0;
uint8_t g_npcNameTint = 0;
int g_expPopupAge = 0;
int g_petPopupAge = 0;
int g_levelUpAge = 0;

namespace {

constexpr int kAmbientBody = 100;
constexpr int kSpecialItemFirst = 152271;
constexpr int kSpecialItems = 11;
constexpr int kOwnTaskMark = 820000;
constexpr int kOtherTaskMark = 820002;

// Raises the canvas's changed flag for one draw when `changed`, and puts it back afterwards.
class ChangeMark {
public:
    // A false `changed` leaves the flag as the caller set it, so an inner mark cannot cancel an
    // outer one. The object needs a name and a block of its own, because the old value returns
    // when it goes out of scope, early returns included.
    ChangeMark(WCanvas& canvas, bool changed) : m_canvas(canvas), m_saved(canvas.GetChange()) {
        if (changed) canvas.Change();
    }
    ~ChangeMark() { m_canvas.SetChange(m_saved); }
    ChangeMark(const ChangeMark&) = delete;
    ChangeMark& operator=(const ChangeMark&) = delete;

private:
    WCanvas& m_canvas;
    int m_saved;
};

bool FullRedraw() { return g_winGame && g_winGame->m_redrawAll; }

// A null or invalid sprite is skipped, so callers can pass on a failed lookup. The meaning of
// `user` depends on the mode: a palette address for kDrawPalette, a strength for kDrawBlend. An
// opaque draw ignores it and leaves the sprite's earlier user data in place.
void DrawSprite(WCanvas& canvas, WObject* sprite, int x, int y, int mode, intptr_t user) {
    if (!sprite || !sprite->IsValid()) return;
    if (mode != kDrawOpaque) sprite->SetUserData(user);
    canvas.SetPos(x, y).Draw(*sprite, mode);
}

// Frames past the end hold the last picture: frame 12 of an 8-frame animation gives frame 7. The
// empty test comes first because the clamp needs at least one frame.
CPooledSprite* AnimFrame(const CAnimation* a, int frame) {
    if (!a || !a->m_frames || a->m_frameCount <= 0) return nullptr;
    return &a->m_frames[std::clamp(frame, 0, a->m_frameCount - 1)];
}

bool IsOwnPet(const CCharacter& c) { return g_hero && c.id > 0 && g_hero->FindPet(c.id) >= 0; }

}  // namespace

const CharacterArt& CharacterArt::FromGame() {
    // Nothing but addresses inside the game screen: they stay the same for as long as the same
    // screen stands, so they are gathered once per screen instead of once per figure and frame.
    static CharacterArt art;
    static const CWinGame* gatheredFor = nullptr;
    // The test compares the screen's address alone, so a pointer gathered below must lie within
    // the screen object; one into storage that the screen can reallocate would go stale.
    if (g_winGame == gatheredFor) return art;
    gatheredFor = g_winGame;
    // Clearing before the null test drops the pointers into the old screen once no screen stands;
    // callers then get null pictures and have to test for them.
    art = CharacterArt();
    if (!g_winGame) return art;
    CWinGame& g = *g_winGame;
    art.shimmer[0] = &g.m_performAnims[0];
    art.shimmer[1] = &g.m_performAnims[1];
    // The special pictures follow the two shimmers in the same array: item 152273 has k = 2 and
    // uses entry 4.
    for (int k = 0; k < kSpecialItems; ++k) art.special[k] = &g.m_performAnims[2 + k];
    art.expAdd = &g.m_effectAnims[0];
    art.levelUp = &g.m_effectAnims[1];
    art.dodge = &g.m_effectAnims[2];
    art.ringBlue = &g.m_effectAnims[3];
    art.ringRed = &g.m_effectAnims[4];
    for (int s = 0; s < 7; ++s)
        for (int k = 0; k < 4; ++k) art.digits[s][k] = &g.m_digitSets[s][k];
    art.overlay = &g.m_selectImages[2].m_sprite;
    art.numberMark = &g.m_criticalMark.m_sprite;
    art.barFrame = &g.m_bloodImages[0].m_sprite;
    art.barCover = &g.m_bloodImages[1].m_sprite;
    art.petBarFrame = &g.m_bloodImages[2].m_sprite;
    art.petBarCover = &g.m_bloodImages[3].m_sprite;
    art.ringBar = &g.m_magicPictures[0].m_sprite;
    art.ringCover = &g.m_magicPictures[1].m_sprite;
    return art;
}

// A cell is 48 pixels wide and 32 high, and a larger y lies higher on the screen. With the own
// record on (100, 50), a figure on (102, 51) and zero base offsets, the result is 96 + 430 = 526
// and -32 + 302 = 270. Positive step offsets shift the figure left and up.
void CCharacter::ScreenAnchor(int* ax, int* ay, bool withOffsets) const {
    const CMainWindow* mw = g_mainWindow;
    const int viewX = mw ? mw->m_viewX : 0, viewY = mw ? mw->m_viewY : 0;
    const int baseX = mw ? mw->base_canvas_x : 0, baseY = mw ? mw->base_canvas_y : 0;
    // The own record returns before its cell or offsets are read, so `withOffsets` makes no
    // difference to it.
    if (iFlag == kOwn) {
        *ax = viewX + 430;
        *ay = viewY + 302;
        return;
    }
    const CCharacter* own = g_heroCharacter;
    const int ox = own ? own->x : 0, oy = own ? own->y : 0;
    *ax = (x - ox) * 48 + baseX + 430 - (withOffsets ? deltax : 0);
    *ay = (oy - y) * 32 + baseY + 302 - (withOffsets ? deltay : 0);
}

// Walks `order`, which must have been computed for this frame's facing and pose, and skips entries
// outside the slot range. Empty slots and slots whose cache entry now holds another file give no
// animation and are left out.
int CCharacter::DrawSlots(WCanvas& canvas, int ax, int ay, int mode, int alpha, int frameOverride, bool skipWeaponLight,
                          bool filledOnly) {
    int drawn = 0;
    for (int i = 0; i < kParts; ++i) {
        const int slot = order[i];
        if (slot < 0 || slot >= kParts) continue;
        if (skipWeaponLight && (slot == 8 || slot == 9)) continue;
        CDirAnimation* a = PartAnimation(slot);
        if (!a || a->m_framesPerDirection <= 0) continue;
        const int frame = frameOverride >= 0 ? frameOverride : cur_frame;
        CPooledSprite* sprite = a->Frame(cur_dir, frame);
        // When the exact frame is missing, the nearest valid direction and frame stand in, so a
        // part with fewer frames than the body stays visible. `filledOnly` turns this off and
        // leaves such a part undrawn.
        if (!sprite && !filledOnly) sprite = a->Frame(std::clamp(cur_dir, 0, a->m_directions - 1),
                                                      std::clamp(frame, 0, a->m_framesPerDirection - 1));
        if (!sprite) continue;
        int m = mode;
        intptr_t user = alpha;
        // A slot without a palette of its own is drawn opaque, since palette mode would otherwise
        // receive a null address. The change is made in the local `m`, so the next slot starts
        // from the caller's mode again.
        if (m == kDrawPalette) {
            if (m_partPalettes[slot])
                user = reinterpret_cast<intptr_t>(m_partPalettes[slot]);
            else
                m = kDrawOpaque;
        }
        DrawSprite(canvas, sprite, ax, ay, m, user);
        ++drawn;
    }
    return drawn;
}

// Called twice per person: layers 2 and up before the body, layers 1 and below after it. The own
// task mark is held back in the first pass and drawn last, only when its flag is 2 and that pass
// met no other task mark. Slots with a flag of zero or less are not drawn.
void CCharacter::DrawEffectLayer(WCanvas& canvas, int ax, int ay, bool beforeBody) {
    const int saved = canvas.GetChange();
    const int ownMark = GetPerformAnimation(kOwnTaskMark);
    const int otherMark = GetPerformAnimation(kOtherTaskMark);
    int remembered = -1;
    bool otherNoted = false;
    auto drawEntry = [&](int s) {
        CAnimation* a = PerformAnimation(magic[s]);
        if (!a) return;
        // mcount is the number of ticks each frame lasts, with 0 counting as 1 to avoid dividing
        // by zero. Tick 10 with mcount 4 shows frame 2.
        const int ticks = mcount[s] == 0 ? 1 : mcount[s];
        const int frame = m_magicTick[s] / ticks;
        // The changed flag is raised only for a new frame, a full redraw or a moved figure.
        // m_moved must therefore stay set until both effect passes are done, which is why DrawWith
        // clears it last.
        const bool changed = frame != m_magicShown[s] || FullRedraw() || m_moved;
        m_magicShown[s] = frame;
        ChangeMark mark(canvas, changed);
        DrawSprite(canvas, AnimFrame(a, frame), ax, ay, kDrawOpaque, 0);
    };
    for (int s = 0; s < kEffects; ++s) {
        if (magic[s] <= 0 || magic[s] > kPerformSlots || mflag[s] <= 0) continue;
        if (beforeBody ? m_magicLayer[s] < 2 : m_magicLayer[s] > 1) continue;
        if (beforeBody && magic[s] == ownMark) {
            remembered = s;
            continue;
        }
        if (magic[s] == otherMark) otherNoted = true;
        drawEntry(s);
    }
    canvas.SetChange(saved);
    if (beforeBody && !otherNoted && remembered >= 0 && mflag[remembered] == 2) drawEntry(remembered);
}

bool CCharacter::ShowsTexts() const {
    // The steps of DrawWith that end before the texts.
    const bool own = iFlag == kOwn;
    // These tests mirror the exits of DrawWith and have to change together with them, or the texts
    // would be reported for figures that show none.
    if ((is_player > 0 && !own && !g_showOtherPlayers) || id == -1) return false;
    if (iFlag == kGroundItem || iFlag == kFlyingEffect || iFlag == kAreaEffect) return false;
    if (own && g_charTestMode > 0) return false;
    // The dash is tested before the translucent kind because DrawWith does the same: a dashing
    // figure of cType 64 still gets its texts.
    if (rush > 0) return true;
    if (cType == 64) return false;
    // Only an effect whose animation can be had hides the figure; if the lookup gives null, the
    // body and texts are drawn as usual.
    return !(pre_magic[0].slot > 0 && pre_magic[0].slot <= kPerformSlots && PerformAnimation(pre_magic[0].slot));
}

void CCharacter::Draw(WCanvas& canvas, CMapGrid* grid) {
    DrawWith(canvas, grid, CharacterArt::FromGame());
}

void CCharacter::DrawWith(WCanvas& canvas, CMapGrid* grid, const CharacterArt& art) {
    const bool own = iFlag == kOwn;
    // 1. Other players hidden: only their stall sign.
    if (is_player > 0 && !own && !g_showOtherPlayers) {
        DrawStallSign(canvas);
        return;
    }
    // 2.
    if (g_layeredCharacters && action == 11) cur_frame = 1;
    // 3.
    if (iFlag < kGroundItem) ++g_drawnCharacterCount;
    if (id == -1) return;

    // 4. Ground items.
    if (iFlag == kGroundItem) {
        int ax, ay;
        ScreenAnchor(&ax, &ay, false);
        CPicture* bag = GetItemBagImage(m_itemId);
        WSprite* bagSprite = bag ? &bag->m_sprite : nullptr;
        const int k = m_itemId - kSpecialItemFirst;
        // The special items are the eleven ids 152271 to 152281. Their animation moves one frame
        // per draw, and the bag picture is blended in faintly after it.
        if (k >= 0 && k < kSpecialItems) {
            const CAnimation* sp = art.special[k];
            if (sp && sp->m_frameCount > 0) {
                m_shimmerFrame = (m_shimmerFrame + 1) % sp->m_frameCount;
                ChangeMark mark(canvas, true);
                DrawSprite(canvas, AnimFrame(sp, m_shimmerFrame), ax, ay, kDrawOpaque, 0);
            }
            DrawSprite(canvas, bagSprite, ax, ay, kDrawBlend, 50);
            return;
        }
        const CAnimation* sh = art.shimmer[0];
        const int frames = sh ? sh->m_frameCount : 0;
        // Each shimmer frame lasts four draws, so with 10 frames it plays while the clock is 0 to
        // 39 and then rests. The first shimmer's length times both.
        if (m_shimmerClock < 4 * frames) {
            ChangeMark mark(canvas, true);
            for (const CAnimation* s : art.shimmer) DrawSprite(canvas, AnimFrame(s, m_shimmerClock / 4), ax, ay, kDrawOpaque, 0);
        }
        ++m_shimmerClock;
        // At 512 the clock either returns to 0 and shimmers at once, or jumps past the shimmer to
        // shorten the rest. With 10 frames and a draw of 3 it becomes (10 + 24) * 4 = 136, leaving
        // 376 draws without shimmer. The random starts keep items from glittering in step.
        if (m_shimmerClock >= 512)
            m_shimmerClock = RandNext() % 2 == 0 ? 0 : (frames + 8 * (RandNext() % 10)) * 4;
        if (is_trans >= 1)
            DrawSprite(canvas, bagSprite, ax, ay, kDrawBlend, 191);
        else
            DrawSprite(canvas, bagSprite, ax, ay, kDrawOpaque, 0);
        return;
    }

    // 5. Flying and area effects.
    if (iFlag == kFlyingEffect || iFlag == kAreaEffect) {
        ChangeMark mark(canvas, true);
        const CMainWindow* mw = g_mainWindow;
        const CCharacter* ownRec = g_heroCharacter;
        const int ox = ownRec ? ownRec->x : 0, oy = ownRec ? ownRec->y : 0;
        // The place is the start cell plus the travelled pixels in rush_x[0] and rush_y[0], and
        // its base line is 270, one cell height above the 302 of ScreenAnchor. With the own record
        // on (100, 50), a start cell of (103, 52), travel of (10, -6) and zero base offsets, it is
        // (584, 200).
        const int px = (rush_bx - ox) * 48 + rush_x[0] + (mw ? mw->base_canvas_x : 0) + 430;
        const int py = (oy - rush_by) * 32 + rush_y[0] + (mw ? mw->base_canvas_y : 0) + 270;
        // The value -2 selects a preloaded effect by m_effectId, with LastDir as its direction.
        // Otherwise a flying effect uses LastDir as the frame number, one picture per direction up
        // to 16, and an area effect draws nothing here.
        if (magic[0] == -2) {
            CDirAnimation* a = LoadedPreloadedEffect(m_effectId);
            if (!a) return;
            LastDir = std::clamp(LastDir, 0, a->m_directions - 1);
            cur_frame = std::clamp(cur_frame, 0, a->m_framesPerDirection - 1);
            DrawSprite(canvas, a->Frame(LastDir, cur_frame), px, py, kDrawOpaque, 0);
        } else if (iFlag == kFlyingEffect && magic[0] > 0) {
            CAnimation* a = PerformAnimation(magic[0]);
            if (a && LastDir >= 0 && LastDir < 16 && LastDir < a->m_frameCount)
                DrawSprite(canvas, AnimFrame(a, LastDir), px, py, kDrawOpaque, 0);
        }
        return;
    }

    // 6. Persons.
    if (g_layeredCharacters) ComputeLayeredPartOrder(); else ComputePartOrder();
    int ax, ay;
    ScreenAnchor(&ax, &ay, true);
    // The shake is added to the anchor once, so the pop-ups, effects, body and rings drawn from it
    // move together.
    if (g_winGame && g_winGame->m_screenShake.Running()) {
        ax += g_winGame->m_screenShake.GetOffsetX();
        ay += g_winGame->m_screenShake.GetOffsetY();
    }
    const bool ambient = cloth == kAmbientBody;

    // 7. The developer character test shows the own figure bare: mode 5 all its parts, the
    // other modes the body alone with its shadow; no texts, effects or rings.
    if (own && g_charTestMode > 0) {
        cur_frame = std::clamp(cur_frame, 0, std::max(maxframe - 1, 0));
        if (g_charTestMode == 5) {
            DrawSlots(canvas, ax, ay, kDrawPalette, 0);
        } else {
            if (CDirAnimation* body = PartAnimation(0)) {
                CPooledSprite* sprite = body->Frame(cur_dir, cur_frame);
                if (!sprite && body->m_directions > 0)
                    sprite = body->Frame(std::clamp(cur_dir, 0, body->m_directions - 1), cur_frame);
                if (m_partPalettes[0])
                    DrawSprite(canvas, sprite, ax, ay, kDrawPalette, reinterpret_cast<intptr_t>(m_partPalettes[0]));
                else
                    DrawSprite(canvas, sprite, ax, ay, kDrawOpaque, 0);
            }
            DrawSprite(canvas, art.overlay, ax, ay, kDrawOpaque, 0);
        }
        // Every person path that returns early clears m_moved itself; otherwise the next frame
        // would still count the figure as moved and mark it changed.
        m_moved = 0;
        return;
    }

    // 8. Dash: the trail of earlier images, then the figure at its moved place.
    if (rush > 0) {
        const int mx = ax + rush_dx, my = ay - rush_dy;
        // This path ends before the pop-ups, effects and rings, so the pop-up ages and the ring
        // tick are not advanced here during a dash.
        DrawCharacterTexts(canvas, *this, art);
        ChangeMark mark(canvas, true);
        int tx, ty;
        {
            // The trail stands on the dash's start cell.
            const int sx = x, sy = y, sdx = deltax, sdy = deltay;
            x = rush_bx;
            y = rush_by;
            deltax = deltay = 0;
            ScreenAnchor(&tx, &ty, false);
            x = sx;
            y = sy;
            deltax = sdx;
            deltay = sdy;
        }
        // The cap keeps the index inside the ten trail entries even if rush_index has counted
        // further. Slots 8 and 9, the weapon lights, leave no trail.
        for (int k = std::min(rush_index, kRushTrail) - 1; k >= 0; --k) {
            for (int i = 0; i < kParts; ++i) {
                const int slot = order[i];
                if (slot < 0 || slot >= kParts || slot == 8 || slot == 9) continue;
                CDirAnimation* a = PartAnimation(slot);
                if (!a) continue;
                DrawSprite(canvas, a->Frame(cur_dir, rush_frame[k]), tx + rush_x[k], ty - rush_y[k], kDrawBlend,
                           m_rushGhostLife[k]);
                m_rushGhostLife[k] = std::max(0, m_rushGhostLife[k] - 1);
            }
        }
        cur_frame = std::clamp(cur_frame, 0, std::max(maxframe - 1, 0));
        DrawSlots(canvas, mx, my, kDrawPalette, 0);
        m_moved = 0;
        return;
    }

    // 9. Translucent figures with afterimages.
    if (cType == 64) {
        DrawSlots(canvas, ax, ay, kDrawBlend, m_alpha);
        const int fps = m_framesPerStep > 0 ? m_framesPerStep : 1;
        // CountChar - 5 * framecount is the progress of the step, and 16 * fps is a whole step.
        // Afterimages start at 5 * fps, so even the third, which lags by 3 * fps, has a positive
        // distance from the start cell.
        if ((deltax != 0 || deltay != 0) && CountChar >= 5 * (framecount + fps)) {
            int cx, cy;
            ScreenAnchor(&cx, &cy, false);
            for (int k = 1; k <= 3; ++k) {
                const int alpha = m_alpha - 20 * k;
                if (alpha <= 0) continue;
                int gx, gy;
                // Past a whole step the distance is held at 15, 14 and 13 sixteenths. Before that
                // it follows the progress: with fps 8, progress 80 and one cell to the right, the
                // images stand at 72 * 48 / 128 = 27, then 24 and 21 pixels.
                if (CountChar - 5 * framecount >= 16 * fps) {
                    gx = (end_x - x) * 48 * (16 - k) / 16;
                    gy = (y - end_y) * 32 * (16 - k) / 16;
                } else {
                    const int s = CountChar - 5 * framecount - k * fps;
                    gx = (end_x - x) * s * 48 / (16 * fps);
                    gy = (y - end_y) * s * 32 / (16 * fps);
                }
                // Afterimages always show frame 5, whatever frame the figure itself is in. With
                // m_alpha 150 their strengths are 130, 110 and 90; those at zero or below are
                // skipped.
                DrawSlots(canvas, cx + gx, cy + gy, kDrawBlend, alpha, 5);
            }
        }
        m_moved = 0;
        return;
    }

    // 10. Number pop-ups, the level-up sprite and the dodge marks.
    {
        ChangeMark mark(canvas, true);
        // Drawing uses up the request: the age runs from 0 to 100, then both age and flag are
        // cleared. The age advances even without a game screen, so the flag cannot stay set for
        // want of one.
        if (own && g_hero && g_hero->m_expChanged) {
            if (g_winGame) g_winGame->DrawNumberPopup(canvas, ax, ay - 120, g_expPopupAge, g_hero->m_expGain);
            if (++g_expPopupAge > 100) {
                g_expPopupAge = 0;
                g_hero->m_expChanged = 0;
            }
        } else if (!own && g_hero && IsOwnPet(*this)) {
            const int p = g_hero->FindPet(id);
            if (p >= 0 && g_hero->m_petGainChanged[p]) {
                if (g_winGame) g_winGame->DrawNumberPopup(canvas, ax, ay - 120, g_petPopupAge, g_hero->m_petGain[p]);
                if (++g_petPopupAge > 100) {
                    g_petPopupAge = 0;
                    g_hero->m_petGainChanged[p] = 0;
                }
            }
        }
        if (own && g_hero && g_hero->m_levelUp) {
            if (g_winGame && art.levelUp) g_winGame->DrawRisingSprite(canvas, ax, ay - 110, g_levelUpAge, *art.levelUp, 2);
            if (++g_levelUpAge > 100) {
                g_levelUpAge = 0;
                g_hero->m_levelUp = 0;
            }
        }
        // An age of 0 marks a free entry, so a dodge mark has to start at 1 or more and is shown
        // for ages up to 100.
        for (int32_t& age : m_dodgeAge) {
            if (age <= 0) continue;
            if (g_winGame && art.dodge) g_winGame->DrawRisingSprite(canvas, ax, ay - 110, age, *art.dodge, 1);
            if (++age > 100) age = 0;
        }
    }

    // 11. Effects waiting for the end of an action.
    for (const PendingEffect& fx : next_magic) {
        if (fx.slot <= 0 || fx.slot > kPerformSlots) continue;
        CAnimation* a = PerformAnimation(fx.slot);
        if (!a) continue;
        DrawSprite(canvas, AnimFrame(a, fx.value / (fx.mcount ? fx.mcount : 1)), ax, ay, kDrawOpaque, 0);
    }
    // 12. An effect before the action hides the figure.
    if (pre_magic[0].slot > 0 && pre_magic[0].slot <= kPerformSlots) {
        // The return comes only when the animation exists. It leaves out texts, effects, body and
        // rings, while the pop-ups above have already been drawn and aged.
        if (CAnimation* a = PerformAnimation(pre_magic[0].slot)) {
            ChangeMark mark(canvas, true);
            DrawSprite(canvas, AnimFrame(a, pre_magic[0].value / (pre_magic[0].mcount ? pre_magic[0].mcount : 1)), ax, ay,
                       kDrawOpaque, 0);
            m_moved = 0;
            return;
        }
    }

    // 13. Texts and the signature box.
    DrawCharacterTexts(canvas, *this, art);
    DrawSignatureBox(canvas);

    // 14. Effects in front of the body.
    DrawEffectLayer(canvas, ax, ay, true);

    // 15. The body.
    cur_dir = std::clamp(cur_dir, 0, std::max(maxdir - 1, 0));
    // The inner max keeps the upper bound at 0 when maxframe is 0, since std::clamp requires a
    // lower bound no greater than the upper one.
    cur_frame = std::clamp(cur_frame, 0, std::max(maxframe - 1, 0));
    {
        const bool changed = cur_frame != m_lastDrawnFrame || (own && FullRedraw()) || m_moved;
        m_lastDrawnFrame = cur_frame;
        ChangeMark mark(canvas, changed);
        // Stealth overrides m_alpha, and -1 means no translucency. Blended drawing passes a
        // strength where palette mode passes a palette, so the tinted part palettes show only in
        // the middle case.
        if (m_stealthed)
            DrawSlots(canvas, ax, ay, kDrawBlend, 150);
        else if (m_alpha == -1)
            DrawSlots(canvas, ax, ay, kDrawPalette, 0);
        else
            DrawSlots(canvas, ax, ay, kDrawBlend, m_alpha);
        if (!ambient) DrawSprite(canvas, art.overlay, ax, ay, kDrawOpaque, 0);
    }

    // 16. Selection rings.
    if (!ambient) {
        // Records are reused, so the id is compared as well as the pointer; otherwise a new figure
        // in the same record would inherit the selection. A dead figure loses its ring.
        const bool selected = g_selectedCharacter == this && g_selectedCharacterId == id && !if_die;
        if (is_trans == 1 || selected || m_inAreaTarget) {
            const bool attackable = g_winGame && g_winGame->IsAttackable(*this);
            const CAnimation* ring = attackable ? art.ringRed : art.ringBlue;
            const int frames = ring ? ring->m_frameCount : 0;
            if (frames > 0) {
                // Each ring frame lasts six draws, so 8 frames make a cycle of 48. Testing before
                // the division also brings the tick back in range when the figure switches to a
                // ring with fewer frames.
                if (m_ringTick >= 6 * frames) m_ringTick = 0;
                const int frame = m_ringTick / 6;
                ChangeMark mark(canvas, frame != m_markFrame);
                m_markFrame = frame;
                if (is_trans == 1) DrawSprite(canvas, AnimFrame(ring, frame), ax, ay, kDrawBlend, 150);
                if (selected) DrawSprite(canvas, AnimFrame(ring, frame), ax, ay, kDrawOpaque, 0);
                // The area mark is red even when the figure cannot be attacked. Its frame number
                // comes from the ring chosen above, and AnimFrame limits it if the red ring is
                // shorter.
                if (m_inAreaTarget) DrawSprite(canvas, AnimFrame(art.ringRed, frame), ax, ay, kDrawOpaque, 0);
                ++m_ringTick;
            }
        }
    }

    // 17. Effects behind the body.
    DrawEffectLayer(canvas, ax, ay, false);
    // 18.
    m_moved = 0;
}
