// The scene layer of the game screen, once a frame: every scene character and ambient creature
// takes its step, then the labels, gauges and developer overlays are drawn, then the characters
// and the standing map objects tile by tile from the front of the view (the lowest rows on the
// screen) to the back. The frame canvas keeps what is drawn first, so everything here goes front
// to back: labels before characters, characters before objects, the scene before the ground.
// With kv.ini [LOGIN] NoDraw the ground is drawn here as plain lozenges every frame instead of
// coming from the prepared ground canvas.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/game/scene_draw.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/ui/animation.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/ui_services.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kFrontRow = 106, kBackRow = -30;
constexpr int kRightColumn = 23, kLeftColumn = -10;
constexpr int kAmbientBody = 100;
constexpr int kNpcMarker = 128, kCutNameMarker = 132;
constexpr int kLabelColumns = 10, kLabelRows = 15;
constexpr int kNameRow = 314, kHoverNameRow = 310, kGaugeRow = 214;
constexpr int kTitleColour = 0x39D339, kProtectedItemColour = 0xB2B2B2;
constexpr int kAveragedFrames = 20;
constexpr int kLetterBackdropAlpha = 127;

// n / 2 rounds toward zero; p is 1 on odd rows of either sign.
int RowParity(int n) { return n % 2 != 0 ? 1 : 0; }

int MarkerColour(int marker, bool hoverPass) {
    switch (marker) {
    case 0: case 128: return 0x96FFFF;
    case 1: return 0x00FF00;
    case 2: return 0x0000FF;
    case 3: return 0x0A0A0A;
    case 4: case 21: return 0xFF0000;
    case 16: return 0xFF00FF;
    case 17: return 0xF0AAAA;
    case 18: return 0xF38888;
    case 19: return 0xF75555;
    case 20: return 0xFA2222;
    case 129: return 0xFFC800;
    case 130: return 0xFFFFFF;
    case 131: return 0xFFFF7F;
    case 132: return hoverPass ? 0x000000 : 0xFFFFFF;
    case 160: return 0xACAEF5;
    case 161: return 0x00AEEF;
    case 162: return 0x0072BC;
    case 163: return 0x0054A6;
    case 164: return 0x2E3192;
    default: return 0x000000;
    }
}

bool IsHero(const CCharacter& c) { return &c == g_heroCharacter || c.iFlag == CCharacter::kOwn; }

// A stall's sign stands in for its owner's label and gauge.
bool LabelSuppressed(const CCharacter& c) { return c.shopflag > 0; }

bool Mounted(const CCharacter& c) { return c.m_mountId > 0; }

}  // namespace

int SceneNameColour(const CCharacter& c, bool hoverPass) {
    if (c.m_nameColourSet) return c.m_nameColour;
    int colour = MarkerColour(c.cType, hoverPass);
    if (!IsHero(c) && g_hero) {
        if (c.is_player == 2 && g_hero->m_attackMode == 1) colour = 0x0000FF;
        if (g_hero->m_attackMode == 2 && c.IsSameGroup()) colour = 0x0000FF;
    }
    return colour;
}

int SceneGroundItemColour(const CCharacter& c, uint32_t now) {
    // The owner's protection: the item is grey until its seconds have passed since it appeared.
    if (c.m_markSeconds > 0 && now - c.m_createdTime < uint32_t(c.m_markSeconds) * 1000u) return kProtectedItemColour;
    switch (c.cType) {
    case 0: return 0xFFFFFF;
    case 1: return 0x00FFFF;
    case 3: return 0xF076FC;
    case 4: return 0x00FF00;
    default: return 0xFFFF00;
    }
}

