// Clicks on the scene: which character lies under the mouse, and what a click on it (or on bare
// ground) means in the cursor's current mode: pick up, attack, look, talk, give, invite, a
// window's label command, a ground-target command, or a turn on the spot. A click that means
// nothing here declines, and the caller walks.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/trade/give_wnd.h"
#include "client/actor/auto_pilot.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/game/command_line.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/quest/first_tips.h"
#include "client/quest/talk_wnd.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/social/master_sys_friend_wnd.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

namespace {

constexpr int kPathDigits = 100;

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Where a character stands on the screen: its anchor, from the hero's cell and the view scroll.
void Anchor(const CWinGame& game, const CCharacter& c, int* ax, int* ay) {
    const CCharacter* hero = g_heroCharacter;
    if (c.iFlag == CCharacter::kOwn || !hero) {
        *ax = 430;
        *ay = 302;
        return;
    }
    *ax = 430 + (c.x - hero->x) * 48 + game.m_map.m_scrollX - c.deltax;
    *ay = 302 + (hero->y - c.y) * 32 + game.m_map.m_scrollY - c.deltay;
}

bool InBody(const CCharacter& c, int ax, int ay, int x, int y) {
    const bool bigNpc = c.is_player == 0 && c.cType == 128 && (c.hair < 2000 || c.hair >= 3000);
    const int w = bigNpc ? 35 : 16, h = bigNpc ? 82 : 65;
    return x >= ax - w && x < ax + w && y >= ay - h && y < ay;
}

// The stall sign's box over a character: its text's width plus a margin, between the two
// heights given.
bool InStallSign(const CCharacter& c, int ax, int ay, int x, int y, int top, int bottom) {
    const int n = int(strnlen(c.shopname, sizeof c.shopname));
    const int half = 7 * n / 2 + 25;
    return x >= ax - half && x < ax + half && y >= ay - top && y < ay - bottom;
}

bool HiddenPlayer(const CCharacter* c) {
    return c && !g_showOtherPlayers && c->iFlag == CCharacter::kPerson && c->is_player > 0;
}

bool HeroRushing() { return g_heroCharacter && g_heroCharacter->rush != 0; }

void MakeSelectionAndTarget(CCharacter* c) {
    if (g_winGame) g_winGame->OnCharacterChosen(c);
    g_selectedCharacter = c;
    g_selectedCharacterId = c->id;
    g_targetCharacter = c;
    g_targetCharacterId = c->id;
}

// The facing digit from (fromX, fromY) to (toX, toY) in cells (y grows upward).
int FacingDigit(int fromX, int fromY, int toX, int toY) {
    const int dx = toX - fromX, dy = toY - fromY;
    const int slope = dx == 0 ? 500 : dy * 100 / dx;
    if (dx > 0) {
        if (slope >= 233) return 7;
        if (slope >= 42) return 8;
        if (slope >= -42) return 1;
        if (slope < -233) return 3;
        return 2;
    }
    if (dx == 0) return dy <= 0 ? 3 : 7;
    if (slope >= 233) return 3;
    if (slope >= 42) return 4;
    if (slope >= -42) return 5;
    if (slope < -233) return 7;
    return 6;
}

// "kill" for a character: its player id or its scene id.
void SendKill(const CCharacter* c) {
    if (c->is_player >= 1)
        SendGameLine("kill %d%c%c", c->real_id);
    else
        SendGameLine("kill %x#%c%c", unsigned(c->id));
}

void SendLabelCommand(const char* label, const CCharacter* c) {
    if (c->is_player >= 1)
        SendGameLine("%s %d%c%c", label, c->real_id);
    else
        SendGameLine("%s %x#%c%c", label, unsigned(c->id));
}

// A ground command's label is "#" and one more character before the command itself.
const char* GroundCommand(const char* label) { return label[0] && label[1] ? label + 2 : ""; }

// The give window for a character, and the bag beside it to give from (made on first use: the
// player may not have opened it yet).
void OpenGiveWindowFor(CWinGame& game, CCharacter* c) {
    if (!game.m_giveWnd) game.m_giveWnd = new CGiveWnd(g_hInstance, 0, 0, 0, 0);
    game.m_giveWnd->Open(c);
    if (!game.m_itemWnd) game.m_itemWnd = new CItemWnd(g_hInstance, 0, 0, 0, 0);
    game.m_itemWnd->Show(true);
}

// After a pick-up the cursor plays the pick-up mode's leaving animation from its first frame:
// the counter left at the end by the last pick-up would end it at once.
void StartPickUpLeave(CMouseCursor* cursor) {
    if (cursor) cursor->SetMode(46, nullptr);
}

void ResetCursor(CMouseCursor* cursor) {
    if (!cursor) return;
    cursor->m_mode = 0;
    cursor->m_dragValue = 0;
}

// The area skill whose marker shows where it lands; the marker stops short of a pointer beyond
// its reach, and the cast goes to the cell it marks, not to the cell clicked past it.
constexpr int32_t kMarkedAreaSkill = 510070;

void AimAtMarker(const CAreaTarget& marker, int32_t skill, int* x, int* y) {
    if (!marker.m_active || skill != kMarkedAreaSkill) return;
    *x = marker.m_cornerX;
    *y = marker.m_cornerY;
}

// The skill number a ground-target label ends with ("pf 510070", "510070").
int32_t LabelSkill(const char* label) {
    const char* last = std::strrchr(label, ' ');
    return int32_t(std::strtol(last ? last + 1 : label, nullptr, 10));
}

}  // namespace

