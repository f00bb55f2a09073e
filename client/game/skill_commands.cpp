// Skills and items turned into the server's command lines: the perform commands ("pf", "pf2"
// and the signed "pf6" of the local-action form) and the item commands ("use"). A skill that
// still needs its target arms the cursor with the command's beginning as its label; the scene
// click completes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/game/command_line.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/item_links.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/md5_hex.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

namespace {

constexpr size_t kSignSize = 200;   // the signed text keeps at most 199 characters
constexpr int kEsc = 27;            // the chat lines' colour escape
constexpr int kLargestPlayerId = 100000000;

bool AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

bool SelectionValid() {
    const CCharacter* c = g_selectedCharacter;
    return c && c->id > 0 && c->id == g_selectedCharacterId && c->if_die == 0;
}

// The two skills that ask for their target through the cursor even with a selection.
bool IsCursorTargetSkill(int32_t s) { return s == 550140 || s == 5114; }

// Skills that hurt: never cast on the hero's own figure.
bool IsHostileSkill(int32_t s) {
    return s == 510010 || (s >= 510030 && s <= 510060) || (s >= 520010 && s <= 520059) || s == 520070 ||
           (s >= 530010 && s <= 530020) || s == 530060 || s == 530110 || s == 530130 || s == 540010 || s == 540030 ||
           (s >= 540120 && s <= 540150) || (s >= 540240 && s <= 550020) || (s >= 550030 && s <= 550050);
}

// The cursor waits for the skill's target: mode, a fresh animation and the label.
void ArmCursor(CWinGame& game, int mode, const char* label, int shape = -1) {
    CMouseCursor* cursor = game.m_cursor;
    if (!cursor) return;
    cursor->m_mode = mode;
    if (mode >= 0 && mode < CMouseCursor::kAnimCount) cursor->m_frame[mode] = 0;
    std::memset(cursor->m_label, 0, sizeof cursor->m_label);
    std::snprintf(cursor->m_label, sizeof cursor->m_label, "%s", label);
    if (shape >= 0) cursor->m_targetKind = shape;
}

void ArmCursorNumber(CWinGame& game, int mode, const char* format, int32_t value, int shape = -1) {
    char label[sizeof CMouseCursor::m_label];
    std::snprintf(label, sizeof label, format, value);
    ArmCursor(game, mode, label, shape);
}

// The skill entry of a skill the hero knows, on the skill, the assistant or the life page.
SkillEntry* KnownSkill(CSkillWnd* skills, int32_t s) {
    if (!skills || s == 0) return nullptr;
    for (SkillGroup* groups : {skills->m_skillGroups, skills->m_assistantGroups})
        for (int g = 0; g < CSkillWnd::kGroups; ++g)
            for (SkillEntry& e : groups[g].skills)
                if (e.id == s) return &e;
    for (SkillEntry& e : skills->m_lifeSkills)
        if (e.id == s) return &e;
    return nullptr;
}

void ChatLine(int languageLine, const char* fallback, const char* name = nullptr) {
    char text[256];
    if (name)
        FormatLanguageLine(text, sizeof text, languageLine, fallback, kEsc, name);
    else
        FormatLanguageLine(text, sizeof text, languageLine, fallback, kEsc);
    AddToMainChat(text);
}

}  // namespace

// The signed perform of the local-action form: the digest of "pf6<clock> <skill>[ <target>]"
// and the sign text goes first in the line.
void CWinGame::SendSignedPerform(int32_t skillId, int targetForm, int32_t target) {
    UpdateActionClock();
    const int clock = m_actionClock;
    char sign[kSignSize];
    static const char* const kSign[] = {"pf6%d %d%s", "pf6%d %d %d%s", "pf6%d %d %x#%s"};
    static const char* const kLine[] = {"pf6 %s %d %d%c%c", "pf6 %s %d %d %d%c%c", "pf6 %s %d %d %x#%c%c"};
    if (targetForm < 0 || targetForm > 2) return;
    if (targetForm == 0)
        std::snprintf(sign, sizeof sign, kSign[0], clock, skillId, m_signText);
    else
        std::snprintf(sign, sizeof sign, kSign[targetForm], clock, skillId, target, m_signText);
    char digest[40] = {};
    std::snprintf(digest, sizeof digest, "%s", Md5Hex(sign, std::strlen(sign), nullptr));
    if (targetForm == 0)
        SendGameLine(kLine[0], digest, clock, skillId);
    else
        SendGameLine(kLine[targetForm], digest, clock, skillId, target);
}

