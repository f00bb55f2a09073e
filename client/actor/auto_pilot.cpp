// The hero's auto-pilot: once per drawn frame it carries out what the player asked for beyond a
// single click: the rest of a long route in pieces, the walk of a held button, the world map's
// route, the automatic attack (signed when actions are stamped locally), walking to an item to
// pick it up, and approaching a target.
#include "client/actor/auto_pilot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/actor/player_data.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/map/world_map_wnd.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/md5_hex.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

namespace {

constexpr int kPathDigits = 100;
constexpr uint32_t kLostWalkMs = 3000;   // an unanswered walk is forgotten after this

bool RingEmpty(const CCharacter* c) { return c->begin == c->end; }

void PlayWeaponSound(const CCharacter* hero) {
    switch (hero->m_weaponSet) {
    case 100: case 1100: PlaySoundEffect(2004); break;
    case 200: case 1200: PlaySoundEffect(2005); break;
    case 300: case 1300: PlaySoundEffect(2006); break;
    default: break;
    }
}

// One signed attack of the local-action form: "kill2 <md5> <clock> <target>".
void SendSignedAttack(CWinGame* game, const CCharacter* target) {
    game->UpdateActionClock();
    const int clock = game->m_actionClock;
    char sign[160], line[160];
    if (target->is_player == 0) {
        std::snprintf(sign, sizeof sign, "kill2%d %x#%s", clock, unsigned(target->id), game->m_signText);
    } else {
        std::snprintf(sign, sizeof sign, "kill2%d %d%s", clock, target->real_id, game->m_signText);
    }
    const char* digest = Md5Hex(sign, std::strlen(sign), nullptr);
    const int n = target->is_player == 0
                      ? std::snprintf(line, sizeof line, "kill2 %s %d %x#%c%c", digest, clock, unsigned(target->id), 13, 10)
                      : std::snprintf(line, sizeof line, "kill2 %s %d %d%c%c", digest, clock, target->real_id, 13, 10);
    if (n > 0 && size_t(n) < sizeof line && ClockAfter(timeGetTime(), game->m_nextMoveTime)) SendCommand(line, n);
}

// The attack on a target in reach begins: one "kill" line, or with local actions the signed
// attack loop of the hero's record.
void StartAttack(CCharacter* hero, CCharacter* target) {
    if (!g_localAction) {
        if (hero->maxframe > 2) {
            char line[64];
            const int n = target->is_player < 1 ? std::snprintf(line, sizeof line, "kill %x#%c%c", unsigned(target->id), 13, 10)
                                                : std::snprintf(line, sizeof line, "kill %d%c%c", target->real_id, 13, 10);
            SendCommand(line, n);
        }
    } else {
        hero->m_autoAttackPending = 1;
        hero->m_autoAttackTarget = target;
    }
    if (g_hero->m_autoAttack < 1) {
        g_hero->m_attackTargetId = 0;
        g_hero->m_autoAttack = 0;
    } else {
        g_hero->m_autoAttack = 2;
    }
    g_pendingStepIndex = 0;
}

}  // namespace

void SendPilotWalk(const char* path, int echoLine) {
    const int perRequest = g_hero->m_stepsPerRequest > 0 ? g_hero->m_stepsPerRequest : 1;
    char steps[kPathDigits + 1];
    std::snprintf(steps, sizeof steps, "%s", path);
    if (std::strlen(steps) > size_t(perRequest)) {
        std::snprintf(g_pendingSteps, sizeof g_pendingSteps, "%.99s", path);
        g_pendingStepIndex = perRequest;
        steps[perRequest] = 0;
    } else {
        g_pendingStepIndex = 0;
    }
    WalkSend send;
    send.steps = steps;
    send.echoLine = echoLine;
    send.moveDelay = 500;
    send.debugEcho = false;
    send.commandEcho = true;
    send.actionTime = true;
    SendHeroWalk(send);
}

bool StepOffTarget(CCharacter* target) {
    CCharacter* hc = g_heroCharacter;
    CWinGame* game = g_winGame;
    if (!target || !hc || !game || !g_hero) return false;
    if (target->end_x != hc->end_x || target->end_y != hc->end_y) return false;
    const CMapGrid& map = game->m_map;
    char digit = '8';
    for (char d = '1'; d <= '8'; ++d) {
        int x = hc->end_x, y = hc->end_y;
        StepCell(d, &x, &y);
        if (!map.IsCellInside(x, y) || map.GetBlock(x, y) >= 1) continue;
        if (map.CellSlot(x, y).occupants && g_showOtherPlayers) continue;
        digit = d;
        break;
    }
    g_pendingStepIndex = 0;
    const char steps[2] = {digit, 0};
    WalkSend send;
    send.steps = steps;
    send.echoLine = 90;
    send.moveDelay = 250;
    send.debugEcho = false;
    send.actionTime = true;
    SendHeroWalk(send);
    return true;
}