namespace {

void SceneLabelPoint(const CCharacter& c, int row, int* x, int* y) {
    const CMainWindow* mw = g_mainWindow;
    if (IsHero(c)) {
        *x = (mw ? mw->m_viewX : 0) + 430;
        *y = (mw ? mw->m_viewY : 0) + row;
        return;
    }
    const int vx = mw ? mw->base_canvas_x : 0, vy = mw ? mw->base_canvas_y : 0;
    const int hx = g_heroCharacter ? g_heroCharacter->x : 0, hy = g_heroCharacter ? g_heroCharacter->y : 0;
    if (c.iFlag == CCharacter::kGroundItem) {
        *x = 48 * (c.x - hx) + vx + 430;
        *y = 32 * (hy - c.y) + vy + 302;
        return;
    }
    *x = 48 * (c.x - hx) + vx - c.deltax + 430;
    *y = 32 * (hy - c.y) + vy - c.deltay + row;
}

void DrawSceneGauge(CWinGame& g, WCanvas& canvas, int x, int y, int health, bool firstPair) {
    CPicture& frame = g.m_bloodImages[firstPair ? 0 : 2];
    CPicture& column = g.m_bloodImages[firstPair ? 1 : 3];
    const int filled = std::clamp(health, 0, 50) * 40 / 50;
    if (column.m_sprite.IsValid())
        for (int col = filled; col < 40; ++col) canvas.SetPos(x - 19 + col, y).Draw(column.m_sprite, kDrawOpaque);
    if (frame.m_sprite.IsValid()) canvas.SetPos(x - 19, y).Draw(frame.m_sprite, kDrawOpaque);
}

// With the title (the Alt names) a marker-132 name is cut before its last "(" and followed by
// the marker's icon; the hovered label shows it whole.
void DrawSceneName(CWinGame& g, WCanvas& canvas, const CCharacter& c, int x, int y, int colour, bool withTitle) {
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    char name[sizeof c.charname];
    std::snprintf(name, sizeof name, "%.*s", int(sizeof c.charname) - 1, c.charname);
    bool cut = false;
    if (withTitle && c.cType == kCutNameMarker)
        if (char* paren = std::strrchr(name, '(')) {
            *paren = 0;
            cut = true;
        }
    const int len = int(std::strlen(name));
    const int left = x - len * 7 / 2;
    text->DrawOutlinedText(&canvas, name, left, y, Rgb888ToRgb565(colour));
    if (cut && g.m_marker132Icon.m_sprite.IsValid())
        canvas.SetPos(left + len * 7 - 20, y).Draw(g.m_marker132Icon.m_sprite, kDrawOpaque);
    if (withTitle)
        if (const char* title = c.GetTitle())
            text->DrawOutlinedText(&canvas, title, x - c.GetTitleLength() * 7 / 2, y + 14, Rgb888ToRgb565(kTitleColour));
}

void DrawSceneBlockRow(CWinGame& g, WCanvas& canvas, int n) {
    const CCharacter* hero = g_heroCharacter;
    if (!hero || !g_mainWindow) return;
    const int vx = g_mainWindow->base_canvas_x, vy = g_mainWindow->base_canvas_y;
    const int y = g.m_map.m_viewCellY - n / 2;
    for (int c = kRightColumn; c >= kLeftColumn; --c) {
        const int x = g.m_map.m_viewCellX + c;
        if (!g.m_map.IsCellInside(x, y)) continue;
        const int kind = g.m_map.GetBlock(x, y);
        if (kind != 1 && kind != 2) continue;
        canvas.SetPos(vx + 48 * (x - hero->x) + 406, vy + 32 * (hero->y - y + 9));
        canvas.Draw(kind == 1 ? g.m_blockImage : g.m_blockImage2, kDrawBlend);
    }
}

void DrawSceneLabels(CWinGame& g, WCanvas& canvas) {
    CCharacter* hero = g_heroCharacter;
    const uint32_t now = timeGetTime();

    // The hovered character's name and gauge.
    if (CCharacter* h = g_hoverCharacter; h && h->id > 0 && h->charname[0]) {
        const bool item = h->iFlag == CCharacter::kGroundItem;
        const bool placed = IsHero(*h) || item || h->is_player != 0;
        int x = -1000, y = -1000, gx = -1000, gy = -1000;
        if (placed) {
            SceneLabelPoint(*h, kHoverNameRow, &x, &y);
            SceneLabelPoint(*h, kGaugeRow, &gx, &gy);
        }
        DrawSceneName(g, canvas, *h, x, y, item ? SceneGroundItemColour(*h, now) : SceneNameColour(*h, true), false);
        // A ground item's name stands on a dimmed strip, one block under each letter: drawn after
        // the letters, so that they stay in front.
        if (item && g.m_letterBackdrop.IsValid()) {
            const int len = int(strnlen(h->charname, sizeof h->charname));
            g.m_letterBackdrop.SetUserData(kLetterBackdropAlpha);
            for (int i = 0; i < len; ++i) canvas.SetPos(x - len * 7 / 2 + 8 * i, y).Draw(g.m_letterBackdrop, kDrawBlend);
        }
        if (h->cType != kNpcMarker && h->iFlag < CCharacter::kGroundItem && (!LabelSuppressed(*h) || h->is_player == 1)) {
            if (h->is_player != 0) gy -= 20;
            if (Mounted(*h)) gy -= 50;
            DrawSceneGauge(g, canvas, gx, gy, h->m_lifeBar, h->is_player != 0);
        }
    }

    // The tiles' animation and object numbers on the test map.
    if (g_checkMap && g.m_testMapSwitch2 != 0) {
        for (int n = 0; n < 42; ++n)
            for (int c = 0; c < 19; ++c) {
                const int p = RowParity(n);
                const int a = g.m_map.m_viewTileX + n / 2 + p + c, b = g.m_map.m_viewTileY - n / 2 + c;
                if (a < 0 || b < 0 || a >= g.m_map.m_width || b >= g.m_map.m_height) continue;
                const int x = g.m_map.m_screenOffsetX + 64 * c + 32 * p + 47, y = g.m_map.m_screenOffsetY + 16 * n + 47;
                const int32_t tile = g.m_map.GetTile(a, b), object = g.m_map.GetObject(a, b);
                const int group = CMapGrid::ObjectGroup(object), image = CMapGrid::ObjectImage(object);
                char line[32];
                int colour = 0;
                if (g.m_groundTiles.HasAnim(tile)) {
                    std::snprintf(line, sizeof line, "%d/%d", ((tile >> 5) & 31) + 1, ((tile >> 10) & 63) + 1);
                    colour = 0xFFFFFF;
                } else if (group != 0 && image != 0) {
                    std::snprintf(line, sizeof line, "i%d/%d", group, image);
                    colour = 0xFF0000;
                } else {
                    continue;
                }
                // The number outlined in black, over the marker.
                if (CMainWindowText* text = MainWindowText()) text->DrawOutlinedText(&canvas, line, x, y, Rgb888ToRgb565(colour));
                canvas.SetPos(x, y).Draw(g.m_itemImage, kDrawBlend);
            }
    }

    if (!hero) return;
    // The characters near the hero, by the cells they are listed on.
    auto forEachNear = [&](auto visit) {
        for (int x = hero->x - kLabelColumns; x <= hero->x + kLabelColumns; ++x)
            for (int y = hero->y - kLabelRows; y <= hero->y + kLabelRows; ++y) {
                if (!g.m_map.IsCellInside(x, y)) continue;
                const MapSlot& slot = g.m_map.CellSlot(x, y);
                for (const OccupantNode* node = slot.occupants; node; node = node->next)
                    if (node->character) visit(*node->character, false);
                if (slot.main) visit(*slot.main, true);
            }
    };

    // The action target's gauge.
    if (CCharacter* t = g_targetCharacter; t && t->id > 0 && t->id == g_targetCharacterId && t != hero &&
                                           !t->m_stealthed && !LabelSuppressed(*t) &&
                                           (t->cType != kNpcMarker || t->is_player > 0) && t->m_lifeBar <= 50) {
        // The cells a figure is listed on are nearly always its own and its destination: a list
        // there that holds it answers at once; only otherwise are all the near cells searched.
        auto listedNear = [&](int x, int y) {
            if (std::abs(int64_t(x) - hero->x) > kLabelColumns || std::abs(int64_t(y) - hero->y) > kLabelRows) return false;
            if (!g.m_map.IsCellInside(x, y)) return false;
            const MapSlot& slot = g.m_map.CellSlot(x, y);
            for (const OccupantNode* node = slot.occupants; node; node = node->next)
                if (node->character == t) return true;
            return slot.main == t;
        };
        bool near = listedNear(t->x, t->y) || listedNear(t->end_x, t->end_y);
        if (!near) forEachNear([&](CCharacter& c, bool) { near = near || &c == t; });
        if (near) {
            int x = 0, y = 0;
            SceneLabelPoint(*t, kGaugeRow, &x, &y);
            if (t->iFlag == CCharacter::kOwn || t->is_player > 0) y -= 20;
            if (Mounted(*t)) y -= 50;
            DrawSceneGauge(g, canvas, x, y, t->m_lifeBar, true);
        }
    }

    // Alt: every name near the hero.
    if (!g_modifierKeys || !g_modifierKeys->m_alt) return;
    forEachNear([&](CCharacter& c, bool main) {
        if (c.id < 0) return;
        int x = 0, y = 0;
        if (c.iFlag == CCharacter::kGroundItem) {
            if (!main) return;
            SceneLabelPoint(c, kNameRow, &x, &y);
            DrawSceneName(g, canvas, c, x, y, SceneGroundItemColour(c, now), false);
            return;
        }
        if (LabelSuppressed(c) || (c.m_stealthed && !IsHero(c))) return;
        SceneLabelPoint(c, kNameRow, &x, &y);
        DrawSceneName(g, canvas, c, x, y, SceneNameColour(c, false), true);
        if (c.cType == kNpcMarker || c.iFlag >= CCharacter::kGroundItem) return;
        SceneLabelPoint(c, kGaugeRow, &x, &y);
        if (c.iFlag == CCharacter::kOwn || c.is_player > 0) y -= 20;
        if (Mounted(c)) y -= 50;
        DrawSceneGauge(g, canvas, x, y, c.m_lifeBar, c.is_player != 0);
    });
}

// Whether the scene draws a figure of its tiles: not one of the event's dimmed kind, nor another
// figure while stealthed.
bool SceneShowsCharacter(const CCharacter& c) {
    if (g_eventDimLevel != -1 && c.hair == g_eventDimLevel) return false;
    return !(c.m_stealthed && &c != g_heroCharacter);
}

int DrawSceneTiles(CWinGame& g, WCanvas& canvas) {
    int cacheFull = 0;
    const int own = canvas.GetChange();
    const bool scrolling = g.m_map.m_scrollX != 0 || g.m_map.m_scrollY != 0;
    const int offX = g.m_map.m_screenOffsetX, offY = g.m_map.m_screenOffsetY;
    const int vx = g.m_map.m_viewTileX, vy = g.m_map.m_viewTileY;
    auto drawCharacter = [&](CCharacter* c) {
        if (!c || !SceneShowsCharacter(*c)) return;
        const bool changed = c->m_moved || scrolling || c->deltax != 0 || c->deltay != 0 || g.m_dirty || c->action == 4;
        canvas.SetChange(changed ? 1 : own);
        c->Draw(canvas, &g.m_map);
    };
    for (int n = kFrontRow; n >= kBackRow; --n) {
        const int p = RowParity(n);
        if (g.m_blockEditMode == 1 && p == 0) DrawSceneBlockRow(g, canvas, n);
        for (int c = kRightColumn; c >= kLeftColumn; --c) {
            const int a = vx + n / 2 + p + c, b = vy - n / 2 + c;
            // Most tiles of the view hold nothing: neither a figure nor a standing object.
            if (!g.m_map.TileHoldsAnything(a, b)) continue;
            const MapSlot& slot = g.m_map.TileSlot(a, b);
            for (const OccupantNode* node = slot.occupants; node; node = node->next) drawCharacter(node->character);
            // What lies on the ground goes behind whoever stands on the tile.
            drawCharacter(slot.main);
            if (a >= g.m_map.m_width || b >= g.m_map.m_height) continue;
            const int32_t word = g.m_map.GetObject(a, b);
            const int group = CMapGrid::ObjectGroup(word), image = CMapGrid::ObjectImage(word);
            if (group == 0 || image == 0 || g.m_objectImages.IsFlat(group, image)) continue;
            const int x = offX + 64 * c + 32 * p + 47, y = offY + 16 * n + 47;
            const int result = g.m_objectImages.Prepare(group, image, g.m_frameCount, x, y, 1);
            if (result == -1) ++cacheFull;
            if (result == -2) g.m_map.SetObject(a, b, word & ~0xFFFF);
            if (result != 1) continue;
            const CAnimation* picture = g.m_objectImages.Loaded(group, image);
            if (!picture || !picture->m_frames || picture->m_frameCount <= 0) continue;
            int frame = g.m_objectImages.Tick(group, image) / 3;
            if (frame < 0 || frame >= picture->m_frameCount) frame = 0;
            canvas.SetChange(picture->m_frameCount > 1 ? 1 : own);
            canvas.SetPos(x, y).Draw(picture->m_frames[frame], kDrawOpaque);
        }
    }
    canvas.SetChange(own);
    return cacheFull;
}

}  // namespace