void CWinGame::SendSignedPerformAt(int32_t skillId, const CCharacter* target) {
    if (!target)
        SendSignedPerform(skillId, kSignNoTarget, 0);
    else if (target->is_player)
        SendSignedPerform(skillId, kSignPlayer, target->real_id);
    else
        SendSignedPerform(skillId, kSignOther, target->id);
}

// A skill cast at a cell: "pf6 <clock> <skill> <x>,<y>", the one form of a cell cast, whether the
// click casts it at once or the auto-pilot casts it later.
void CWinGame::SendCellPerform(int32_t skillId, int cellX, int cellY) {
    UpdateActionClock();
    SendGameLine("pf6 %d %d %d,%d%c%c", m_actionClock, skillId, cellX, cellY);
}

bool CWinGame::IsSelfCastSkill(int32_t s) {
    switch (s) {
    case 520110: case 520120: case 550120: case 550130: case 550160: case 550210: case 550220: case 550230: return true;
    default: return false;
    }
}

void CWinGame::SendPerform(int32_t s, int32_t kind) {
    CCharacter* hc = g_heroCharacter;
    if (s == 510070 && hc) {
        int mx = 0, my = 0;
        if (m_cursor) {
            mx = m_cursor->m_mouseX;
            my = m_cursor->m_mouseY;
        }
        auto limit = [](int v, int centre) { return v < centre - 4 ? centre - 4 : v > centre + 4 ? centre + 4 : v; };
        m_areaTarget.m_centreX = hc->x;
        m_areaTarget.m_centreY = hc->y;
        m_areaTarget.m_width = m_areaTarget.m_height = 5;
        m_areaTarget.m_cornerX = limit((hc->x * 48 + mx - m_map.m_scrollX - 406) / 48, hc->x);
        m_areaTarget.m_cornerY = limit((hc->y * 32 + m_map.m_scrollY - my + 318) / 32, hc->y);
        m_areaTarget.SetActive(1);
        if (m_cursor) m_cursor->m_targetKind = 0;
    }
    switch (kind) {
    case 1:
        if (g_localAction)
            SendSignedPerform(s, kSignNoTarget, 0);
        else
            SendGameLine("pf %d%c%c", s);
        return;
    case 11: SendGameLine("pf2 %d%c%c", s); return;
    case 3:
    case 13: {
        if (AltHeld() && hc) {
            if (kind == 13)
                SendGameLine("pf2 %d %d%c%c", s, hc->real_id);
            else if (g_localAction)
                SendSignedPerform(s, kSignPlayer, hc->real_id);   // the hero by its player id
            else
                SendGameLine("pf %d %d%c%c", s, hc->real_id);
            return;
        }
        if (SelectionValid()) {
            if (g_localAction && IsCursorTargetSkill(s)) {
                if (hc) hc->m_autoAttackPending = 0;
                ArmCursorNumber(*this, 2, "%d", s);
                return;
            }
            const CCharacter* t = g_selectedCharacter;
            if (kind == 13) {
                if (t->is_player)
                    SendGameLine("pf2 %d %d%c%c", s, t->real_id);
                else
                    SendGameLine("pf2 %d %x#%c%c", s, unsigned(t->id));
            } else if (g_localAction) {
                SendSignedPerformAt(s, t);
            } else if (t->is_player) {
                SendGameLine("pf %d %d%c%c", s, t->real_id);
            } else {
                SendGameLine("pf %d %x#%c%c", s, unsigned(t->id));
            }
            return;
        }
        if (g_localAction && IsCursorTargetSkill(s)) {
            if (hc) hc->m_autoAttackPending = 0;
            ArmCursorNumber(*this, 2, "%d", s);
        } else {
            ArmCursorNumber(*this, 2, "pf %d", s);
        }
        return;
    }
    case 4:
    case 14: {
        const char* form = kind == 14 ? "pf2 %d" : g_localAction ? "%d" : "pf %d";
        if (s == 530120 || s == 550510) {
            AimAtGround(s, form, 1);
            return;
        }
        if (SelectionValid()) {
            const CCharacter* t = g_selectedCharacter;
            SendGameLine(kind == 14 ? "pf2 %d %d,%d%c%c" : "pf %d %d,%d%c%c", s, t->end_x, t->end_y);
            return;
        }
        AimAtGround(s, kind == 14 ? "pf2 %d" : "pf %d", s == 530210 ? 1 : 0);
        return;
    }
    case 6: {
        const int shape = s == 530070 ? 2 : s == 530120 ? 3 : s == 550150 ? 1 : 0;
        AimAtGround(s, g_localAction ? "%d" : "pf %d", shape);
        return;
    }
    default: return;
    }
}