void CCharacter::StartLocalAttack(CCharacter* target, int hitKind, int third) {
    if (weapon < 60) return;
    // A skill waiting for its use brings its own target kind and delay; a plain attack aims at
    // a character at once.
    const SkillEntry* skill = g_winGame ? g_winGame->PendingSkill() : nullptr;
    const int targetKind = skill ? skill->targetKind : 3;
    const int32_t delay = skill ? skill->values[5] : 0;
    const int32_t targetId = targetKind == 3 && target ? target->id : 0;
    if (this != g_heroCharacter) return;
    if (targetKind == 3 && target && target != this) QueueAttack(target->cur_dir + 9, targetId, delay);
    if (hitKind == 94) {
        QueueAction(weapon + 9, delay);
    } else {
        const int bodyClass = cloth / 10000;
        const bool heavy = g_hero && g_hero->m_toggle145 && third == 0 &&
                           (bodyClass == 1 || bodyClass == 2 || bodyClass == 4 || bodyClass == 5);
        QueueHitAction(heavy ? 6 : hitKind, 1, 1, third, 0, delay, targetId);
    }
    // A skill holds the hero for its own delay (tenths of a second); a plain attack for 900 ms.
    if (skill) {
        m_actionBusyUntil = timeGetTime() + uint32_t(delay > 0 ? delay : 0) * 100;
        m_skillDelay = delay;
        // The hot-key row shades every skill until this public cooldown ends.
        if (g_winGame) g_winGame->m_publicCooldownEnd = m_actionBusyUntil;
    } else {
        m_actionBusyUntil = timeGetTime() + 900;
    }
}

void CCharacter::UpdateAutoPilot(WCanvas& canvas) {
    CWinGame* game = g_winGame;
    CHero* hero = g_hero;
    if (this != g_heroCharacter || !game || !hero) return;
    const uint32_t now = timeGetTime();
    // Every way out of this frame's automation ends with the hero's bars.
    const auto finish = [this, &canvas] {
        if (maxdir > 0 && cur_dir >= maxdir) cur_dir = maxdir - 1;
        if (maxframe > 0 && cur_frame >= maxframe) cur_frame = maxframe - 1;
        DrawHeroBars(canvas, CharacterArt::FromGame());
    };

    if (hero->m_walkBlocked) {
        hero->m_pendingAction = 0;
        hero->m_attackTargetId = 0;
        hero->m_attackTarget = nullptr;
        g_pendingStepIndex = 0;
    }
    if (g_pendingStepIndex < 0 || g_pendingStepIndex >= kPendingSteps) g_pendingStepIndex = 0;
    // The map's trigger points near the hero.
    game->m_map.CheckMapPoints(x, y);
    // An unanswered walk is forgotten a while after the move time it set. A walk that set none
    // (the older, unstamped form leaves the move time alone) counts from when it was sent:
    // counted from a move time long past, it would be forgotten at once and the server's
    // position answer could no longer correct it.
    if (hero->m_walkOutstanding) {
        const uint32_t since = ClockAfter(game->m_lastWalkTime, game->m_nextMoveTime) ? game->m_lastWalkTime : game->m_nextMoveTime;
        if (static_cast<int32_t>(now - since) >= static_cast<int32_t>(kLostWalkMs)) hero->m_walkOutstanding = 0;
    }

    bool held = hero->m_heldButtonWalk == 1 || (g_rightButtonWalks ? g_rightButtonHeld : g_leftButtonHeld);
    if (iBusy) {
        hero->m_heldButtonWalk = 0;
        held = false;
    }

    if (game->m_worldMapWnd && FollowWorldMapRoute()) {
        finish();
        return;
    }

    if (held && hero->m_attackTargetId == 0) {
        if (ClockAfter(now, game->m_nextMoveTime) && RingEmpty(this)) HeldWalk();
        finish();
        return;
    }

    if (g_localAction && m_autoAttackPending && ClockAfter(now, m_actionBusyUntil) && ClockAfter(now, game->m_nextMoveTime)) {
        UpdateAutoAttack();
        finish();
        return;
    }

    const bool approachDue = (hero->m_pendingAction >= 1 || hero->m_attackTargetId >= 1) &&
                             ClockAfter(now, game->m_nextMoveTime) && RingEmpty(this) && ClockAfter(now, m_actionBusyUntil);
    if (!approachDue) {
        if (hero->m_pickupCellX >= 1 && hero->m_pickupCellY >= 1 && !hero->m_walkOutstanding)
            UpdatePickUp();
        else
            SendRoutePiece();
    } else {
        UpdateApproach();
    }
    finish();
}