CCharacter* CWinGame::PickActor(int x, int y) {
    CCharacter* hero = g_heroCharacter;
    if (!hero) return nullptr;
    int cx = 0, cy = 0;
    ScreenPointToCell(hero->x, hero->y, x, y, &cx, &cy);

    if (Held(VK_MENU)) {
        if (cx == hero->x && cy >= hero->y && cy <= hero->y + 2) return hero;
        CCharacter* high = nullptr;
        CCharacter* low = nullptr;
        bool done = false;
        for (int k = 2; k >= 0 && !done; --k) {
            const int cellY = cy + k;
            if (!m_map.IsCellInside(cx, cellY)) continue;
            bool head = true;
            for (OccupantNode* n = m_map.CellSlot(cx, cellY).occupants; n; n = n->next, head = false) {
                CCharacter* c = n->character;
                if (!c || c->iFlag == CCharacter::kOwn) continue;
                int ax = 0, ay = 0;
                Anchor(*this, *c, &ax, &ay);
                bool hit = InBody(*c, ax, ay, x, y);
                if (!hit && c->shopflag == 1)
                    hit = head ? InStallSign(*c, ax, ay, x, y, 152, 122)
                               : (x >= ax - 16 && x < ax + 16 && y >= ay - 152 && y < ay);
                if (!hit) continue;
                if (c->is_player && g_showOtherPlayers) return c;
                if (c->cType >= 160 && !high) {
                    high = c;
                } else if (!low) {
                    low = c;
                } else {
                    // A second low candidate ends the search at a list head, else this cell.
                    if (head) done = true;
                    break;
                }
            }
        }
        if (high && (!high->is_player || g_showOtherPlayers)) return high;
        if (low && (!low->is_player || g_showOtherPlayers)) return low;
    }

    for (int row = cy - 4; row <= cy + 4; ++row)
        for (int col = cx - 4; col <= cx + 4; ++col) {
            if (!m_map.IsCellInside(col, row)) continue;
            const MapSlot& slot = m_map.CellSlot(col, row);
            for (OccupantNode* n = slot.occupants; n; n = n->next) {
                CCharacter* c = n->character;
                if (!c || c->iFlag == CCharacter::kGroundItem) continue;
                int ax = 0, ay = 0;
                Anchor(*this, *c, &ax, &ay);
                if (InBody(*c, ax, ay, x, y)) {
                    const bool shownPerson =
                        g_showOtherPlayers && (c->iFlag == CCharacter::kOwn || c->is_player == 1 || c->is_player == 2);
                    const bool plain =
                        c->action != 3 && (c->iFlag != CCharacter::kPerson || !c->is_player || g_showOtherPlayers);
                    if (shownPerson || plain) return c;
                }
                if (c->shopflag == 1 && InStallSign(*c, ax, ay, x, y, 128, 105)) {
                    c->shoptrans = 1;
                    c->m_partsDirty = 1;
                    return c;
                }
                if (c->HitTestSignature(x, y)) return nullptr;
            }
            for (OccupantNode* n = slot.occupants; n; n = n->next) {
                CCharacter* c = n->character;
                if (!c || c->iFlag != CCharacter::kGroundItem) continue;
                int ax = 0, ay = 0;
                Anchor(*this, *c, &ax, &ay);
                CPicture* image = GetItemBagImage(c->m_itemId);
                if (image && image->m_sprite.IsCover(x - ax, y - ay)) return c;
            }
        }
    return nullptr;
}

