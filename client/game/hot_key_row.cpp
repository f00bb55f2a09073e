// The HUD's hot-key row: ten entries of the current page of the skill window's 40 hot keys. A
// press on it completes a drag (a bag item, a skill, another hot key, a bar slot), starts one
// with Shift, or uses the entry: an item through the bag, a skill through the skill commands,
// and a close-combat skill also attacks the target or walks toward it. Ctrl on a skill makes it
// the automatic skill that the picking button repeats.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/hot_key_bar.h"
#include "client/actor/item_bag.h"
#include "client/game/command_line.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

namespace {

constexpr int kPathDigits = 100;
constexpr uint32_t kUseInterval = 1000;   // one use of an entry per second

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The melee skills, which wait for the hero's approach to their target.
bool IsMeleeSkill(int32_t s) {
    switch (s) {
    case 510010: case 510020: case 510030: case 510040: case 510050: case 510060: return true;
    default: return false;
    }
}

// The left button's close-combat skills (and the one that only approaches).
bool IsLeftApproachSkill(int32_t s) { return IsMeleeSkill(s) || s == 570140; }

void ResetCursor(CMouseCursor* cursor) {
    if (!cursor) return;
    cursor->m_mode = 0;
    cursor->m_dragValue = 0;
}

// True (and the use recorded) when the entry was not used within the last second.
bool TakeUse(HotKeyPageEntry& entry) {
    const uint32_t now = timeGetTime();
    if (entry.lastUse != 0 && !ClockAfter(now, entry.lastUse + kUseInterval - 1)) return false;
    entry.lastUse = now ? now : 1;
    return true;
}

// Ctrl on a skill entry: on its own entry the automatic skill switches off (0); elsewhere it
// switches on for the entry (1), unless the hero cannot act now (-1).
int ToggleAutoSkill(CWinGame& game, int entry, int32_t skillId) {
    if (game.m_autoSkillOn && entry == game.m_autoSkillSlot) {
        game.m_autoSkillOn = 0;
        game.m_autoSkillSlot = -1;
        game.m_autoSkillMark = 0;
        return 0;
    }
    if (g_checkMap || (g_heroCharacter && g_heroCharacter->rush) || (g_hero && g_hero->m_walkBlocked && skillId != 12))
        return -1;
    game.m_autoSkillOn = 1;
    game.m_autoSkillSlot = entry;
    game.m_autoSkillMark = 1;
    return 1;
}

}  // namespace