// A held button walks: held on the open world map on to the cell the press's walk leads to on
// the hero's map (none for a place that cannot be reached), else toward the pointer.
void CCharacter::HeldWalk() {
    CWinGame* game = g_winGame;
    const CWorldMapWnd* world = game->m_worldMapWnd;
    if (world && world->IsOpen() && world->InHeldWalk()) {
        int cx = 0, cy = 0;
        if (world->HeldWalkCell(g_hero->m_mapId, &cx, &cy)) game->WalkToCell(cx, cy);
        return;
    }
    if (game->m_cursor) game->ClickToWalk(game->m_cursor->m_mouseX, game->m_cursor->m_mouseY);
}

bool CCharacter::FollowWorldMapRoute() {
    g_winGame->m_worldMapWnd->ContinueWalk(*this);
    return false;
}

// The skill waiting for its use goes out once: at the character it was pressed on, while that
// one is still the selection (or, with Alt held, a character skill at the hero itself), or
// without a character at nothing or the chosen cell. Its character gone, or another chosen
// since, the skill ends unused.
static void UseWaitingSkill(CCharacter& hero, SkillEntry& skill) {
    CWinGame* game = g_winGame;
    const uint32_t now = timeGetTime();
    const int32_t id = skill.id;
    if (skill.targetKind == 3) {
        const int32_t bound = game->m_pendingSkillTarget;
        CCharacter* target = bound != 0 && bound == hero.id ? &hero : g_selectedCharacter;
        if (!target || target->id == -1 || target->if_die || (bound != 0 && target->id != bound)) {
            hero.m_autoAttackPending = 0;
            game->EndWaitingSkill();
            return;
        }
        hero.StartLocalAttack(target, skill.values[3], skill.values[4]);
        if (target == &hero || (GetKeyState(VK_MENU) & 0x8000) != 0)
            game->SendSignedPerform(id, CWinGame::kSignPlayer, hero.real_id);
        else
            game->SendSignedPerformAt(id, target);
    } else if (skill.targetKind == 1 || skill.targetKind == 4 || skill.targetKind == 6) {
        if (skill.cooldownLength > 0) return;
        hero.StartLocalAttack(nullptr, skill.values[3], skill.values[4]);
        if (skill.targetKind == 1) {
            game->SendSignedPerform(id, CWinGame::kSignNoTarget, 0);
        } else {
            game->UpdateActionClock();
            char line[96];
            const int n = std::snprintf(line, sizeof line, "pf6 %d %d %d,%d%c%c", game->m_actionClock, id, hero.m_skillCellX,
                                        hero.m_skillCellY, 13, 10);
            if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
        }
        if (game->m_cursor) game->m_cursor->SetMode(0, nullptr);
    } else {
        // A skill that is aimed in no way the loop knows: it is dropped, nothing is sent.
        hero.m_autoAttackPending = 0;
        game->EndWaitingSkill();
        return;
    }
    skill.reserved = int32_t(now + 2000);
    if (id == 540030 || id == 540040 || id == 530070) {
        hero.m_autoAttackPending = 0;
        g_hero->m_attackTargetId = 0;
    }
    game->EndWaitingSkill();
    // Route digits still waiting end the loop: the walk goes on instead.
    if (g_pendingStepIndex >= 1 && g_pendingStepIndex < kPendingSteps && g_pendingSteps[g_pendingStepIndex])
        hero.m_autoAttackPending = 0;
    if (hero.m_weaponSet == 100 || hero.m_weaponSet == 1100) PlaySoundEffect(2004);
}

void CCharacter::UpdateAutoAttack() {
    CWinGame* game = g_winGame;
    if (if_die) {
        m_autoAttackPending = 0;
        return;
    }
    if (game->m_pendingSkillId != 0) {
        if (SkillEntry* skill = game->PendingSkill()) return UseWaitingSkill(*this, *skill);
        // The server took the skill away while it waited: its wait ends, nothing is cast.
        game->EndWaitingSkill();
        m_autoAttackPending = 0;
        return;
    }
    // A plain attack.
    CCharacter* target = m_autoAttackTarget;
    if (!target || target->id == -1 || target->if_die ||
        ((std::abs(target->end_x - end_x) >= 2 || std::abs(target->end_y - end_y) >= 2) && !g_hero->m_toggle145)) {
        m_autoAttackPending = 0;
        return;
    }
    if (target == this) {
        m_autoAttackPending = 0;
        g_selectedCharacter = nullptr;
        g_selectedCharacterId = 0;
        return;
    }
    if (StepOffTarget(target)) return;
    StartLocalAttack(target, 1, 0);
    SendSignedAttack(game, target);
    PlayWeaponSound(this);
}

