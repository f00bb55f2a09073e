// The scene records about the map and what lies on it: the hero's cell set by the server, the
// map change, ground effects and the state list of a character.
#include <cstdio>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/actor/screen_effect_list.h"
#include "client/actor/effects.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/dispatch/scene_internal.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/ui/answer_wnd.h"
#include "client/actor/hero.h"
#include "client/ui/input_focus.h"
#include "client/shell/main_window.h"
#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/quest/talk_wnd.h"
#include "client/map/world_map_wnd.h"
#include "platform/win32/clock.h"

namespace scene {

namespace {

// The hero stands on (x, y): it leaves its old cells and becomes the occupant of the new one.
void PlaceHero(CMapGrid& grid, CCharacter* hero, int x, int y) {
    grid.RemoveFromCell(hero->x, hero->y, hero);
    grid.RemoveFromCell(hero->end_x, hero->end_y, hero);
    grid.AddToCell(x, y, hero, 1);
    grid.MoveToTile(x, y, hero);
    hero->x = hero->end_x = x;
    hero->y = hero->end_y = y;
}

// Sends a line of the hot-key set-up that follows a character's creation.
void SendKeyLine(int slot, const char* name) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "key %d %s%c%c", slot, name, 13, 10);
    if (n > 0 && static_cast<size_t>(n) < sizeof line) SendCommand(line, n);
    SetHotKeySlot(slot, name);
}

// GBK texts of the two items a new character finds on its hot keys.
const char kFirstHotKeyItem[] = "\xd0\xd0\xbe\xfc\xc9\xa2";
const char kSecondHotKeyItem[] = "\xbb\xd8\xb3\xc7\xb7\xfb";

// A slot shows the state when it holds its animation, or a state of the same family (ids that
// differ only in the last digit: 3254x and 4171x).
bool SameState(const CCharacter* c, int slot, int anim, int32_t state) {
    if (c->magic[slot] == anim) return true;
    const int32_t a = c->m_magicStateId[slot] / 10, b = state / 10;
    return a == b && (a == 3254 || a == 4171);
}

}  // namespace

void HandleHeroCell(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CCharacter* hero = g_heroCharacter;
    if (!hero || !g_hero) return;
    if (g_hero->m_walkOutstanding == 1)
        game->m_positionRoundTrip = static_cast<int>(timeGetTime() - game->m_positionRequestTime);
    g_hero->m_walkOutstanding = 0;
    const int x = rec.I16(2), y = rec.I16(4);
    if ((x == hero->end_x && y == hero->end_y) || g_checkMap > 0) return;
    PlaceHero(game->m_map, hero, x, y);
    UpdateViewAndGround(game, x, y);
    if (hero->CountDir != -1) {
        hero->LastDir = hero->CountDir;
        hero->CountDir = -1;
    }
    hero->ClearSteps();
    hero->action = 1;
    hero->CountChar = 0;
    game->Show(1);
    game->m_sceneCounters[0] = game->m_sceneCounters[1] = 0;
    hero->LoadAnimation();
    // The view was computed afresh around the cell: the committed view goes home with the canvas,
    // or the hero's next step would move the canvas on from where its last walk had left it.
    if (g_mainWindow) {
        g_mainWindow->base_canvas_x = 96;
        g_mainWindow->base_canvas_y = 64;
        g_mainWindow->MoveCanvasTo(96, 64);
    }
    if (g_recordMode > 0) g_recordMode = 1;
    // Placed by the server, a walk to a target is planned again from here.
    if (CWorldMapWnd* world = game->m_worldMapWnd)
        if (world->m_targetMap != -1) world->m_replan = 1;
}