bool CWinGame::ActorModeClick(int x, int y) {
    if (!m_cursor) return false;
    const int mode = m_cursor->m_mode;
    switch (mode) {
    case 3: case 4: case 5: case 8: case 55: case 57: case 67: case 69: break;
    default: return false;
    }
    CCharacter* c = PickActor(x, y);
    if (HiddenPlayer(c)) c = nullptr;
    // An item lying on the ground is no one to give to, invite or aim at: the press goes on to
    // the scene, which picks it up as a press on its cell does.
    if (c && c->iFlag == CCharacter::kGroundItem) c = nullptr;
    if (!c) return false;
    switch (mode) {
    case 5:
    case 8:
        SendLabelCommand(m_cursor->m_label, c);
        m_cursor->CancelMode();
        return true;
    case 3:
        if (!c->if_die && c->iFlag != CCharacter::kOwn) {
            OpenGiveWindowFor(*this, c);
            m_cursor->CancelMode();
        }
        return true;
    case 4:
    case 57:
        if (c->is_player > 0 && !c->if_die) {
            SendGameLine("team + %d%c%c", c->real_id);
            m_cursor->m_mode = 0;
        }
        return true;
    default: return true;
    }
}

bool CWinGame::DropBagItemOnScene() {
    if (!m_cursor || m_cursor->m_mode != 16) return false;
    if (g_heroCharacter && g_heroCharacter->if_die) return true;
    int number = 0, handle = 0;
    if (std::sscanf(m_cursor->m_label, "%d %d", &number, &handle) != 2 || !m_itemBag) return false;
    for (int i = 0; i < CItemBag::kBagSlots; ++i) {
        if (m_itemBag->m_ids[i] != handle || handle <= 0) continue;
        if (m_itemBag->m_counts[i] <= 1) {
            SendGameLine("drop %x#1%c%c", unsigned(handle));
        } else {
            if (!m_inputCountWnd) m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
            m_inputCountWnd->SetMax(m_itemBag->m_counts[i]);
            m_inputCountWnd->SetValue(1);
            m_inputCountWnd->m_onResult = OnDropCountEntered;
            m_dropHandle = handle;
            m_inputCountWnd->Show(true);
            UpdateWindowStack(m_inputCountWnd);
        }
        m_cursor->m_mode = 0;
        return true;
    }
    return false;
}

void CWinGame::OnDropCountEntered(int count) {
    CWinGame* game = g_winGame;
    if (!game || count <= 0 || game->m_dropHandle <= 0) return;
    SendGameLine("drop %x#%d%c%c", unsigned(game->m_dropHandle), count);
    game->m_dropHandle = 0;
}

bool CWinGame::LockHoveredCharacter() {
    CCharacter* c = g_hoverCharacter;
    if (!c || c->id <= 0) return false;
    if (c->iFlag < CCharacter::kGroundItem) MakeSelectionAndTarget(c);
    m_clickedCharacter = c;
    m_targetLock = 1;
    ShowFirstLockTip();
    return true;
}

