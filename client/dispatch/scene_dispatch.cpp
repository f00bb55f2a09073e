// The scene records: the switch, the shared helpers and the short records about characters
// (actions, attacks, walks, hits, turns, mounts, removal) and ground items.
#include "client/actor/perform_cache.h"
#include "client/dispatch/scene_dispatch.h"

#include <cstdio>
#include <cstring>

#include "client/dispatch/dispatch_internal.h"
#include "client/dispatch/scene_internal.h"
#include "client/items/item_image_cache.h"
#include "client/shell/log.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/actor/hero.h"
#include "client/shell/main_window.h"
#include "client/character/person_wnd.h"
#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/game/setting_wnd.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"

namespace scene {

// A linear scan in which the first match wins; empty slots are skipped. An id of -1 is refused
// because removed entries keep their slot with id -1, so searching for it would return a dead one.
CCharacter* FindInTable(int32_t id) {
    if (id == -1) return nullptr;
    for (CCharacter* c : g_characters)
        if (c && c->id == id) return c;
    return nullptr;
}

// The hero is held by a pointer of its own and is tried first, so it wins over a table entry with
// the same id.
CCharacter* Find(int32_t id) {
    if (id == -1) return nullptr;
    if (g_heroCharacter && g_heroCharacter->id == id) return g_heroCharacter;
    return FindInTable(id);
}

// Null means either an unknown id or a character whose DeferIfBusy took the record. Callers simply
// return in both cases, so call this before changing that character. The hero is not asked to
// defer here.
CCharacter* FindForChange(const CRecordReader& record, int32_t id) {
    CCharacter* c = Find(id);
    if (!c) return nullptr;
    if (c != g_heroCharacter && c->DeferIfBusy(record)) return nullptr;
    return c;
}

// Takes a character off both its current and its destination cell, because HandleWalk lists a
// walker on its destination early. Call it while the coordinates still hold the values it was
// listed under; the id is left for the caller to clear.
void LeaveScene(CMapGrid& grid, CCharacter* c) {
    grid.RemoveFromCell(c->x, c->y, c);
    grid.RemoveFromCell(c->end_x, c->end_y, c);
    // The tile list is kept by tile, not by cell.
    grid.RemoveFromTile(c->cur_x2, c->cur_y2, c);
}

// Maps digits 1 to 8 to a neighbouring cell: 1 gives (1, 0), 3 gives (0, -1), 8 gives (1, 1). Any
// other digit returns false and leaves dx and dy untouched, so the caller must initialise them.
bool StepOfDigit(int digit, int* dx, int* dy) {
    static const int kSteps[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    if (digit < 1 || digit > 8) return false;
    *dx = kSteps[digit - 1][0];
    *dy = kSteps[digit - 1][1];
    return true;
}

// Counts as off while the game window or its settings window does not exist.
bool SoundOptionOn() {
    CSettingWnd* settings = g_winGame ? g_winGame->m_settingWnd : nullptr;
    return settings && settings->OptionValue(CSettingWnd::kOptionSound) > 0;
}

// Id 12 plays music/pf/12.ogg. Even the longest negative 32-bit id needs only 25 bytes with its
// terminator, so 48 is enough.
void PlayPerformSound(int32_t id) {
    char path[48];
    std::snprintf(path, sizeof path, "music/pf/%d.ogg", static_cast<int>(id));
    if (CSoundManager* sound = SoundManager()) sound->PlayOnce(path, 1.0f);
}

void Progress(const char* text) { WriteProgressLog(text); }

namespace {

// Action codes are one byte.
int ActionCode(int base, int add) { return (base + add) & 0xFF; }

// Queued codes are the weapon value plus the action, wrapped to one byte: weapon 250 with action 9
// gives 259, which becomes 3. The same action byte therefore leads to different codes for
// different weapons.
void HandleAction(const CRecordReader& rec) {
    CCharacter* c = FindForChange(rec, rec.I32(2));
    if (!c) return;
    const int32_t value = rec.I32(6);
    const int action = rec.U8(10);
    const bool hero = c == g_heroCharacter;
    const uint32_t now = timeGetTime();
    if (hero && g_localAction && g_playMode == 0) {
        // The hero's own moves are shown as the player makes them.
        if (action == 94) return;
        // These set only the status and its time; nothing is queued, so the move is not played
        // twice. The hero's other codes go on to the switch below.
        if (action == 6 || action == 7 || action == 9) {
            c->status = 11;
            c->status_time = now;
            return;
        }
    }
    // 90, 94 and 154 finish here. The rest reach the common queueing at the end, and a code with
    // no case of its own is still queued with the status unchanged.
    switch (action) {
        case 90: c->m_action94 = 0; return;
        case 94:
            c->m_action94 = 0;
            c->QueueAction(ActionCode(c->weapon, 9), value);
            return;
        case 154: c->status = 3; return;
        case 0: case 1: case 3: case 4: case 11:
            c->status = action;
            c->status_time = now;
            break;
        case 6: case 7: case 9:
            c->status = 11;
            c->status_time = now;
            break;
        default: break;
    }
    // Another character's queued action clears the hero's attack flag; the hero's own action does
    // not.
    if (!hero && g_heroCharacter) g_heroCharacter->m_attackFlag = 0;
    c->QueueAction(ActionCode(c->weapon, action), value);
}

// 65 and 66: attacker, value, (a, b) pairs, then the action byte and the target id at the end.
void HandleAttack(const CRecordReader& rec, int type) {
    const int length = rec.U8(0);
    if (length < 15) return;   // too short for its fixed fields
    const int32_t attackerId = rec.I32(2);
    const int32_t value = rec.I32(6);
    // Length 19 gives (19 - 15) / 2 = 2 pairs in bytes 10 to 13, the action at 14 and the target
    // id in bytes 15 to 18. The minimum of 15 keeps this count and the offsets below from going
    // negative.
    const int pairs = (length - 15) / 2;
    const int action = rec.U8(static_cast<size_t>(length - 5));
    const int32_t targetId = rec.I32(static_cast<size_t>(length - 4));
    CWinGame* game = g_winGame;
    if (type == 65) game->m_attackPairCount += pairs;
    CCharacter* hero = g_heroCharacter;
    CCharacter* c = nullptr;
    const bool heroAttacks = hero && attackerId != -1 && hero->id == attackerId;
    if (heroAttacks) {
        // In local play the hero's attack was already started on this side, so the record adds
        // nothing to the queue.
        if (g_localAction && g_playMode == 0) return;
        if (g_hero) g_hero->m_attackWait = 0;
        c = hero;
    } else {
        c = FindForChange(rec, attackerId);
        if (!c) return;
    }
    c->QueueAttack(ActionCode(action, 9), targetId, value);
    // k counts from 1 because QueueHitAction receives it as "hit k of pairs"; the offset uses k -
    // 1, so k = 2 reads bytes 12 and 13.
    for (int k = 1; k <= pairs; ++k) {
        const size_t at = 10 + 2 * static_cast<size_t>(k - 1);
        c->QueueHitAction(rec.U8(at), pairs, k, rec.U8(at + 1), type == 66 ? 1 : 0, value, targetId);
    }
    // What follows applies only when someone else attacks the hero.
    if (!hero || heroAttacks || targetId != hero->id) return;
    CCharacter* selected = g_selectedCharacter;
    // A selection is kept only while its character still carries the stored id and is not ending.
    // Character objects are reset and given new ids, so the pointer alone does not prove it is
    // still the same one.
    const bool keep = selected && selected->id > 0 && selected->id == g_selectedCharacterId && !selected->m_ending;
    // Ground items carry iFlag 3, so this limit keeps them from becoming the selection or target.
    if (!keep && c->iFlag < 3) {
        g_selectedCharacter = c;
        g_selectedCharacterId = c->id;
        g_targetCharacter = c;
        g_targetCharacterId = c->id;
    }
    if (type == 66 && g_hero) g_hero->m_lastAttackerId = attackerId;
}

// The destination is the start plus two signed bytes: x = 100 with byte 14 = 0xFF gives ex = 99.
// The step digits follow as text from byte 17.
void HandleWalk(const CRecordReader& rec) {
    const int32_t id = rec.I32(2);
    const int32_t value = rec.I32(6);
    const int x = rec.I16(10), y = rec.I16(12);
    const int ex = x + rec.I8(14), ey = y + rec.I8(15);
    char digits[256];
    rec.CopyText(17, digits);
    CWinGame* game = g_winGame;
    CCharacter* hero = g_heroCharacter;
    // The hero's own walk record answers an earlier request: it ends the outstanding walk and
    // measures the round trip. The hero is moved from it only when g_checkMap is below 1 and
    // g_runMode is set.
    if (hero && id != -1 && hero->id == id) {
        if (g_hero) g_hero->m_walkOutstanding = 0;
        game->m_positionRoundTrip = static_cast<int>(timeGetTime() - game->m_positionRequestTime);
        if (g_checkMap < 1 && g_runMode) hero->QueueWalk(x, y, ex, ey, digits, 0);
        return;
    }
    CCharacter* c = nullptr;
    // Find is not used, since only an entry with iFlag 2 may walk; another kind with the same id
    // is passed over.
    for (CCharacter* t : g_characters)
        if (t && id != -1 && t->id == id && t->iFlag == 2) {
            c = t;
            break;
        }
    if (!c || c->DeferIfBusy(rec)) return;
    CMapGrid& grid = game->m_map;
    // The old destination must be unlisted before end_x and end_y are overwritten below, or the
    // character would stay listed on a cell nothing remembers.
    grid.RemoveFromCell(c->end_x, c->end_y, c);
    c->QueueWalk(x, y, ex, ey, digits, value);
    // It is listed on its destination cell while it still stands on its current one.
    grid.AddToCell(ex, ey, c, 1);
    c->end_x = ex;
    c->end_y = ey;
}

// The number needs only the victim; the effect also needs the character whose id is at byte 9.
void HandleHitNumber(const CRecordReader& rec) {
    CCharacter* victim = FindForChange(rec, rec.I32(2));
    if (!victim) return;
    victim->AddFloatingNumber(rec.I16(6), 0, 0);
    if (victim->cloth == 99 && victim->CountDir == -1 && victim->status != 54 && victim->status != 91)
        victim->QueueAction(ActionCode(victim->weapon, 12), 0);
    if (!FindForChange(rec, rec.I32(9))) return;
    const int anim = GetPerformAnimation(rec.I32(13));
    // The first free effect slot shows the hit: level as its ticks, mode 1, extra 2.
    victim->SetEffect(victim->FreeEffectSlot(), anim, rec.U8(15), 1, 2);
}

// 94: a turn; 95: a turn toward a target.
bool IdleForTurn(const CCharacter* c) {
    // Shared by HandleTurn and HandleFace: true lets them change the direction at once, false
    // makes them go through the queue or a position correction.
    return c->CountDir == -1 && (c->action == 0 || c->action == 1 || c->action == 11);
}

void HandleTurn(const CRecordReader& rec) {
    const int32_t id = rec.I32(2);
    if (id < 0) return;
    const int digit = rec.I8(6);
    if (digit < 1 || digit > 8) return;   // no direction
    CCharacter* c = FindForChange(rec, id);
    if (!c) return;
    if (IdleForTurn(c)) {
        // Digits 1 to 8 are stored as directions 0 to 7. The queued form uses codes 10 to 17
        // instead, so digit 3 is either direction 2 now or action 12 later.
        c->LastDir = digit - 1;
        c->m_turned = 1;
    } else {
        c->QueueAction(digit + 9, 0);
    }
}

// An idle character turns and takes action 3 at once. A busy one gets the turn queued first and
// action 3 after it, so it faces the right way before that action plays.
void HandleFace(const CRecordReader& rec) {
    const int digit = rec.U8(6);
    if (digit < 1 || digit > 8) return;   // no direction
    CCharacter* c = FindForChange(rec, rec.I32(2));
    if (!c) return;
    const int32_t target = rec.I32(7);
    if (IdleForTurn(c)) {
        c->LastDir = digit - 1;
        c->action = 3;
        c->CountChar = 0;
        c->status = 3;
        c->LoadAnimation();
    } else if (c == g_heroCharacter) {
        // With a walk still unanswered, the hero's position is corrected instead of queueing a
        // turn.
        if (g_hero && g_hero->m_walkOutstanding == 1) {
            CorrectHeroPosition(digit, 6);
        } else {
            c->QueueAttack(digit + 9, target, 0);
            c->QueueAction(ActionCode(c->weapon, 3), 0);
        }
    } else {
        c->QueueAction(digit + 9, 0);
        c->QueueAction(ActionCode(c->weapon, 3), 0);
    }
}

// Applies one record to any figure, so the character in the scene and the hero's preview get
// identical values. Both colours arrive as 16-bit RGB565 and are widened to 24 bits.
void SetMount(CCharacter* c, const CRecordReader& rec) {
    c->m_mountId = rec.I32(6);
    c->m_mountValue = rec.I32(14);
    c->m_mountColour = static_cast<int32_t>(Rgb565ToRgb888(rec.U16(10)));
    c->m_mount2Colour = static_cast<int32_t>(Rgb565ToRgb888(rec.U16(18)));
    c->m_partsDirty = 1;
    c->LoadAnimation();
}

void HandleMount(const CRecordReader& rec) {
    CCharacter* c = Find(rec.I32(2));
    if (!c) return;
    SetMount(c, rec);
    if (c == g_heroCharacter)
        if (CPersonWnd* person = dispatch::Ensure(g_winGame->m_personWnd)) SetMount(person->m_heroPreview, rec);
}

// 103: one step, replayed as the walk record it stands for.
void HandleStep(const CRecordReader& rec) {
    // Byte 0 holds the size less one, hence 18 for 19 bytes. Zero-filling also supplies the
    // terminator at byte 18, after the single digit at 17.
    uint8_t walk[19] = {};
    walk[0] = 18;
    walk[1] = 71;
    rec.CopyBytes(2, walk + 2, 12);   // id, value, x, y
    const int digit = rec.U8(14);
    int dx = 0, dy = 0;
    // The character '3' becomes digit 3 and the offset (0, -1). Anything outside '1' to '8' leaves
    // both offsets 0, so the destination equals the start.
    const bool step = StepOfDigit(digit - '0', &dx, &dy);
    walk[14] = static_cast<uint8_t>(static_cast<int8_t>(dx));
    walk[15] = static_cast<uint8_t>(static_cast<int8_t>(dy));
    walk[16] = static_cast<uint8_t>(step ? digit - '0' : 0);
    walk[17] = static_cast<uint8_t>(digit);
    // Going back through the dispatcher gives the step the same hero, iFlag and deferral rules as
    // a real walk.
    DispatchSceneMessage(CRecordReader(walk, sizeof walk));
}

void HandleFloatingNumber(const CRecordReader& rec, int kind) {
    if (CCharacter* c = FindForChange(rec, rec.I32(2))) c->AddFloatingNumber(rec.I16(6), kind, 0);
}

// The short form removes the character at once. The longer form stores one or two end effects and
// marks it as ending, and its id stays valid meanwhile.
void HandleRemoval(const CRecordReader& rec) {
    CCharacter* c = FindInTable(rec.I32(2));
    if (!c) return;
    if (g_characterCount > 0) --g_characterCount;
    CMapGrid& grid = g_winGame->m_map;
    const int length = rec.U8(0);
    if (length <= 6) {
        if (c->cType == 128) grid.ClearBlock(c->x, c->y);
        LeaveScene(grid, c);
        // With id -1 the table searches no longer find this slot.
        c->id = -1;
        return;
    }
    const int first = GetPerformAnimation(rec.I32(6));
    c->m_endEffect[0] = first;
    c->m_endEffectArgs[0][0] = rec.U8(10);
    c->m_endEffectArgs[0][1] = rec.U8(11);
    if (first == 10003) {
        c->status = 3;
        c->QueueAction(ActionCode(c->weapon, 3), 0);
    }
    // Without a second effect, the first one also decides the test at the end.
    int last = first;
    if (length > 12) {
        last = GetPerformAnimation(rec.I32(12));
        c->m_endEffect[1] = last;
        c->m_endEffectArgs[1][0] = rec.U8(16);
        c->m_endEffectArgs[1][1] = rec.U8(17);
    } else {
        c->m_endEffect[1] = -1;
    }
    c->m_ending = 1;
    // An effect number from 0 to 99 takes the character off the grid now; with any other it stays
    // listed while ending.
    if (last >= 0 && last < 100) LeaveScene(grid, c);
}

void HandleGroundItem(const CRecordReader& rec) {
    const int32_t id = rec.I32(2);
    const int x = rec.I16(6), y = rec.I16(8);
    const int32_t image = rec.I32(10);
    GetItemBagImage(image);
    for (CCharacter* c : g_characters)
        if (c && id != -1 && c->id == id && c->iFlag == 3) {
            c->x = x;
            c->y = y;
            return;
        }
    CCharacter* c = TakeFreeCharacter();
    if (!c) return;
    // Reset comes before the assignments, so that it cannot wipe the new item's values.
    c->Reset();
    c->id = id;
    c->iFlag = 3;
    // Current and destination cell are the same for an item, which lets LeaveScene clear it like
    // any character.
    c->x = c->end_x = x;
    c->y = c->end_y = y;
    c->m_itemId = image;
    c->m_alpha = 0;
    c->cType = rec.U8(14);
    c->m_value = rec.I32(15);
    char name[40] = {};
    // At most 39 bytes go into the zeroed 40, so the name is terminated even when the field is
    // full.
    rec.CopyBytes(19, name, 39);
    dispatch::CopyTextCut(c->charname, sizeof c->charname, name);
    ConvertTextInPlace(c->charname);
    CMapGrid& grid = g_winGame->m_map;
    grid.AddToCell(x, y, c, 2);
    grid.MoveToTile(x, y, c);
}

void HandleGroundItemGone(const CRecordReader& rec) {
    CCharacter* c = FindInTable(rec.I32(2));
    if (!c) return;
    LeaveScene(g_winGame->m_map, c);
    c->id = -1;
}

// The last digit of the map number is dropped: 1234 loads map/123 and 57 loads map/005, so ten
// neighbouring maps share one set. The name is taken only for the map the hero is on.
void HandleMapName(const CRecordReader& rec, bool withName) {
    const int map = rec.I16(2);
    char name[16];
    std::snprintf(name, sizeof name, "map/%03d", map / 10);
    g_winGame->m_map.LoadExtraPositions(name);
    if (!withName || !g_hero || map != g_hero->m_mapId) return;
    char text[30] = {};
    rec.CopyBytes(4, text, 29);
    dispatch::CopyTextCut(g_hero->m_mapName, sizeof g_hero->m_mapName, text);
}

}  // namespace
}  // namespace scene

void DispatchSceneMessage(const CRecordReader& rec) {
    using namespace scene;
    // The handlers use g_winGame without checking it and rely on this test.
    if (!g_winGame) return;
    if (g_checkMap && g_hero) g_hero->m_walkOutstanding = 0;
    switch (rec.U8(1)) {
        case 7: HandleHeroCell(rec); break;
        case 13: PlaySoundEffect(rec.U16(2)); break;
        case 30: HandleMapName(rec, true); break;
        case 31: HandleMapName(rec, false); break;
        case 36:
            // Uses Find, so this byte is set even on a busy character, unlike the life bar below.
            if (CCharacter* c = Find(rec.I32(2))) c->m_extraByte1 = rec.U8(6);
            break;
        case 42:
            if (CCharacter* c = FindForChange(rec, rec.I32(2))) c->m_lifeBar = rec.U8(6);
            break;
        case 46: HandleGroundItem(rec); break;
        case 47: HandleGroundItemGone(rec); break;
        case 60: HandleMapChange(rec); break;
        case 64: HandleAction(rec); break;
        case 65:
        case 66: HandleAttack(rec, rec.U8(1)); break;
        case 71: HandleWalk(rec); break;
        case 72: HandleHitNumber(rec); break;
        case 74: {
            const int32_t id = rec.I32(2);
            if (id <= 0) break;
            CCharacter* c = Find(id);
            // The hero's own record waits here too.
            if (c && !c->DeferIfBusy(rec)) c->AddFloatingNumber(rec.I16(6), 0, 1);
            break;
        }
        case 79: HandleGroundEffects(rec); break;
        case 94: HandleTurn(rec); break;
        case 95: HandleFace(rec); break;
        case 98: HandleMount(rec); break;
        case 103: HandleStep(rec); break;
        case 104: HandleFloatingNumber(rec, 0); break;
        case 109: HandleFloatingNumber(rec, 2); break;
        case 112: HandleFloatingNumber(rec, 1); break;
        case 105: HandlePersonArrives(rec); break;
        case 111: HandleStateList(rec); break;
        case 113: HandleTaskOffer(rec); break;
        case 114: HandleTaskTable(rec); break;
        case 116:
            // The record counts in units of 100 ms: a value of 50 puts the base 5,000 ms before
            // now, so the current time less the base gives the elapsed milliseconds.
            if (g_mainWindow) g_mainWindow->m_serverTickBase = timeGetTime() - 100u * rec.U32(2);
            break;
        case 120: HandleRemoval(rec); break;
        case 122: HandleLookChange(rec); break;
        case 136: HandleImageFigure(rec); break;
        default: break;
    }
}