void CWinGame::AimAtGround(int32_t s, const char* form, int shape) {
    // The ground click casts the skill the cursor waits with, whichever window aimed it: not an
    // area skill a hot key aimed before and the player called off.
    m_groundSkillId = KnownSkill(m_skillWnd, s) ? s : 0;
    ArmCursorNumber(*this, 14, form, s, shape);
}

SkillEntry* CWinGame::PendingSkill() { return KnownSkill(m_skillWnd, m_pendingSkillId); }

SkillEntry* CWinGame::GroundSkill() { return KnownSkill(m_skillWnd, m_groundSkillId); }

void CWinGame::WaitWithSkill(const SkillEntry& skill, const CCharacter* target) {
    m_pendingSkillId = skill.id;
    m_pendingSkillTarget = target ? target->id : 0;
}

void CWinGame::EndWaitingSkill() { m_pendingSkillId = m_pendingSkillTarget = 0; }

void CWinGame::OnCharacterChosen(const CCharacter* c) {
    // A skill pressed on one character does not go at another the player turned to.
    if (m_pendingSkillTarget != 0 && (!c || c->id != m_pendingSkillTarget)) EndWaitingSkill();
}

SkillEntry* CWinGame::HotKeySkill(int slot) {
    if (!m_skillWnd || slot < 0 || slot >= kHotKeyPageEntries) return nullptr;
    const HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[slot];
    if (entry.skillId == 0 || entry.position <= 0) return nullptr;
    const int p = entry.position - 1;
    if (IsLifeSkillId(entry.skillId) || entry.skillId < 1000)
        return p < CSkillWnd::kLifeEntries ? &m_skillWnd->m_lifeSkills[p] : nullptr;
    const int group = p / 100, index = p % 100;
    if (group >= CSkillWnd::kGroups || index >= CSkillWnd::kSkillsPerGroup) return nullptr;
    SkillGroup* groups = entry.tableFlag == 2 ? m_skillWnd->m_assistantGroups : m_skillWnd->m_skillGroups;
    SkillEntry* e = &groups[group].skills[index];
    return e->id == entry.skillId ? e : nullptr;
}

void CWinGame::UseSkillSlot(int slot) {
    if (!m_skillWnd || slot < 0 || slot >= kHotKeyPageEntries) return;
    const HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[slot];
    const int32_t s = entry.skillId;
    CCharacter* hc = g_heroCharacter;
    if (IsLifeSkillId(s)) {
        if (g_localAction && hc) hc->m_autoAttackTarget = g_selectedCharacter;
        m_skillWnd->UseLifeSkill(entry.position - 1);
        return;
    }
    SkillEntry* e = HotKeySkill(slot);
    if (!e) return;
    const uint32_t now = timeGetTime();
    if (e->cooldownLength != 0) return;
    if (e->reserved != 0 && ClockAfter(uint32_t(e->reserved), now)) return;
    if (s == 4091 || s == 4254) {
        AskForPlayerId(s);
        return;
    }
    if (!g_localAction) {
        SendPerform(s, e->targetKind);
        return;
    }
    if (e->secondName[0] && (!m_itemBag || m_itemBag->GetTotalCountByName(e->secondName) <= 0)) {
        char name[sizeof e->secondName + 1] = {};
        std::memcpy(name, e->secondName, sizeof e->secondName);
        ChatLine(278, "%cYou need %s for this skill.", name);
        return;
    }
    if (!g_hero || g_hero->m_ringValue < e->values[1] || g_hero->m_mp < e->values[0]) {
        ChatLine(279, "%cNot enough power for this skill.");
        return;
    }
    if (!hc) {
        SendPerform(s, e->targetKind);
        return;
    }
    CCharacter* t = g_selectedCharacter;
    if (IsSelfCastSkill(s) && AltHeld()) t = hc;
    const int kind = e->targetKind;
    const bool cursorTarget = IsCursorTargetSkill(s);
    if (kind == 3 && !cursorTarget) {
        if (!t || t->id == -1) {
            ChatLine(280, "%cChoose a target first.");
            return;
        }
        const int range = e->values[2];
        if (std::abs(t->x - hc->x) > range || std::abs(t->y - hc->y) > range) {
            WaitWithSkill(*e, t);
            hc->m_skillDelay = e->values[5];
            return;
        }
    }
    if ((kind == 3 || kind == 1) && !cursorTarget) {
        const bool hostileOnSelf = IsHostileSkill(s) && t == hc;
        const CCharacter* bound = kind == 3 ? t : nullptr;
        if (ClockAfter(now, hc->m_actionBusyUntil) && ClockAfter(now, m_nextMoveTime) && !hc->m_autoAttackPending) {
            WaitWithSkill(*e, bound);
            if (hostileOnSelf) {
                hc->m_autoAttackPending = 0;
                hc->m_autoAttackTarget = nullptr;
                return;
            }
            hc->StartLocalAttack(t, e->values[3], e->values[4]);
            e->reserved = int32_t(now + 2000);
            EndWaitingSkill();
            if (s <= 510010) {
                hc->m_autoAttackPending = 1;
                hc->m_autoAttackTarget = t;
            }
            if (s == 540030 || s == 540040 || s == 530070) hc->m_autoAttackPending = 0;
            SendPerform(s, kind);
            return;
        }
        if (PendingSkill() || hostileOnSelf) return;
        if (s == 510010) hc->m_autoAttackTarget = t;
        WaitWithSkill(*e, bound);
        hc->m_autoAttackPending = 1;
        return;
    }
    if (kind == 4 || kind == 6 || cursorTarget) m_groundSkillId = e->id;
    SendPerform(s, kind);
}