void CWinGame::DrawScene(WCanvas& canvas) {
    CCharacter* hero = g_heroCharacter;

    // 1. Every listed scene character's step for this frame, with the averaged frame time.
    const int average = m_stepCount > 0 ? m_frameTimeTotal / m_stepCount : 0;
    for (CCharacter* c : g_characters) {
        if (!c || c->id < 0 || !c->m_onTile) continue;
        c->if_blit = m_frameCount;
        if (c->cloth == kAmbientBody && c->iFlag != CCharacter::kFlyingEffect && c->iFlag != CCharacter::kAreaEffect) {
            // Flying creatures move themselves; the ambient areas move theirs below.
            if (c->hair >= 50) c->UpdateFlyingCreature(&canvas);
            continue;
        }
        c->Update(&canvas, average);
    }
    if (m_stepCount >= kAveragedFrames) {
        m_frameTimeTotal -= m_frameTimeTotal / m_stepCount;
        --m_stepCount;
    }

    // 2. The ambient areas' creatures, and their outlines while asked for.
    const int areas = std::clamp(m_map.m_ambientAreaCount, 0, CMapGrid::kMaxAmbientAreas);
    for (int i = 0; i < areas; ++i) m_map.m_ambientAreas[i].Update();
    if (m_showAnimAreas)
        for (int i = 0; i < areas; ++i) m_map.m_ambientAreas[i].Draw(canvas);

    // 3. The hero's automation; a hero off the tile grid is on no draw list and drawn here.
    if (hero) {
        if (hero->id > 0) hero->UpdateAutoPilot(canvas);
        if (hero->cur_x2 < 0 || hero->cur_y2 < 0 || hero->cur_x2 >= m_map.m_width || hero->cur_y2 >= m_map.m_height)
            hero->Draw(canvas, &m_map);
    }

    // 4. The marked skill area.
    if (m_areaTarget.m_active) {
        canvas.Change();
        m_areaTarget.DrawOutline(canvas);
    }

    // 5. The test map's grid lines.
    if (m_testMapSwitch3) {
        WLine across(880, 0, Rgb888ToRgb565(0x00FF00)), down(0, 600, Rgb888ToRgb565(0x00FF00));
        for (int y = m_map.m_scrollY - 160; y <= 672; y += 32) canvas.SetPos(0, y).Draw(across, kDrawOpaque);
        for (int x = m_map.m_scrollX + 22 - 240; x <= 912; x += 48) canvas.SetPos(x, 0).Draw(down, kDrawOpaque);
    }

    // 6-9. Labels and gauges, the tile numbers.
    DrawSceneLabels(*this, canvas);

    // 10. Every blocked cell at once.
    if (m_blockEditMode == 2)
        for (int n = kFrontRow; n >= kBackRow; --n)
            if (RowParity(n) == 0) DrawSceneBlockRow(*this, canvas, n);

    // 11. Characters and standing objects, front to back. The speech bubbles of the figures on
    // the tiles come first: what is drawn first lies in front, and no figure may lie over a
    // bubble's text (a hero off the grid was drawn whole in step 3, its bubble with it).
    if (hero && hero->m_onTile && SceneShowsCharacter(*hero)) hero->DrawSpeechBubble(canvas);
    for (CCharacter* c : g_characters)
        if (c && c->id >= 0 && c->m_onTile && SceneShowsCharacter(*c)) c->DrawSpeechBubble(canvas);
    g_bubblesDrawnAhead = true;
    const int cacheFull = DrawSceneTiles(*this, canvas);
    g_bubblesDrawnAhead = false;
    for (int n = cacheFull; n > 0; --n) ReportObjectCacheFull(0);

    // 12. Object animations: one frame every three screen frames.
    m_objectImages.AdvanceTicks();
}