int CWinGame::HotKeyRowLButtonDown(int x, int y) {
    (void)y;
    int cell = (x - 374) / 37;
    if (cell > 9) cell = 9;
    if (cell < 0) return 1;
    const int i = cell + 10 * m_quickBarPage;
    if (i < 0 || i >= kHotKeyPageEntries) return 1;
    if (!m_skillWnd) m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    CSkillWnd* skills = m_skillWnd;
    HotKeyPageEntry& entry = skills->m_hotKeys[i];
    const int mode = m_cursor ? m_cursor->m_mode : 0;

    switch (mode) {
    case 16: {
        // "<template> <item> <name>": the name follows the second blank.
        const char* name = std::strchr(m_cursor->m_label, ' ');
        if (name) name = std::strchr(name + 1, ' ');
        if (name && m_itemBag && m_itemBag->FindBagSlotByName(name + 1) >= 0) {
            char text[HotKeyPageEntry::kNameSize] = {};
            std::snprintf(text, sizeof text, "%s", name + 1);
            SendGameLine("key %d %s%c%c", i + 1, text);
            SetHotKeySlot(i + 1, text);
        }
        m_cursor->m_mode = 0;
        m_quickBarRedraw = 1;
        return 1;
    }
    case 17: {
        if (skills->m_carryPage == CSkillWnd::kLifePage) return 1;
        const int v = m_cursor->m_dragValue;
        const int group = v / 100, index = v % 100;
        if (v < 0 || group >= CSkillWnd::kGroups || index >= CSkillWnd::kSkillsPerGroup) return 1;
        const bool second = skills->m_carryPage == CSkillWnd::kAssistantPage;
        const int32_t id = skills->Groups(skills->m_carryPage)[group].skills[index].id;
        entry = HotKeyPageEntry{};
        entry.skillId = id;
        entry.tableFlag = second ? 2 : 0;
        entry.position = v + 1;
        SendGameLine("key %d %d%c%c", i + 1, id);
        char text[16];
        std::snprintf(text, sizeof text, "%d", id);
        SetHotKeySlot(i + 1, text);
        m_cursor->m_mode = 0;
        m_quickBarRedraw = 1;
        return 1;
    }
    case 21: {
        const int v = m_cursor->m_dragValue;
        m_cursor->m_mode = 0;
        m_quickBarRedraw = 1;
        if (v < 0 || v >= CSkillWnd::kLifeEntries) return 1;
        const int32_t id = skills->m_lifeSkills[v].id;
        entry = HotKeyPageEntry{};
        entry.skillId = id;
        entry.position = v + 1;
        SendGameLine("key %d %d%c%c", i + 1, id);
        char text[16];
        std::snprintf(text, sizeof text, "%d", id);
        SetHotKeySlot(i + 1, text);
        return 1;
    }
    case 19:
    case 20:
    case 22: {
        const int other = int(std::strtol(m_cursor->m_label, nullptr, 10)) - 1;
        if (other >= 0 && other < kHotKeyPageEntries) skills->SwapHotKeys(i, other);
        m_cursor->m_mode = 0;
        m_quickBarRedraw = 1;
        m_hotkeySwapped = 1;
        return 1;
    }
    case 33:
    case 34:
    case 35: m_hotkeyBar.MoveToPageSlot(m_cursor->m_dragValue, i); return 1;
    default: break;
    }

    if (Held(VK_SHIFT)) {
        if (!m_cursor) return 1;
        char label[16];
        std::snprintf(label, sizeof label, "%d", i + 1);
        if (entry.templateId > 0) {
            m_cursor->SetMode(19, label);
            m_cursor->m_dragValue = entry.templateId;
        } else if (entry.position > 0) {
            if (entry.skillId < 570010) {
                skills->m_carryPage = entry.tableFlag == 2 ? CSkillWnd::kAssistantPage : CSkillWnd::kSkillPage;
                m_cursor->SetMode(20, label);
            } else {
                m_cursor->SetMode(22, label);
            }
            m_cursor->m_dragValue = entry.position - 1;
        }
        return 1;
    }

    if (entry.templateId > 0 && !m_hotkeySwapped) {
        UseBagSlot(i);
        return 1;
    }
    if (Held(VK_CONTROL) && entry.skillId > 0) {
        const int switched = ToggleAutoSkill(*this, i, entry.skillId);
        if (switched > 0) SendGameLine("key 100 %d%c%c", i);
        return switched < 0 ? 0 : 1;
    }
    if (m_hotkeySwapped || entry.skillId <= 0) {
        m_hotkeySwapped = 0;
        return 1;
    }
    if (!TakeUse(entry)) return 0;
    const int32_t s = entry.skillId;
    if (s != 570140) UseSkillSlot(i);
    m_pendingHotkey = PendingHotkey{1, i};
    m_pendingHotkey.skill = s;
    if (IsLeftApproachSkill(s)) ApproachOrAttack(i, true);
    return 1;
}

int CWinGame::HotKeyRowRButtonDown(int x, int y) {
    (void)y;
    int cell = (x - 374) / 37;
    if (cell > 9) cell = 9;
    if (cell < 0) return 1;
    const int i = cell + 10 * m_quickBarPage;
    if (i < 0 || i >= kHotKeyPageEntries || !m_skillWnd) return 1;
    HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[i];
    if (entry.templateId > 0) {
        UseBagSlot(i);
        return 1;
    }
    if (Held(VK_CONTROL) && entry.skillId > 0) {
        ToggleAutoSkill(*this, i, entry.skillId);
        return 1;
    }
    if (entry.skillId <= 0 || !TakeUse(entry)) return 1;
    UseSkillSlot(i);
    m_pendingHotkey = PendingHotkey{1, i};
    m_pendingHotkey.skill = entry.skillId;
    if (IsCloseCombatSkill(entry.skillId)) ApproachOrAttack(i, false);
    return 1;
}

void CWinGame::ApproachOrAttack(int slot, bool leftButton, bool mayWalk) {
    (void)slot;
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero || !IsTargetValid()) return;
    CCharacter* t = g_targetCharacter;
    const auto finish = [this, leftButton] {
        if (!leftButton) ResetCursor(m_cursor);
    };
    // The use just pressed waits for this approach only: none started, it waits for none.
    const auto waitForNone = [this] { m_pendingHotkey.target = m_clickSkill.target = 0; };
    if (std::abs(t->end_x - hc->end_x) < 2 && std::abs(t->end_y - hc->end_y) < 2 && !t->if_die && t->id > 0) {
        waitForNone();
        if (!g_localAction) SendGameLine("kill %x#%c%c", unsigned(t->id));
        ResetCursor(m_cursor);
        return;
    }
    // A hero too busy to walk starts no approach: one under way keeps the use waiting for it.
    if (!mayWalk) return;
    waitForNone();
    if (t->if_die || t->id <= 0 || t->m_stealthMirror) return finish();
    g_targetCharacter = t;
    g_targetCharacterId = t->id;
    if (t->iFlag < CCharacter::kGroundItem) {
        g_selectedCharacter = t;
        g_selectedCharacterId = t->id;
    }
    char path[kPathDigits + 1] = {};
    WalkingPathFinder(this).Search(hc->end_x, hc->end_y, t->end_x, t->end_y, path, kPathDigits);
    hero->m_autoAttack = 0;
    const uint32_t now = timeGetTime();
    const bool due = ClockAfter(now, m_nextMoveTime) && (!leftButton || ClockAfter(now, hc->m_actionBusyUntil));
    if (path[0] && due) {
        hero->m_attackTargetId = t->id;
        hero->m_attackTarget = t;
        m_pendingHotkey.target = m_clickSkill.target = t->id;
        SendTargetWalk(path, 15, 500);
    } else if (leftButton && g_localAction && path[0]) {
        if (hc->m_autoAttackPending == 1) hc->m_autoAttackPending = 0;
        hero->m_attackTargetId = t->id;
        hero->m_attackTarget = t;
        m_pendingHotkey.target = m_clickSkill.target = t->id;
    }
    finish();
}