void CCharacter::UpdatePickUp() {
    CWinGame* game = g_winGame;
    CHero* hero = g_hero;
    const uint32_t now = timeGetTime();
    const int px = hero->m_pickupCellX, py = hero->m_pickupCellY;
    if (std::abs(px - x) <= 3 && std::abs(py - y) <= 3) {
        char line[48];
        const int n = std::snprintf(line, sizeof line, "get %d %d%c%c", px, py, 13, 10);
        SendCommand(line, n);
        hero->m_pickupCellX = hero->m_pickupCellY = 0;
        if (game->m_cursor) game->m_cursor->SetMode(46, nullptr);
        return;
    }
    char path[kPathDigits + 1] = {};
    WalkingPathFinder(game).Search(end_x, end_y, px, py, path, kPathDigits);
    if (path[0] && ClockAfter(now, game->m_nextMoveTime) && ClockAfter(now, m_actionBusyUntil)) SendPilotWalk(path, 90);
}

void CCharacter::SendRoutePiece() {
    CWinGame* game = g_winGame;
    CHero* hero = g_hero;
    const uint32_t now = timeGetTime();
    if (g_pendingStepIndex == 0 || !g_pendingSteps[g_pendingStepIndex]) return;
    if (!ClockAfter(now, game->m_nextMoveTime) || !RingEmpty(this) || !ClockAfter(now, m_actionBusyUntil)) return;
    const int perRequest = hero->m_stepsPerRequest > 0 ? hero->m_stepsPerRequest : 1;
    const char* waiting = g_pendingSteps + g_pendingStepIndex;
    const size_t left = strnlen(waiting, size_t(kPendingSteps - g_pendingStepIndex));
    char steps[kPendingSteps + 1] = {};
    const bool more = left > size_t(perRequest);
    std::memcpy(steps, waiting, more ? size_t(perRequest) : left);
    g_pendingStepIndex = more ? g_pendingStepIndex + perRequest : 0;
    WalkSend send;
    send.steps = steps;
    send.echoLine = 91;
    send.moveDelay = 500;
    send.debugEcho = false;
    send.commandEcho = true;
    send.actionTime = true;
    SendHeroWalk(send);
    if (more) return;
    // The route's last piece went: the world map's walk goes on with its next leg.
    if (CWorldMapWnd* world = game->m_worldMapWnd) world->ContinueAfterDeferredSteps(*this);
}

void CCharacter::UpdateApproach() {
    CWinGame* game = g_winGame;
    CHero* hero = g_hero;
    if (iBusy) return;
    if (game->m_progressBlocksWalk && game->m_progressWnd && game->m_progressWnd->IsOpen()) return;
    const int reach = hero->m_attackTargetId > 0 ? 2 : 3;
    CCharacter* target = hero->m_attackTarget;
    if (!target && !hero->m_attackTarget.Lost()) return;
    if (!target || (target->iFlag == kPerson && target->is_player > 0 && !g_showOtherPlayers) || target->id == -1 ||
        target->if_die || target->m_stealthed) {
        hero->m_pendingAction = 0;
        hero->m_attackTarget = nullptr;
        return;
    }
    const int dx = std::abs(target->end_x - end_x), dy = std::abs(target->end_y - end_y);
    if (dx >= 10 || dy >= 10) {
        hero->m_attackTarget = nullptr;
        hero->m_pendingAction = 0;
        hero->m_attackTargetId = 0;
        return;
    }
    if (dx < reach && dy < reach) {
        if (hero->m_autoAttack < 2 && hero->m_attackTargetId > 0 && dx < 2 && dy < 2) StartAttack(this, target);
        return;
    }
    if (hero->m_autoAttack == 2) hero->m_autoAttack = 1;
    char path[kPathDigits + 1] = {};
    WalkingPathFinder(game).Search(end_x, end_y, target->end_x, target->end_y, path, kPathDigits);
    if (!path[0] || !ClockAfter(timeGetTime(), game->m_nextMoveTime)) return;
    SendPilotWalk(path, 90);
    // The walk ends next to the target: the skill use that waited for it goes first, then the
    // attack starts at once.
    if (g_runMode <= 0 && hero->m_attackTargetId > 0 && std::abs(target->end_x - end_x) <= 1 &&
        std::abs(target->end_y - end_y) <= 1) {
        game->UseSkillOnArrival();
        StartAttack(this, target);
    }
}