bool CWinGame::GroundTargetClick(int x, int y) {
    CCharacter* hero = g_heroCharacter;
    if (!m_cursor || m_cursor->m_mode != 14 || !hero) return false;
    int cx = 0, cy = 0;
    ScreenPointToCell(hero->x, hero->y, x, y, &cx, &cy);
    const char* label = m_cursor->m_label;
    if (label[0] == '#') {
        SendGameLine("%s %d %d%c%c", GroundCommand(label), cx, cy);
    } else {
        char word[sizeof m_cursor->m_label] = {};
        int number = 0;
        if (std::sscanf(label, "%99s %d", word, &number) != 2 || number == 510070) return false;
        SendGameLine("%s %d,%d%c%c", label, cx, cy);
    }
    ResetCursor(m_cursor);
    return true;
}

bool CWinGame::SceneClick(int x, int y) {
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero) return false;
    int cx = 0, cy = 0;
    ScreenPointToCell(hc->x, hc->y, x, y, &cx, &cy);
    // The mode as it stands at each test: the reset of a carry below makes the click a plain
    // one (look, talk, Alt+get), not a carry's.
    int mode = m_cursor ? m_cursor->m_mode : 0;
    const char* label = m_cursor ? m_cursor->m_label : "";
    const uint32_t now = timeGetTime();
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL), alt = Held(VK_MENU);
    const auto near = [hc](int x2, int y2) { return std::abs(x2 - hc->end_x) <= 3 && std::abs(y2 - hc->end_y) <= 3; };

    if (m_talkWnd && m_talkWnd->IsOpen()) {
        m_talkWnd->Show(false);
        return true;
    }
    if (mode == 7 && near(cx, cy)) {
        SendGameLine("get %d %d%c%c", cx, cy);
        StartPickUpLeave(m_cursor);
        return true;
    }
    if (mode == 16 && m_cursor) m_cursor->m_mode = mode = 0;
    if (mode == 0 && alt && m_map.IsCellInside(cx, cy) && m_map.CellSlot(cx, cy).main) {
        const CCharacter* item = m_map.CellSlot(cx, cy).main;
        SendGameLine("get %d %d%c%c", item->x, item->y);
        return true;
    }
    if (mode == 14) {
        if (label[0] == '#') {
            SendGameLine("%s %d %d%c%c", GroundCommand(label), cx, cy);
            ResetCursor(m_cursor);
        } else if (g_localAction && m_groundSkillId) {
            // The aimed skill is found again on its page: one the server took away since ends
            // the aim, and nothing is cast.
            const SkillEntry* skill = GroundSkill();
            if (!skill) {
                m_groundSkillId = 0;
            } else {
                AimAtMarker(m_areaTarget, skill->id, &cx, &cy);
                if (ClockAfter(now, hc->m_actionBusyUntil) && ClockAfter(now, m_nextMoveTime) && !hc->m_autoAttackPending) {
                    WaitWithSkill(*skill, nullptr);
                    hc->StartLocalAttack(nullptr, skill->values[3], skill->values[4]);
                    UpdateActionClock();
                    SendCellPerform(skill->id, cx, cy);
                    m_groundSkillId = 0;
                    EndWaitingSkill();
                } else if (!PendingSkill()) {
                    WaitWithSkill(*skill, nullptr);
                    hc->m_skillDelay = skill->values[5];
                    hc->m_autoAttackPending = 1;
                    // The cell the auto-pilot casts it at (not a pick-up: nothing lies there).
                    hc->m_skillCellX = cx;
                    hc->m_skillCellY = cy;
                }
            }
            ResetCursor(m_cursor);
        } else {
            AimAtMarker(m_areaTarget, LabelSkill(label), &cx, &cy);
            SendGameLine("%s %d,%d%c%c", label, cx, cy);
            ResetCursor(m_cursor);
        }
        if (m_areaTarget.m_active) m_areaTarget.SetActive(0);
        return true;
    }
    if (ctrl && g_checkMap && m_blockEditMode > 0) {
        m_map.SetBlock(cx, cy, m_blockEditMode);
        m_blockMapModified = 1;
        return true;
    }
    CCharacter* m = PickActor(x, y);
    if (HiddenPlayer(m)) m = nullptr;
    if (!m && m_map.IsCellInside(cx, cy)) m = m_map.CellSlot(cx, cy).main;

    if (mode == 6) {
        SendGameLine("%s %d,%d%c%c", label, m ? m->x : cx, m ? m->y : cy);
        if (m_cursor) m_cursor->m_mode = 0;
        return true;
    }
    if (m && m->iFlag == CCharacter::kGroundItem) {
        if (near(m->x, m->y)) {
            SendGameLine("get %d %d%c%c", m->x, m->y);
            StartPickUpLeave(m_cursor);
            return true;
        }
        if (hero->m_walkBlocked || HeroRushing()) return true;
        hc->m_autoAttackPending = 0;
        char path[kPathDigits + 1] = {};
        WalkingPathFinder(this).Search(hc->end_x, hc->end_y, m->x, m->y, path, kPathDigits);
        if (path[0] && ClockAfter(now, m_nextMoveTime) && ClockAfter(now, hc->m_actionBusyUntil)) {
            hero->m_pickupCellX = m->x;
            hero->m_pickupCellY = m->y;
            SendTargetWalk(path, 15, 0);
        } else {
            hero->m_pickupCellX = cx;
            hero->m_pickupCellY = cy;
        }
        return true;
    }
    if (m && m->m_stealthed) {
        if (mode == 28 && m_chatEdit) m_chatEdit->m_focused = 0;
        if (m_cursor) m_cursor->CancelMode();
        return true;
    }
    if (m) {
        if (m->iFlag <= CCharacter::kPerson) MakeSelectionAndTarget(m);
        if (m->is_player > 0) ShowFirstClickPlayerTip();
        if (ctrl && (mode == 29 || mode == 51) && m->is_player > 0) {
            SendGameLine("desc user %d%c%c", m->real_id);
            return true;
        }
        const bool npc = m->cType == 128;
        if ((mode == 0 || mode == 25 || mode == 47) && npc) {
            SendGameLine("look %x#%c%c", unsigned(m->id));
            if (!m_talkWnd) m_talkWnd = new CTalkWnd(g_hInstance, 0, 0, 0, 0);
            m_talkWnd->SetPortrait(m->hair);
            return true;
        }
        if (mode == 0 && m == hc && hc->if_die) {
            SendGameLine("desc me%c%c");
            return true;
        }
        if ((shift || !npc) && (mode == 1 || mode == 53) && m->shopflag != 1) {
            AttackClick(m, shift);
            return true;
        }
        switch (mode) {
        case 0:
            if (m->is_player) {
                int ax = 0, ay = 0;
                Anchor(*this, *m, &ax, &ay);
                if (m->shopflag != 1 || !InStallSign(*m, ax, ay, x, y, 128, 105))
                    SendGameLine("look %d%c%c", m->real_id);
                else if (m->iFlag == CCharacter::kOwn)
                    SendGameLine("store%c%c");
                else
                    SendGameLine("list %d%c%c", m->real_id);
            }
            break;
        case 2:
            if (!m->is_player) {
                SendGameLine("%s %x#%c%c", label, unsigned(m->id));
            } else if (g_localAction && (std::strcmp(label, "550140") == 0 || std::strcmp(label, "5114") == 0)) {
                const SkillEntry* skill = GroundSkill();
                const bool gone = m_groundSkillId != 0 && !skill;   // taken away since it was aimed
                if (!gone && ClockAfter(now, hc->m_actionBusyUntil) && ClockAfter(now, m_nextMoveTime) &&
                    !hc->m_autoAttackPending) {
                    hc->StartLocalAttack(m, skill ? skill->values[3] : 0, skill ? skill->values[4] : 0);
                    UpdateActionClock();
                    SendSignedPerformAt(int32_t(std::strtol(label, nullptr, 10)), m);
                }
            } else {
                SendGameLine("%s %d%c%c", label, m->real_id);
            }
            ResetCursor(m_cursor);
            break;
        case 3:
            if (!m->if_die && m->iFlag != CCharacter::kOwn) OpenGiveWindowFor(*this, m);
            if (m_cursor) m_cursor->CancelMode();
            break;
        case 4:
        case 57:
            if (m->is_player > 0 && !m->if_die) {
                SendGameLine("team + %d%c%c", m->real_id);
                if (m_cursor) m_cursor->m_mode = 0;
            }
            break;
        case 5:
        case 8:
            SendLabelCommand(label, m);
            if (m_cursor) m_cursor->CancelMode();
            break;
        case 24:
        case 41: break;
        case 72:
        case 73:
            // The master system's request goes to a living player other than the hero.
            if (m->is_player > 0 && !m->if_die && m != hc) CMasterSysFriendWnd::FinishCursorMode(mode, m->real_id);
            break;
        default:
            if (mode == 28 && m_chatEdit) m_chatEdit->m_focused = 0;
            if (m_cursor) m_cursor->CancelMode();
            break;
        }
        return true;
    }
    // Bare ground.
    if (m_cursor && mode != 0 && mode != 18) m_cursor->CancelMode();
    if (hc->if_die || HeroRushing()) return true;
    if (!shift) return false;
    if (hc->action == 1 || hc->action == 11) {
        const int digit = FacingDigit(hc->cur_x, hc->cur_y, cx, cy);
        if (!g_checkMap) {
            SendGameLine("go >%d%c%c", digit);
            SendGameLine("act 11%c%c");
        }
    }
    return true;
}