void CWinGame::DrawLozenges(WCanvas& canvas) {
    // The ground canvas's grid around the view tile less ten columns, placed where the prepared
    // ground canvas would be shown.
    const int a0 = m_map.m_viewTileX - 10, b0 = m_map.m_viewTileY;
    const int ox = m_map.m_screenOffsetX - 272, oy = m_map.m_screenOffsetY - 128;
    const int columns = kGroundCanvasWidth / 48 + 1, rows = kGroundCanvasHeight / 16 + 1;
    const int width = m_map.m_width, height = m_map.m_height;
    auto tileAt = [&](int r, int c, int* x, int* y) {
        const int p = r % 2, h = r / 2;
        *x = p + h + c + a0;
        *y = c - h + b0;
        return (p + 2 * c) * 32;
    };

    // 1. The effects running on the characters near the view.
    const int vx = m_map.m_viewTileX, vy = m_map.m_viewTileY;
    auto drawEffects = [&](CCharacter& c) {
        bool running = false;
        for (int s = 0; s < CCharacter::kEffects; ++s) running = running || (c.mflag[s] > 0 && c.m_magicTick[s] > 9);
        if (!running) return;
        int x = 478, y = 334;
        if (&c != g_heroCharacter) {
            x = 32 * (c.x + c.y - vx - vy + 3) - c.deltax;
            y = 16 * (c.x - c.y - vx + vy + 5) - c.deltay;
        }
        c.DrawEffectLayer(canvas, x, y, true);
        c.DrawEffectLayer(canvas, x, y, false);
    };
    for (CCharacter* c : g_characters)
        if (c && c->id >= 0 && c->m_onTile && c->iFlag != CCharacter::kGroundItem) drawEffects(*c);
    if (g_heroCharacter && g_heroCharacter->id >= 0) drawEffects(*g_heroCharacter);

    // 2. Surface animations.
    canvas.SetChange(m_dirty ? 1 : 0);
    for (int r = rows + 2; r >= -3; --r)
        for (int c = columns + 2; c >= -3; --c) {
            int a = 0, b = 0;
            const int sx = tileAt(r, c, &a, &b);
            if (a < 0 || b < 0 || a >= width || b >= height) continue;
            const int32_t word = m_map.GetTile(a, b);
            if (!m_groundTiles.HasAnim(word)) continue;
            if (WObject* frame = m_groundTiles.GetAnimFrame(word)) canvas.SetPos(ox + sx - 1, oy + 16 * r + 15).Draw(*frame, 0);
        }

    // 3. The still ground; black beyond the map.
    WLozenge black(RgbTo565(0), 16);
    for (int r = -3; r <= rows + 2; ++r)
        for (int c = -3; c <= columns + 2; ++c) {
            int a = 0, b = 0;
            const int sx = tileAt(r, c, &a, &b);
            canvas.SetPos(ox + sx - 32, oy + 16 * r);
            if (a < 0 || b < 0 || a >= width || b >= height) {
                canvas.Draw(black, 0);
                continue;
            }
            const int32_t word = m_map.GetTile(a, b);
            if (m_groundTiles.HasAnim(word) || ((word >> 5) & 31) < (word & 31)) continue;
            WLozenge tile = m_groundTiles.GetTile(word);
            canvas.Draw(tile, 0);
        }
}