void CWinGame::UseSkillOnArrival() {
    if (!m_chatKeepsFocus && m_pendingHotkey.values[0] > 0 && m_pendingHotkey.values[1] > 0) {
        SendPerform(m_pendingHotkey.values[0], m_pendingHotkey.values[1]);
        m_pendingHotkey.values[0] = m_pendingHotkey.values[1] = -1;
        return;
    }
    const CCharacter* clicked = m_clickedCharacter;
    // A use waits for the approach its key started: an arrival beside another character (an
    // attack click since, or a key pressed where no approach was needed) does not bring it.
    const int32_t approached = g_hero ? g_hero->m_attackTargetId : 0;
    const bool clickedAlive = clicked && clicked->id != -1 && !clicked->if_die;
    // The skill pressed, when its entry still holds it and it is ready for a use: a key given
    // another skill since (a swap, the server's key) uses nothing.
    const auto ready = [this](const PendingHotkey& use) -> int32_t {
        const int entry = use.entry;
        if (!m_skillWnd || entry < 0 || entry >= kHotKeyPageEntries) return 0;
        if (m_skillWnd->m_hotKeys[entry].skillId != use.skill) return 0;
        const SkillEntry* skill = HotKeySkill(entry);
        if (!skill || skill->cooldownLength != 0) return 0;
        return use.skill;
    };
    if (m_pendingHotkey.on) {
        const int entry = m_pendingHotkey.entry;
        const int32_t s = ready(m_pendingHotkey);
        if (clickedAlive && IsMeleeSkill(s) && m_pendingHotkey.target == approached) UseSkillSlot(entry);
        m_pendingHotkey = PendingHotkey{};
        ResetCursor(m_cursor);
        return;
    }
    if (m_clickSkill.on) {
        const int entry = m_clickSkill.entry;
        if (clickedAlive && ready(m_clickSkill) > 0 && m_clickSkill.target == approached) UseSkillSlot(entry);
        m_clickSkill = PendingHotkey{};
        ResetCursor(m_cursor);
    }
}

bool CWinGame::AutoSkillClick(int x, int y, bool leftButton) {
    if (!m_autoSkillOn || !m_skillWnd || m_autoSkillSlot < 0 || m_autoSkillSlot >= kHotKeyPageEntries) return false;
    m_pendingHotkey.on = 0;
    m_pendingHotkey.entry = -1;
    HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[m_autoSkillSlot];
    if (entry.skillId == 510070) {
        if (TakeUse(entry)) UseSkillSlot(m_autoSkillSlot);
        return true;
    }
    if (m_areaTarget.m_active) m_areaTarget.SetActive(0);
    ResetCursor(m_cursor);
    const CCharacter* under = g_hoverCharacter;
    const CCharacter* selected = g_selectedCharacter;
    // A click on a team bar is the bar's, not the automatic skill's.
    if (TeamBarAt(x, y) != -1 || !m_targetLock || (under && under->id > 0) || !selected ||
        selected->iFlag == CCharacter::kOwn)
        return false;
    if (!TakeUse(entry)) return true;
    UseSkillSlot(m_autoSkillSlot);
    if (IsCloseCombatSkill(entry.skillId)) ApproachOrAttack(m_autoSkillSlot, false);
    (void)leftButton;
    return true;
}

bool CWinGame::DropHotKeyOnScene() {
    if (!m_cursor) return false;
    switch (m_cursor->m_mode) {
    case 19:
    case 20:
    case 22: {
        const int k = int(std::strtol(m_cursor->m_label, nullptr, 10));
        if (k < 1 || k > kHotKeyPageEntries) return false;
        SendGameLine("key %d 0%c%c", k);
        m_cursor->m_mode = 0;
        SetHotKeySlot(k, "0");
        m_quickBarRedraw = 1;
        return true;
    }
    case 34:
    case 35: {
        const int v = m_cursor->m_dragValue;
        if (v < 0 || v >= CHotKeyBar::kSlots) return false;
        m_hotkeyBar.ClearSlot(v);   // tells the server with "key <v + 41> 0"
        ResetCursor(m_cursor);
        return true;
    }
    default: return false;
    }
}