void CWinGame::AskForPlayerId(int32_t s) {
    if (!m_answerWnd) m_answerWnd = new CAnswerWnd(g_hInstance, 0, 0, 0, 0);
    CAnswerWnd* w = m_answerWnd;
    // The server's question it takes the place of leaves nothing behind: no unit price
    // multiplied by the id typed in its prompt, no numbers of its own under Up and Down.
    w->ForgetQuestion();
    w->m_onSent = [](const char* text) {
        if (g_hero) g_hero->OnAnswerIdEntered(text);
    };
    w->SetListMode(1);
    w->ClearChoices();
    char first[16] = {};
    if (g_hero)
        for (auto it = g_hero->m_recentIds.rbegin(); it != g_hero->m_recentIds.rend(); ++it) {
            char id[16];
            std::snprintf(id, sizeof id, "%d", *it);
            if (!first[0]) std::snprintf(first, sizeof first, "%s", id);
            w->AddChoice(id);
        }
    FormatLanguageLine(w->m_prompt, sizeof w->m_prompt, 277, "Whose id?");
    if (CEditBox* edit = w->m_edit) {
        // The box may still be set up for the server's last question (a text): here it takes
        // a player id, a number up to 100000000.
        edit->SetNumeric(1);
        edit->SetNumericMax(kLargestPlayerId);
        edit->SetText(first);
    }
    // The template keeps a "%s" for the id the player types.
    if (g_localAction)
        std::snprintf(w->m_template, sizeof w->m_template, "pf6 %s %d.%s", "%d", s, "%s");
    else
        std::snprintf(w->m_template, sizeof w->m_template, "pf %d.%s", s, "%s");
    w->Show(true);
}

void CWinGame::UseItem(const char* name) {
    CItemBag* bag = m_itemBag;
    if (!bag || !name || !name[0]) return;
    // From the end of the bag: the first stack below 30, else the lowest matching slot.
    int slot = -1;
    for (int i = CItemBag::kBagSlots - 1; i >= 0; --i) {
        if (bag->m_ids[i] <= 0 || std::strncmp(bag->m_names[i], name, CItemBag::kNameSize) != 0) continue;
        slot = i;
        if (bag->m_counts[i] < 30) break;
    }
    if (slot < 0) return;
    const unsigned itemId = unsigned(bag->m_ids[slot]);
    switch (bag->m_kinds[slot]) {
    case 24: {
        if (!SelectionValid()) return;
        const CCharacter* t = g_selectedCharacter;
        if (t->is_player)
            SendGameLine("use %x# for %d%c%c", itemId, t->real_id);
        else if (bag->m_templateIds[slot] == 150010)
            item_links::OpenPetCapture(int32_t(itemId));
        else
            SendGameLine("use %x# for %x#%c%c", itemId, unsigned(t->id));
        return;
    }
    case 25: item_links::OpenWorldMapAt(int32_t(itemId)); return;
    case 31: {
        m_groundSkillId = 0;
        char label[sizeof CMouseCursor::m_label];
        std::snprintf(label, sizeof label, "%c use %x# for %d", '#', itemId, g_hero ? g_hero->m_mapId : 0);
        ArmCursor(*this, 14, label, 1);
        return;
    }
    default: SendGameLine("use %x#%c%c", itemId); return;
    }
}

void CWinGame::UseBagSlot(int slot) {
    if (!m_skillWnd || slot < 0 || slot >= kHotKeyPageEntries) return;
    char name[HotKeyPageEntry::kNameSize] = {};
    std::memcpy(name, m_skillWnd->m_hotKeys[slot].name, sizeof name - 1);
    UseItem(name);
}
