#include "client/actor/hot_key_bar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/net/send_command.h"
#include "client/stubs/main_window.h"
#include "client/ui/mouse_cursor.h"
#include "client/items/skill_wnd.h"
#include "client/items/skill_icons.h"
#include "client/game/win_game.h"

namespace {

constexpr int kLifeSkillSearch = 13;   // the special life skills sit among the first 13 records

CItemBag* Bag() { return g_winGame ? g_winGame->m_itemBag : nullptr; }

CSkillWnd* SkillWindow() {
    CWinGame* game = g_winGame;
    if (!game) return nullptr;
    if (!game->m_skillWnd) game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    return game->m_skillWnd;
}

void EndCursorMode() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->CancelMode();
}

void SendKeyNumber(int key, int value) {
    char line[48];
    const int n = value ? std::snprintf(line, sizeof line, "key %d %d%c%c", key, value, 13, 10)
                        : std::snprintf(line, sizeof line, "key %d 0%c%c", key, 13, 10);
    SendCommand(line, n);
}

void SendKeyName(int key, const char* name) {
    char line[80];
    const int n = std::snprintf(line, sizeof line, "key %d %s%c%c", key, name, 13, 10);
    SendCommand(line, n);
}

void CopyName(char* dst, size_t n, const char* text) {
    std::memset(dst, 0, n);
    if (!text) return;
    for (size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

bool SameName(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

bool StartsWithDigit(const char* text) { return text && std::isdigit(static_cast<unsigned char>(text[0])); }

// Finds a skill id in one of the skill window's two tables (64 groups of 14).
bool FindSkill(SkillGroup (&groups)[CSkillWnd::kGroups], int32_t id, int& group, int& index) {
    for (int g = 0; g < CSkillWnd::kGroups; ++g)
        for (int i = 0; i < CSkillWnd::kSkillsPerGroup; ++i)
            if (groups[g].skills[i].id == id) {
                group = g;
                index = i;
                return true;
            }
    return false;
}

// Page entry e holds skill v, found in the skill window's tables.
void FillPageSkill(CSkillWnd& skill, HotKeyPageEntry& entry, int32_t v) {
    if (IsLifeSkillId(v)) {
        for (int r = 0; r < kLifeSkillSearch; ++r)
            if (skill.m_lifeSkills[r].id == v) {
                entry.skillId = v;
                entry.position = r + 1;
                return;
            }
        return;
    }
    int group = 0, index = 0;
    if (FindSkill(skill.m_skillGroups, v, group, index)) {
        entry.skillId = v;
        entry.tableFlag = 0;
        entry.position = group * 100 + index + 1;
    } else if (FindSkill(skill.m_assistantGroups, v, group, index)) {
        entry.skillId = v;
        entry.tableFlag = 2;
        entry.position = group * 100 + index + 1;
    }
}

// Page entry e holds the first bag item with this name.
void FillPageItem(HotKeyPageEntry& entry, const char* name) {
    CItemBag* bag = Bag();
    if (!bag) return;
    const int slot = bag->FindBagSlotByName(name);
    if (slot < 0) return;
    entry.templateId = bag->m_templateIds[slot];
    entry.itemKind = bag->m_kinds[slot];
    entry.position = slot;
    CopyName(entry.name, sizeof entry.name, bag->m_names[slot]);
    int total = bag->m_counts[slot];
    if (bag->m_kinds[slot] < 10 && bag->m_counts[slot] >= 1)
        for (int i = slot + 1; i < CItemBag::kBagSlots; ++i)
            if (bag->m_ids[i] > 0 && SameName(bag->m_names[i], bag->m_names[slot], CItemBag::kNameSize))
                total += bag->m_counts[i];
    entry.total = total;
}

void SetPageEntry(CSkillWnd& skill, int e, const char* text) {
    HotKeyPageEntry& entry = skill.m_hotKeys[e];
    if (StartsWithDigit(text)) {
        const int32_t v = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        if (v == 0) {
            // The server sends 0 for every unused key; the entry is emptied only while some
            // entry has no skill.
            for (const auto& k : skill.m_hotKeys)
                if (k.skillId == 0) {
                    entry = HotKeyPageEntry{};
                    break;
                }
            return;
        }
        entry = HotKeyPageEntry{};
        FillPageSkill(skill, entry, v);
        return;
    }
    if (!text || !*text) {
        entry = HotKeyPageEntry{};
        return;
    }
    // One entry per item on the page of entry e. (Scanning the page on screen instead would let
    // the server's keys of a later page wipe, and report as cleared, those of the shown page.)
    const int page = e / kHotKeyPageSize;
    if (page >= 0 && page * kHotKeyPageSize < kHotKeyPageEntries)
        for (int k = page * kHotKeyPageSize; k < (page + 1) * kHotKeyPageSize; ++k)
            if (k != e && SameName(skill.m_hotKeys[k].name, text, HotKeyPageEntry::kNameSize) && skill.m_hotKeys[k].name[0])
                skill.ClearHotKey(k);
    entry = HotKeyPageEntry{};
    FillPageItem(entry, text);
}

}  // namespace

CHotKeyBar::CHotKeyBar() { Reset(); }

void CHotKeyBar::EmptySlot(int slot) {
    m_kinds[slot] = kEmpty;
    m_skillIds[slot] = 0;
    m_tables[slot] = 0;
    m_groups[slot] = 0;
    m_indexes[slot] = 0;
    std::memset(m_names[slot], 0, kNameSize);
    m_totals[slot] = 0;
    m_bagSlots[slot] = 0;
    m_templateIds[slot] = 0;
}

void CHotKeyBar::Reset(int petPanelX, int petPanelY) {
    for (int s = 0; s < kSlots; ++s) EmptySlot(s);
    for (int s = 0; s < 8; ++s) {
        m_x[s] = 764;
        m_y[s] = 185 + 36 * s;
    }
    m_x[8] = petPanelX + 50;
    m_y[8] = petPanelY + 20;
    m_x[9] = petPanelX + 85;
    m_y[9] = petPanelY + 20;
    for (int s = 10; s < kSlots; ++s) {
        m_x[s] = 727 - 36 * (s - 10);
        m_y[s] = 520;
    }
    m_hoverSlot = -1;
    m_redraw = 1;
}

void CHotKeyBar::GetActiveRange(int& first, int& last) const {
    if (m_letterKeys && m_digitKeys) {
        first = 0;
        last = 19;
    } else if (m_letterKeys) {
        first = 0;
        last = 9;
    } else if (m_digitKeys) {
        first = 8;
        last = 19;
    } else {
        first = 8;
        last = 9;
    }
}

bool CHotKeyBar::IsActive(int slot) const {
    int first = 0, last = 0;
    GetActiveRange(first, last);
    return slot >= first && slot <= last;
}

int CHotKeyBar::SlotForKey(int key, bool chatHasFocus) const {
    if (chatHasFocus) return -1;
    if (m_digitKeys) {
        if (key == 48 || key == 96) return 10;
        if (key >= 49 && key <= 57) return 68 - key;
        if (key >= 97 && key <= 105) return 116 - key;
    }
    const int upper = key >= 'a' && key <= 'z' ? key - 32 : key;
    if (m_letterKeys) {
        static const char kLetters[] = "QWERASDF";
        for (int s = 0; s < 8; ++s)
            if (upper == kLetters[s]) return s;
    }
    if (upper == 'Z') return 8;
    if (upper == 'X') return 9;
    return -1;
}

void CHotKeyBar::SendSlotKey(int slot) const {
    const int key = slot + kFirstServerKey;
    if (m_skillIds[slot] != 0)
        SendKeyNumber(key, m_skillIds[slot]);
    else if (m_names[slot][0])
        SendKeyName(key, m_names[slot]);
    else
        SendKeyNumber(key, 0);
}

void CHotKeyBar::SetSkillSlot(int slot, int kind, int32_t skillId, int table, int group, int index) {
    if (!ValidSlot(slot)) return;
    EmptySlot(slot);
    m_kinds[slot] = static_cast<uint8_t>(kind);
    m_skillIds[slot] = skillId;
    m_tables[slot] = table;
    m_groups[slot] = group;
    m_indexes[slot] = index;
    m_redraw = 1;
    SendKeyNumber(slot + kFirstServerKey, skillId);
}

void CHotKeyBar::ClearSkillSlot(int slot) {
    if (!ValidSlot(slot)) return;
    m_kinds[slot] = kEmpty;
    m_skillIds[slot] = 0;
    m_tables[slot] = 0;
    m_groups[slot] = 0;
    m_indexes[slot] = 0;
    m_redraw = 1;
    SendKeyNumber(slot + kFirstServerKey, 0);
}

void CHotKeyBar::ClearSlot(int slot) {
    if (!ValidSlot(slot)) return;
    EmptySlot(slot);
    m_redraw = 1;
    SendKeyNumber(slot + kFirstServerKey, 0);
}

void CHotKeyBar::SetItemSlot(int slot, const char* name) {
    CItemBag* bag = Bag();
    if (!ValidSlot(slot) || !bag || !name) return;
    const int bagSlot = bag->FindBagSlotByName(name);
    if (bagSlot < 0) return;
    for (int s = 0; s < kSlots; ++s)
        if (m_kinds[s] == kItem && SameName(m_names[s], name, kNameSize)) EmptySlot(s);
    EmptySlot(slot);
    m_kinds[slot] = kItem;
    m_totals[slot] = bag->GetTotalCount(bagSlot);
    CopyName(m_names[slot], kNameSize, bag->m_names[bagSlot]);
    m_templateIds[slot] = bag->m_templateIds[bagSlot];
    m_bagSlots[slot] = bagSlot;
    m_redraw = 1;
}

void CHotKeyBar::SetSkillSlotById(int slot, int32_t id) {
    CSkillWnd* skill = SkillWindow();
    if (!ValidSlot(slot) || !skill) return;
    if (id < 1000) {
        for (int r = 0; r < CSkillWnd::kGroups; ++r)
            if (skill->m_lifeSkills[r].id == id) {
                EmptySlot(slot);
                m_kinds[slot] = kLifeSkill;
                m_skillIds[slot] = id;
                m_groups[slot] = r;
                m_redraw = 1;
                return;
            }
        return;
    }
    int group = 0, index = 0, table = 0;
    if (!FindSkill(skill->m_skillGroups, id, group, index)) {
        if (!FindSkill(skill->m_assistantGroups, id, group, index)) return;
        table = 1;
    }
    EmptySlot(slot);
    m_kinds[slot] = kSkill;
    m_skillIds[slot] = id;
    m_tables[slot] = table;
    m_groups[slot] = group;
    m_indexes[slot] = index;
    m_redraw = 1;
}

void CHotKeyBar::UpdateItemTotal(const char* name, int total) {
    if (!name) return;
    for (int s = 0; s < kSlots; ++s) {
        if (m_kinds[s] != kItem || !SameName(m_names[s], name, kNameSize)) continue;
        if (total == 0)
            ClearSlot(s);
        else
            m_totals[s] = total;
        m_redraw = 1;
        return;
    }
}

void CHotKeyBar::SwapItemSlotRefs(int a, int b) {
    for (int s = 0; s < kSlots; ++s) {
        if (m_kinds[s] != kItem) continue;
        if (m_bagSlots[s] == a)
            m_bagSlots[s] = b;
        else if (m_bagSlots[s] == b)
            m_bagSlots[s] = a;
    }
}

void CHotKeyBar::MoveToPageSlot(int slot, int entry) {
    if (!ValidSlot(slot) || entry < 0 || entry >= kHotKeyPageEntries) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    HotKeyPageEntry& e = skill->m_hotKeys[entry];
    if (e.skillId != 0 || e.name[0]) SendKeyNumber(entry + 1, 0);
    e = HotKeyPageEntry{};
    switch (m_kinds[slot]) {
        case kSkill:
            e.skillId = m_skillIds[slot];
            e.tableFlag = m_tables[slot] == 1 ? 2 : 0;
            e.position = m_groups[slot] * 100 + m_indexes[slot] + 1;
            SendKeyNumber(entry + 1, e.skillId);
            break;
        case kItem: {
            const int page = entry / kHotKeyPageSize;
            if (page >= 0 && page < kHotKeyPageEntries / kHotKeyPageSize)
                for (int k = page * kHotKeyPageSize; k < (page + 1) * kHotKeyPageSize; ++k)
                    if (k != entry && skill->m_hotKeys[k].templateId > 0 &&
                        skill->m_hotKeys[k].templateId == m_templateIds[slot])
                        skill->ClearHotKey(k);
            CopyName(e.name, sizeof e.name, m_names[slot]);
            e.templateId = m_templateIds[slot];
            e.total = m_totals[slot];
            CItemBag* bag = Bag();
            e.itemKind = bag ? bag->GetKind(m_bagSlots[slot]) : 0;
            e.position = m_bagSlots[slot];
            SendKeyName(entry + 1, e.name);
            break;
        }
        case kLifeSkill:
            e.skillId = m_skillIds[slot];
            e.position = m_groups[slot] + 1;
            SendKeyNumber(entry + 1, e.skillId);
            break;
        default: return;
    }
    ClearSlot(slot);
    EndCursorMode();
}

void CHotKeyBar::MoveFromPageEntry(int slot, int entry) {
    if (!ValidSlot(slot) || entry < 0 || entry >= kHotKeyPageEntries) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    if (m_kinds[slot] != kEmpty) ClearSlot(slot);
    const HotKeyPageEntry e = skill->m_hotKeys[entry];
    const int key = slot + kFirstServerKey;
    if (e.name[0]) {
        for (int s = 0; s < kSlots; ++s)
            if (m_kinds[s] == kItem && SameName(m_names[s], e.name, kNameSize)) EmptySlot(s);
        m_kinds[slot] = kItem;
        CopyName(m_names[slot], kNameSize, e.name);
        m_totals[slot] = e.total;
        m_templateIds[slot] = e.templateId;
        m_bagSlots[slot] = e.position;
        SendKeyName(key, m_names[slot]);
    } else if (e.skillId >= 1000) {
        m_kinds[slot] = kSkill;
        m_skillIds[slot] = e.skillId;
        m_tables[slot] = e.tableFlag == 2 ? 1 : 0;
        m_groups[slot] = (e.position - 1) / 100;
        m_indexes[slot] = (e.position - 1) % 100;
        SendKeyNumber(key, e.skillId);
    } else if (e.skillId != 0) {
        m_kinds[slot] = kLifeSkill;
        m_skillIds[slot] = e.skillId;
        m_groups[slot] = e.position - 1;
        SendKeyNumber(key, e.skillId);
    } else {
        return;
    }
    m_redraw = 1;
    skill->ClearHotKey(entry);
    EndCursorMode();
}

void CHotKeyBar::SwapSlots(int a, int b) {
    if (!ValidSlot(a) || !ValidSlot(b) || a == b) return;
    auto swapValue = [](auto& x, auto& y) {
        auto t = x;
        x = y;
        y = t;
    };
    swapValue(m_kinds[a], m_kinds[b]);
    swapValue(m_skillIds[a], m_skillIds[b]);
    swapValue(m_tables[a], m_tables[b]);
    swapValue(m_groups[a], m_groups[b]);
    swapValue(m_indexes[a], m_indexes[b]);
    swapValue(m_totals[a], m_totals[b]);
    swapValue(m_bagSlots[a], m_bagSlots[b]);
    swapValue(m_templateIds[a], m_templateIds[b]);
    char name[kNameSize];
    std::memcpy(name, m_names[a], kNameSize);
    std::memcpy(m_names[a], m_names[b], kNameSize);
    std::memcpy(m_names[b], name, kNameSize);
    m_redraw = 1;
    SendSlotKey(a);
    SendSlotKey(b);
}

void CHotKeyBar::UseItemOnPet(const char* name) {
    CItemBag* bag = Bag();
    if (!bag || !name || !g_hero) return;
    int chosen = -1;
    for (int i = CItemBag::kBagSlots - 1; i >= 0; --i) {
        if (bag->m_ids[i] <= 0 || !SameName(bag->m_names[i], name, CItemBag::kNameSize)) continue;
        chosen = i;
        if (bag->m_counts[i] < 30) break;
    }
    if (chosen < 0) return;
    if (g_hero->m_petCount <= 0 || g_hero->m_pets[0].id() == 0) return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "use %x# pet %x#%c%c", static_cast<unsigned>(bag->m_ids[chosen]),
                                static_cast<unsigned>(g_hero->m_pets[0].id()), 13, 10);
    SendCommand(line, n);
}

void SetHotKeySlot(int key, const char* text) {
    if (key <= 0 || !text) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    CWinGame* game = g_winGame;
    if (key == 100) {
        const int entry = static_cast<int>(std::strtol(text, nullptr, 10));
        if (entry >= 0 && entry < kHotKeyPageEntries && game) {
            game->m_autoSkillOn = 1;
            game->m_autoSkillSlot = entry;
            game->m_autoSkillMark = 1;
        }
        return;
    }
    if (key > kHotKeyPageEntries) {
        // Bar slots: the key comes from the server unchecked.
        const int slot = key - CHotKeyBar::kFirstServerKey;
        if (slot < 0 || slot >= CHotKeyBar::kSlots || !game) return;
        if (StartsWithDigit(text))
            game->m_hotkeyBar.SetSkillSlotById(slot, static_cast<int32_t>(std::strtol(text, nullptr, 10)));
        else
            game->m_hotkeyBar.SetItemSlot(slot, text);
        return;
    }
    SetPageEntry(*skill, key - 1, text);
}