void CWinGame::AttackClick(CCharacter* m, bool shift) {
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero) return;
    const uint32_t now = timeGetTime();
    if (hc->if_die || m->if_die || m->iFlag == CCharacter::kOwn || hero->m_walkBlocked || HeroRushing()) return;
    // An attack on another character ends a skill that waits for the one it was pressed on.
    OnCharacterChosen(m);
    const bool heroFree = ClockAfter(now, hc->m_actionBusyUntil);
    if (hero->m_toggle145) {
        if (g_localAction) {
            if (heroFree && m->id > 0) {
                hc->m_autoAttackPending = 1;
                hero->m_attackTargetId = m->id;
                hc->m_autoAttackTarget = m;
            }
        } else if (hc->maxframe > 2) {
            SendKill(m);
        }
        return;
    }
    char path[kPathDigits + 1] = {};
    if (heroFree) WalkingPathFinder(this).Search(hc->end_x, hc->end_y, m->end_x, m->end_y, path, kPathDigits);
    if (shift) {
        hero->m_autoAttack = 1;
        hero->m_attackTargetId = m->id;
        hero->m_attackTarget = m;
    } else {
        hero->m_autoAttack = 0;
    }
    if (path[0] && ClockAfter(now, m_nextMoveTime) && heroFree) {
        // Where the hero stands before the walk's steps are queued: next to the character it
        // attacks at once, and on the character's own cell it steps off first. (Judged after
        // the queueing, a character one cell away would seem to stand on the hero's cell, and a
        // second walk would step off it again.)
        const bool inReach = std::abs(hc->end_x - m->end_x) <= 1 && std::abs(hc->end_y - m->end_y) <= 1;
        const bool onItsCell = hc->end_x == m->end_x && hc->end_y == m->end_y;
        SendTargetWalk(path, 16, 500);
        hero->m_attackTargetId = m->id;
        hero->m_attackTarget = m;
        if (inReach) {
            if (onItsCell) StepOffTarget(m);
            if (g_localAction) {
                if (!hc->if_die && hc->id != -1) {
                    hc->m_autoAttackPending = 1;
                    hc->m_autoAttackTarget = m;
                }
            } else if (hc->maxframe > 2) {
                SendKill(m);
            }
            if (!shift) {
                hero->m_attackTargetId = 0;
                hero->m_attackTarget = nullptr;
            }
        }
        return;
    }
    if (!g_localAction) {
        if (hc->maxframe > 2) SendKill(m);
        return;
    }
    if (!path[0]) {
        if (hc->m_autoAttackPending) hc->m_autoAttackTarget = m;
        if (heroFree && m->id > 0) {
            hc->m_autoAttackPending = 1;
            hc->m_autoAttackTarget = m;
            hero->m_attackTargetId = m->id;
            hero->m_attackTarget = m;
        }
        return;
    }
    hc->m_autoAttackPending = 0;
    hero->m_attackTargetId = m->id;
    hero->m_attackTarget = m;
}