void HandleMapChange(const CRecordReader& rec) {
    CWinGame* game = g_winGame;
    CHero* heroData = g_hero;
    CCharacter* hero = g_heroCharacter;
    if (!heroData || !hero) return;
    const int map = rec.I16(2);
    int value = 0, load = map, x, y;
    size_t area;
    if (map == 10001) {
        value = rec.I16(4);
        load = rec.I16(6);
        x = rec.I16(8);
        y = rec.I16(10);
        area = 12;
    } else {
        x = rec.I16(4);
        y = rec.I16(6);
        area = 8;
    }
    // An instance map carries the marker of language line 405 before its name.
    char marker[4] = {};
    rec.CopyBytes(area, marker, sizeof marker);
    char expected[4] = {};
    const char* line = LanguageLine(405);
    std::memcpy(expected, line, strnlen(line, sizeof expected));  // the first 4 bytes, zero-padded
    const bool instance = line[0] != 0 && std::memcmp(marker, expected, sizeof marker) == 0;
    char name[20] = {};
    rec.CopyBytes(instance ? area + 4 : area, name, 19);
    heroData->m_instanceFlag = instance ? 1 : 0;
    if (instance && game->m_answerWnd && game->m_answerWnd->IsOpen()) game->m_answerWnd->Show(0);
    dispatch::CopyTextCut(heroData->m_mapName, sizeof heroData->m_mapName, name);
    heroData->m_mapValue = value;

    char path[16];
    std::snprintf(path, sizeof path, "map/%04d", load);
    for (HeroPetRecord& pet : heroData->m_pets)
        if (pet.id() != 0 && pet.values[HeroPetRecord::kState] == 2) pet.values[HeroPetRecord::kMapId] = load;
    heroData->m_mapId = load;
    // The world map is made on its first use, not here: one that exists follows the hero, and
    // loads the new map's view only while it is shown (opening it shows the hero's map).
    CWorldMapWnd* world = game->m_worldMapWnd;
    if (world) world->SelectCurrentRegion();
    game->SetBlindMap(load);
    PlayMapMusic(1);
    game->StartSeasonalEffect();
    if (world) {
        world->ClearSelection();
        if (world->IsOpen()) world->ShowMap(load);
    }
    for (int k = 0; k < CCharacter::kEffects; ++k) hero->ClearEffect(k);
    hero->ClearSteps();
    hero->x = hero->y = hero->end_x = hero->end_y = 0;
    std::memset(heroData->m_routeA, 0, sizeof heroData->m_routeA);
    std::memset(heroData->m_routeB, 0, sizeof heroData->m_routeB);
    heroData->m_routeCount = 0;
    // So do the steps the auto-pilot still held: they were planned on the map left behind, and
    // would walk the hero on from its new cell (a walk across maps plans its next leg there).
    ClearPendingSteps();
    g_characterCount = 0;
    ClearInputFocus();
    if (!game->m_chatKeepsFocus && game->m_chatEdit) game->m_chatEdit->m_focused = 0;
    if (game->m_talkWnd) game->m_talkWnd->SetPortrait(0);
    // A plan made for the map left behind is dropped before the new map comes, and so are the
    // screen effects playing on its cells (they would play on at the same cells of the new one).
    if (world) world->StopPlanning();
    if (game->m_screenEffects) game->m_screenEffects->EndMapCellEffects();
    game->m_map.Load(path);
    if (g_recordMode > 0) g_recordMode = 1;
    game->m_frameCount += 32;
    if (game->m_createPending) {
        game->m_createPending = 0;
        SendKeyLine(1, kFirstHotKeyItem);
        SendKeyLine(2, kSecondHotKeyItem);
    }
    PlaceHero(game->m_map, hero, x, y);
    UpdateViewAndGround(game, x, y);
    game->Show(1);
}

void HandleGroundEffects(const CRecordReader& rec) {
    const int length = rec.U8(0);
    if (length < 7 || !g_mainWindow) return;
    const int x = rec.I16(2), y = rec.I16(4);
    const int mode = rec.U8(static_cast<size_t>(length - 1));
    const int count = (length - 7) / 6;
    const bool sound = SoundOptionOn();
    for (int i = 0; i < count; ++i) {
        const size_t at = 6 + 6 * static_cast<size_t>(i);
        const int32_t id = rec.I32(at);
        g_mainWindow->SetGroundEffect(x, y, id, mode, rec.U8(at + 4), rec.U8(at + 5));
        if (sound) PlayPerformSound(id);
    }
}

void HandleStateList(const CRecordReader& rec) {
    const int length = rec.U8(0);
    if (length < 7) return;
    CCharacter* c = FindForChange(rec, rec.I32(2));
    if (!c) return;
    CWinGame* game = g_winGame;
    const int mode = rec.U8(static_cast<size_t>(length - 1));
    const int count = (length - 7) / 6;
    const bool sound = SoundOptionOn();
    for (int i = 0; i < count; ++i) {
        const size_t at = 6 + 6 * static_cast<size_t>(i);
        int32_t state = rec.I32(at);
        const uint8_t level = rec.U8(at + 4);
        const uint8_t extra = rec.U8(at + 5);
        if (state == 840013) {
            if (mode == 2) game->m_state840013 = 1;
            else if (mode == 0) game->m_state840013 = 0;
            continue;
        }
        if (state == 9000) {
            c->SetStealthed(mode != 0 ? 1 : 0);
            if (mode != 0 && c != g_heroCharacter && c == g_hoverCharacter && c->id > 0) g_hoverCharacter = nullptr;
            continue;
        }
        if (sound) {
            if (state == 810031 && mode == 2 && g_mainWindow) g_mainWindow->PlayActorSound(c, 2, state);
            if (state == 810031 && mode == 0 && g_mainWindow) g_mainWindow->PlayActorSound(c, 0, state);
            if (state != 810031 && state != 530030 && state != 510110) PlayPerformSound(state);
        }
        if (state == 810021) {
            game->m_screenShake.Start(60);
            if (g_heroCharacter) g_heroCharacter->m_shaking = 1;
        }
        if (state == 9111) state = 829111;
        const int anim = GetPerformAnimation(state);
        // An effect slot shows the state: level as its ticks, mode as its flag, extra as its layer.
        int found = -1;
        for (int k = 0; k < CCharacter::kEffects; ++k)
            if (c->magic[k] != 0 && SameState(c, k, anim, state)) {
                found = k;
                break;
            }
        if (found >= 0) {
            if (mode == 0) {
                c->ClearEffect(found);
            } else {
                c->mcount[found] = level;
                c->mflag[found] = mode;
                c->m_magicLayer[found] = extra;
            }
            continue;
        }
        if (mode == 0) continue;
        const int slot = c->FreeEffectSlot();
        if (slot < 0) continue;
        c->SetEffect(slot, anim, level, mode, extra);
        c->m_magicStateId[slot] = state;
    }
}

}  // namespace scene
