/*
 * Runs the hero's shortcut bar, whose slots hold a skill, a life skill, a bag item or nothing, and
 * moves content between it and the paged hot keys kept in the skill window. Slot state lies in
 * parallel arrays indexed by slot, and the slot's kind tells which of them count. Server key lines
 * enter through SetHotKeySlot, which fills bar slots without answering; changes the player makes
 * with the mouse go back as "key" lines. Key presses and clicks end in UseSlotContent, which finds
 * the skill again through SlotSkill because records move in their tables. Changes raise m_redraw,
 * which Draw uses up.
 */
#include "client/actor/hot_key_bar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/game_window.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "client/actor/item_bag.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "client/ui/mouse_cursor.h"
#include "client/items/skill_wnd.h"
#include "client/items/skill_icons.h"
#include "client/game/win_game.h"

namespace {

constexpr int kLifeSkillSearch = 13;   // the special life skills sit among the first 13 records

CItemBag* Bag() { return g_winGame ? g_winGame->m_itemBag : nullptr; }

// Makes the skill window on first request, so that server keys can fill its page entries before
// anything else has needed it. The answer is null only while there is no game.
CSkillWnd* SkillWindow() {
    CWinGame* game = g_winGame;
    if (!game) return nullptr;
    if (!game->m_skillWnd) game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    return game->m_skillWnd;
}

void EndCursorMode() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->CancelMode();
}

// Reports what a key holds now, the line ending in CR LF (13, 10). Key 5 with skill 2110 gives
// "key 5 2110"; the value 0 reports the key as empty.
void SendKeyNumber(int key, int value) {
    char line[48];
    const int n = value ? std::snprintf(line, sizeof line, "key %d %d%c%c", key, value, 13, 10)
                        : std::snprintf(line, sizeof line, "key %d 0%c%c", key, 13, 10);
    SendCommand(line, n);
}

// Items travel by name and skills by number. Incoming lines are told apart on the same ground, by
// whether the text starts with a digit.
void SendKeyName(int key, const char* name) {
    char line[80];
    const int n = std::snprintf(line, sizeof line, "key %d %s%c%c", key, name, 13, 10);
    SendCommand(line, n);
}

// Zeroes the whole field first and copies at most n - 1 characters, so the result is terminated
// and no tail of a longer old name remains. Null text gives an empty name.
void CopyName(char* dst, size_t n, const char* text) {
    std::memset(dst, 0, n);
    if (!text) return;
    for (size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

// The limit n keeps the comparison inside a fixed-size name field even if no terminator is found
// in it.
bool SameName(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

// The cast matters for names in the game's code page: their high bytes are negative as plain char,
// and isdigit is undefined for such values.
bool StartsWithDigit(const char* text) { return text && std::isdigit(static_cast<unsigned char>(text[0])); }

// Finds a skill id in one of the skill window's two tables (64 groups of 14).
bool FindSkill(SkillGroup (&groups)[CSkillWnd::kGroups], int32_t id, int& group, int& index) {
    // The first match in group order wins. When nothing matches, group and index keep the caller's
    // values, which MoveToPageSlot relies on for its fallback.
    for (int g = 0; g < CSkillWnd::kGroups; ++g)
        for (int i = 0; i < CSkillWnd::kSkillsPerGroup; ++i)
            if (groups[g].skills[i].id == id) {
                group = g;
                index = i;
                return true;
            }
    return false;
}

// A page entry of a life skill (one whose id is 1000 or more, as the crafts' are) holds its
// life-skill record at its position, and not the skill tables' place the position would name.
bool HoldsLifeSkill(CSkillWnd& skill, const HotKeyPageEntry& e) {
    // Positions are stored one-based, so position 5 gives r = 4. That can mean life record 4 or
    // index 4 of group 0 in a skill table, and only the ids stored there can settle which.
    const int r = e.position - 1;
    if (r < 0 || r >= CSkillWnd::kLifeEntries || skill.m_lifeSkills[r].id != e.skillId) return false;
    // Reads the same number as a table place. With r = 20 the index would be 20, past the 14
    // skills of a group, so only the life record can be meant. Where both readings are possible,
    // the table wins if it holds the id.
    const int g = r / 100, i = r % 100;
    if (g >= CSkillWnd::kGroups || i >= CSkillWnd::kSkillsPerGroup) return true;
    return (e.tableFlag == 2 ? skill.m_assistantGroups : skill.m_skillGroups)[g].skills[i].id != e.skillId;
}

// Page entry e holds skill v, found in the skill window's tables.
void FillPageSkill(CSkillWnd& skill, HotKeyPageEntry& entry, int32_t v) {
    // The caller passes an emptied entry. An id found in none of the places searched leaves it
    // empty, without even the id stored.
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
        // Packs the place into one number, one-based: group 3, index 7 becomes 308, and (308 - 1)
        // / 100 and % 100 give 3 and 7 back. A stored skill therefore has a position of at least
        // 1.
        entry.position = group * 100 + index + 1;
    } else if (FindSkill(skill.m_assistantGroups, v, group, index)) {
        entry.skillId = v;
        // Page entries mark the assistant table with 2, while the bar's m_tables marks it with 1.
        // Code that moves a skill between the two must translate the mark.
        entry.tableFlag = 2;
        entry.position = group * 100 + index + 1;
    }
}

// Page entry e holds the first bag item with this name.
void FillPageItem(HotKeyPageEntry& entry, const char* name) {
    CItemBag* bag = Bag();
    if (!bag) return;
    // An item that is not in the bag leaves the entry as the caller emptied it.
    const int slot = bag->FindBagSlotByName(name);
    if (slot < 0) return;
    entry.templateId = bag->m_templateIds[slot];
    entry.itemKind = bag->m_kinds[slot];
    entry.position = slot;
    CopyName(entry.name, sizeof entry.name, bag->m_names[slot]);
    int total = bag->m_counts[slot];
    // For kinds below 10 the total runs over the later bag slots with the same name as well:
    // stacks of 30, 30 and 5 show 65. Other kinds keep the count of the one slot. Starting at slot
    // + 1 counts on the lookup having returned the first match.
    if (bag->m_kinds[slot] < 10 && bag->m_counts[slot] >= 1)
        for (int i = slot + 1; i < CItemBag::kBagSlots; ++i)
            if (bag->m_ids[i] > 0 && SameName(bag->m_names[i], bag->m_names[slot], CItemBag::kNameSize))
                total += bag->m_counts[i];
    entry.total = total;
}

bool SameContent(const HotKeyPageEntry& a, const HotKeyPageEntry& b) {
    // The total is left out on purpose of this comparison's use: a new count alone must not end a
    // carry of the entry.
    return a.templateId == b.templateId && a.skillId == b.skillId && a.position == b.position &&
           SameName(a.name, b.name, HotKeyPageEntry::kNameSize);
}

void FillPageEntry(CSkillWnd& skill, int e, const char* text);

// Entry e takes what the text names; a carry of the entry ends when its content changed.
void SetPageEntry(CSkillWnd& skill, int e, const char* text) {
    // Copied by value, because FillPageEntry rewrites the entry in place and the old content is
    // needed for the comparison.
    const HotKeyPageEntry before = skill.m_hotKeys[e];
    FillPageEntry(skill, e, text);
    if (!SameContent(before, skill.m_hotKeys[e])) skill.FollowCarriedEntry(e, false);
}

void FillPageEntry(CSkillWnd& skill, int e, const char* text) {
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
        // Emptied before the lookup, since FillPageSkill writes nothing for an id it cannot find.
        // Without this the old content would stay under a key the server has changed.
        entry = HotKeyPageEntry{};
        FillPageSkill(skill, entry, v);
        return;
    }
    // Covers null as well as empty text, as StartsWithDigit answers false for both.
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
    // Emptied only after the duplicates are gone, and again before the lookup, so a name missing
    // from the bag ends as an empty entry.
    entry = HotKeyPageEntry{};
    FillPageItem(entry, text);
}

}  // namespace

// The bar belongs to the game object, so g_winGame may still be null while it is built; EmptySlot
// checks for that before it looks at the cursor.
CHotKeyBar::CHotKeyBar() {
    LoadPictures();
    Reset();
}

void CHotKeyBar::EmptySlot(int slot) {
    // A slot picked up with Shift is carried as what it held then: once its content is replaced
    // or taken away, the carry ends and its drop moves nothing.
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    // Modes 33, 34 and 35 are the carries of an item, a skill and a life skill that OnLButtonDown
    // starts, with the source slot in m_dragValue.
    if (cursor && cursor->m_mode >= 33 && cursor->m_mode <= 35 && cursor->m_dragValue == slot) cursor->CancelMode();
    // Local only: the server is not told and no redraw is asked for, which is left to the callers.
    // An array added to the slot state has to be cleared here and exchanged in SwapSlots too.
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

// Empties the slots and lays them out in three runs, in game-area points. Slots 0 to 7 form a
// column at x = 764, 36 apart, from y = 185 down to 437.
void CHotKeyBar::Reset(int petPanelX, int petPanelY) {
    for (int s = 0; s < kSlots; ++s) EmptySlot(s);
    for (int s = 0; s < 8; ++s) {
        m_x[s] = 764;
        m_y[s] = 185 + 36 * s;
    }
    // Slots 8 and 9 are the pet's and are placed relative to the pet panel, not to the rest of the
    // bar.
    m_x[8] = petPanelX + 50;
    m_y[8] = petPanelY + 20;
    m_x[9] = petPanelX + 85;
    m_y[9] = petPanelY + 20;
    // The digit row is filled from right to left: slot 10 stands at x = 727 and slot 19 at 727 -
    // 324 = 403, so the keys read 1 to 9 and then 0 across the screen.
    for (int s = 10; s < kSlots; ++s) {
        m_x[s] = 727 - 36 * (s - 10);
        m_y[s] = 520;
    }
    m_hoverSlot = -1;
    m_redraw = 1;
}

// Gives one unbroken, inclusive range. This works because the letter slots (0 to 7) and the digit
// slots (10 to 19) lie on either side of the pet slots 8 and 9, which stay active in all four
// cases.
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

// Maps a key code to its slot, or -1 for a key the bar does not use. While the chat has the focus,
// typing must not fire slots, so the answer is -1 at once.
int CHotKeyBar::SlotForKey(int key, bool chatHasFocus) const {
    if (chatHasFocus) return -1;
    if (m_digitKeys) {
        // Codes 48 and 96 are 0 on the main row and on the number pad.
        if (key == 48 || key == 96) return 10;
        // The digits run against the slot order: key 1 (49) gives 68 - 49 = 19 and key 9 (57)
        // gives 11. The number pad does the same from 116: 97 gives 19 and 105 gives 11.
        if (key >= 49 && key <= 57) return 68 - key;
        if (key >= 97 && key <= 105) return 116 - key;
    }
    // Small letters are folded to capitals only after the digit test, because 97 to 105 are number
    // pad codes as well as the letters a to i.
    const int upper = key >= 'a' && key <= 'z' ? key - 32 : key;
    if (m_letterKeys) {
        static const char kLetters[] = "QWERASDF";
        for (int s = 0; s < 8; ++s)
            if (upper == kLetters[s]) return s;
    }
    // The pet slots answer whether or not the letter and digit keys are switched on, in line with
    // GetActiveRange.
    if (upper == 'Z') return 8;
    if (upper == 'X') return 9;
    return -1;
}

// Reports the slot as it stands: the skill id if there is one, else the item name, else 0. This
// order is right only while a slot holding an item has no skill id left over, which is why slots
// are emptied before they are refilled.
void CHotKeyBar::SendSlotKey(int slot) const {
    const int key = slot + kFirstServerKey;
    if (m_skillIds[slot] != 0)
        SendKeyNumber(key, m_skillIds[slot]);
    else if (m_names[slot][0])
        SendKeyName(key, m_names[slot]);
    else
        SendKeyNumber(key, 0);
}

// Puts a skill or life skill on the slot and tells the server. For a life skill, group is its row
// in the life-skill records, and table and index are 0.
void CHotKeyBar::SetSkillSlot(int slot, int kind, int32_t skillId, int table, int group, int index) {
    if (!ValidSlot(slot)) return;
    // Emptying first drops an old item's name and total and ends a carry that started from this
    // slot.
    EmptySlot(slot);
    m_kinds[slot] = static_cast<uint8_t>(kind);
    m_skillIds[slot] = skillId;
    m_tables[slot] = table;
    m_groups[slot] = group;
    m_indexes[slot] = index;
    m_redraw = 1;
    SendKeyNumber(slot + kFirstServerKey, skillId);
}

// Resets the kind and the skill fields only. The item fields stay as they are and a carry from the
// slot is not ended, unlike in ClearSlot.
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

// The clearing that is also reported to the server; EmptySlot is the silent one.
void CHotKeyBar::ClearSlot(int slot) {
    if (!ValidSlot(slot)) return;
    EmptySlot(slot);
    m_redraw = 1;
    SendKeyNumber(slot + kFirstServerKey, 0);
}

// Takes an item named by the server, so nothing is sent back. A name that is not in the bag leaves
// the slot as it was.
void CHotKeyBar::SetItemSlot(int slot, const char* name) {
    CItemBag* bag = Bag();
    if (!ValidSlot(slot) || !bag || !name) return;
    const int bagSlot = bag->FindBagSlotByName(name);
    if (bagSlot < 0) return;
    // An item stands on one bar slot at a time, so slots already showing this name are emptied
    // before the new one is filled.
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

// Used for ids that come from the server, so nothing is sent back. An id that is found nowhere
// leaves the slot untouched, because EmptySlot runs only after a match.
void CHotKeyBar::SetSkillSlotById(int slot, int32_t id) {
    CSkillWnd* skill = SkillWindow();
    if (!ValidSlot(slot) || !skill) return;
    // A life skill: the slot takes its record's row.
    const auto setLifeSkill = [&] {
        for (int r = 0; r < CSkillWnd::kLifeEntries; ++r)
            if (skill->m_lifeSkills[r].id == id) {
                EmptySlot(slot);
                m_kinds[slot] = kLifeSkill;
                m_skillIds[slot] = id;
                // For a life skill m_groups holds the row in m_lifeSkills, not a skill group;
                // SlotSkill reads it the same way.
                m_groups[slot] = r;
                m_redraw = 1;
                return;
            }
    };
    // Ids below 1000 are looked for among the life skills only. Higher ids go to the two skill
    // tables first and fall back to the life skills.
    if (id < 1000) {
        setLifeSkill();
        return;
    }
    int group = 0, index = 0, table = 0;
    if (!FindSkill(skill->m_skillGroups, id, group, index)) {
        if (!FindSkill(skill->m_assistantGroups, id, group, index)) {
            // A life skill numbered 1000 or more (the crafts) that the player put on the slot.
            setLifeSkill();
            return;
        }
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

// Follows a changed item count. It stops at the first match, as an item is kept on one slot. A
// total of 0 clears the slot and reports the key as empty.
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

// Keeps item slots pointing at their items after bag slots a and b trade places. The else is
// needed: with a = 3 and b = 7, two separate tests would turn 3 into 7 and straight back into 3.
void CHotKeyBar::SwapItemSlotRefs(int a, int b) {
    for (int s = 0; s < kSlots; ++s) {
        if (m_kinds[s] != kItem) continue;
        if (m_bagSlots[s] == a)
            m_bagSlots[s] = b;
        else if (m_bagSlots[s] == b)
            m_bagSlots[s] = a;
    }
}

// Moves a bar slot's content to a page entry, reports both keys and ends the carry. The entry
// index is zero-based, while its server key is entry + 1.
void CHotKeyBar::MoveToPageSlot(int slot, int entry) {
    if (!ValidSlot(slot) || entry < 0 || entry >= kHotKeyPageEntries) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    HotKeyPageEntry& e = skill->m_hotKeys[entry];
    // Whatever the entry held is reported as gone before the new content is announced under the
    // same key.
    if (e.skillId != 0 || e.name[0]) SendKeyNumber(entry + 1, 0);
    e = HotKeyPageEntry{};
    switch (m_kinds[slot]) {
        case kSkill: {
            // The entry takes the place the skill holds now.
            int group = m_groups[slot], index = m_indexes[slot];
            // Looks up the present place, since table records may have moved after the slot was
            // filled. If the skill is not found, group and index keep the place the slot
            // remembers.
            FindSkill(m_tables[slot] == 1 ? skill->m_assistantGroups : skill->m_skillGroups, m_skillIds[slot], group, index);
            e.skillId = m_skillIds[slot];
            e.tableFlag = m_tables[slot] == 1 ? 2 : 0;
            e.position = group * 100 + index + 1;
            SendKeyNumber(entry + 1, e.skillId);
            break;
        }
        case kItem: {
            const int page = entry / kHotKeyPageSize;
            // An item stands once on a page, so other entries of this page with the same template
            // are cleared. Ids of 0 or less are passed over, otherwise empty entries would match.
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
        case kLifeSkill: {
            const SkillEntry* life = SlotSkill(slot);
            e.skillId = m_skillIds[slot];
            // The row is the distance of the found record from the start of m_lifeSkills, or the
            // remembered row when the record is gone; + 1 makes it one-based like the other
            // positions.
            e.position = (life ? int(life - skill->m_lifeSkills) : m_groups[slot]) + 1;
            SendKeyNumber(entry + 1, e.skillId);
            break;
        }
        default: return;
    }
    // Comes last because the cases above still read the slot's fields. It sends the slot's key as
    // empty.
    ClearSlot(slot);
    EndCursorMode();
}

// The reverse of MoveToPageSlot: the bar slot takes the entry's content, and the entry is then
// cleared.
void CHotKeyBar::MoveFromPageEntry(int slot, int entry) {
    if (!ValidSlot(slot) || entry < 0 || entry >= kHotKeyPageEntries) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    if (m_kinds[slot] != kEmpty) ClearSlot(slot);
    // A copy rather than a reference, so its values do not depend on what later calls do to the
    // entry.
    const HotKeyPageEntry e = skill->m_hotKeys[entry];
    const int key = slot + kFirstServerKey;
    if (e.name[0]) {
        // The item may already be on another bar slot; that one is emptied so the item is not
        // shown twice.
        for (int s = 0; s < kSlots; ++s)
            if (m_kinds[s] == kItem && SameName(m_names[s], e.name, kNameSize)) EmptySlot(s);
        m_kinds[slot] = kItem;
        CopyName(m_names[slot], kNameSize, e.name);
        m_totals[slot] = e.total;
        m_templateIds[slot] = e.templateId;
        m_bagSlots[slot] = e.position;
        SendKeyName(key, m_names[slot]);
    } else if (e.skillId >= 1000 && !HoldsLifeSkill(*skill, e)) {
        m_kinds[slot] = kSkill;
        m_skillIds[slot] = e.skillId;
        // Translates the page's mark 2 for the assistant table back into the bar's 1.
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
    // The source entry is cleared only once the slot has its content, and the carry that brought
    // it here ends after that.
    skill->ClearHotKey(entry);
    EndCursorMode();
}

// Exchanges the content of two slots, while their screen positions stay put. Keeping pet slots and
// ordinary ones apart is up to the caller. EmptySlot is not used, so the cursor's carry is left
// for the caller to end.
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
    // Both keys changed, so both are reported. This has to follow the exchange, as SendSlotKey
    // reads the arrays.
    SendSlotKey(a);
    SendSlotKey(b);
}

// Uses one bag item of this name on the hero's first pet, and does nothing without a hero, a
// matching item or a pet.
void CHotKeyBar::UseItemOnPet(const char* name) {
    CItemBag* bag = Bag();
    if (!bag || !name || !g_hero) return;
    int chosen = -1;
    // Searches from the end of the bag and stops at the first stack below 30. With 30, 12 and 30
    // in slots 2, 5 and 9 it passes 9 and takes 5; if no stack is below 30, the match nearest the
    // front is taken.
    for (int i = CItemBag::kBagSlots - 1; i >= 0; --i) {
        if (bag->m_ids[i] <= 0 || !SameName(bag->m_names[i], name, CItemBag::kNameSize)) continue;
        chosen = i;
        if (bag->m_counts[i] < 30) break;
    }
    if (chosen < 0) return;
    if (g_hero->m_petCount <= 0 || g_hero->m_pets[0].id() == 0) return;
    char line[64];
    // Both ids are written in hexadecimal and closed with '#': item 255 on pet 26 gives "use ff#
    // pet 1a#".
    const int n = std::snprintf(line, sizeof line, "use %x# pet %x#%c%c", static_cast<unsigned>(bag->m_ids[chosen]),
                                static_cast<unsigned>(g_hero->m_pets[0].id()), 13, 10);
    SendCommand(line, n);
}

// Entry point for the server's key lines. Key 100 is tested first and has a meaning of its own,
// keys up to kHotKeyPageEntries are page entries, and higher ones are bar slots.
void SetHotKeySlot(int key, const char* text) {
    if (key <= 0 || !text) return;
    CSkillWnd* skill = SkillWindow();
    if (!skill) return;
    CWinGame* game = g_winGame;
    if (key == 100) {
        // For key 100 the text is not content but the zero-based page entry the automatic skill
        // uses. A number out of range changes nothing.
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
        // Digits mean a skill id, anything else an item name. Neither setter sends a line, so the
        // server does not get its own keys back.
        if (StartsWithDigit(text))
            game->m_hotkeyBar.SetSkillSlotById(slot, static_cast<int32_t>(std::strtol(text, nullptr, 10)));
        else
            game->m_hotkeyBar.SetItemSlot(slot, text);
        return;
    }
    // Page keys count from 1 and entries from 0. The check at the top has already refused keys of
    // 0 or less.
    SetPageEntry(*skill, key - 1, text);
}

// ---- the bar's input and drawing ------------------------------------------------------------

namespace {

// The number of steps CooldownFrame divides a cooldown phase into. Draw scales them to the real
// length of the freeze animation.
constexpr int kCooldownFrames = 147;
constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00;
// Listed in slot order, so the digits run from 0 and 9 down to 1, as SlotForKey maps them.
const char* const kKeyLabels[CHotKeyBar::kSlots] = {"Q", "W", "E", "R", "A", "S", "D", "F", "F3", "F4",
                                                    "0", "9", "8", "7", "6", "5", "4", "3", "2", "1"};

bool IsPetSlot(int slot) { return slot == 8 || slot == 9; }

// The notice of a refused swap between a pet slot and another, in the game's code page.
const std::string kNoSwapText = Utf8ToGbk("不能交换这两个快捷栏！");

// Cursor modes that carry something or wait for a target: a press on a slot does not use it.
bool IsActionMode(int mode) {
    switch (mode) {
    case 2: case 3: case 4: case 5: case 8: case 14: case 16: case 17: case 19: case 20: case 21: case 22: case 23:
    case 32: case 33: case 34: case 35: case 55: case 57: case 67: case 69: case 72: case 73: return true;
    default: return false;
    }
}

// The high bit of GetKeyState means the key is down; the low bit is only its toggle state and must
// be masked off.
bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void ShowNotice(const char* text) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
}

void DrawShadowedText(int x, int y, const char* text, int colour) {
    CMainWindowText* t = MainWindowText();
    if (!t || !text) return;
    // The first colour written to a pixel stays: the text, then its shadow behind it.
    t->DrawText(x, y, text, colour, 0, false);
    t->DrawText(x + 1, y + 1, text, kBlack, 0, false);
}

// Full alpha draws opaque and anything lower blends. A picture that is not valid is skipped, so
// callers may pass a null or failed lookup.
void DrawPicture(WCanvas& canvas, CPicture* picture, int x, int y, int alpha = 255) {
    if (!IsPictureValid(picture)) return;
    picture->m_sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(picture->m_sprite, alpha < 255 ? kDrawBlend : kDrawOpaque);
}

// Frame f of an animation, held at its last frame.
void DrawAnimFrame(WCanvas& canvas, CAnimation& anim, int frame, int x, int y, int alpha) {
    if (!anim.m_frames || anim.m_frameCount <= 0) return;
    // Clamped at both ends, so callers may pass a frame computed from a time that has run past the
    // end or not yet begun.
    if (frame >= anim.m_frameCount) frame = anim.m_frameCount - 1;
    if (frame < 0) frame = 0;
    WObject& sprite = anim.m_frames[frame];
    sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(sprite, alpha < 255 ? kDrawBlend : kDrawOpaque);
}

}  // namespace

// Skills for which a key press also sends the hero at the target. The ranges have gaps: 2115 and
// 2214, for example, are not included.
bool IsCloseCombatSkill(int32_t s) {
    return (s >= 2110 && s <= 2114) || s == 2116 || s == 2119 || s == 2123 || (s >= 2210 && s <= 2213) || s == 2215 ||
           (s >= 2410 && s <= 2412) || s == 2414 || s == 2416 || s == 2510 || (s >= 2512 && s <= 2517);
}

void CHotKeyBar::LoadPictures() {
    CWindowPacks packs("menu/main.dat");
    m_titlePicture.LoadTcb("menu/main/titlegrid.tcb");
    m_gridPicture.LoadTcb("menu/main/grid.tcb");
}

// Takes game-area points. Only active slots can be hit, and the edges count as inside, so where
// two slots touch, the lower number wins.
int CHotKeyBar::SlotAt(int x, int y) const {
    int first = 0, last = 0;
    GetActiveRange(first, last);
    for (int s = first; s <= last; ++s)
        if (x >= m_x[s] && x <= m_x[s] + m_slotWidth && y >= m_y[s] && y <= m_y[s] + m_slotHeight) return s;
    return -1;
}

// Finds the record behind a skill or life-skill slot, or null. It reads the skill window directly
// and does not go through SkillWindow, so drawing or hovering does not create one.
SkillEntry* CHotKeyBar::SlotSkill(int slot) const {
    CWinGame* game = g_winGame;
    CSkillWnd* skill = game ? game->m_skillWnd : nullptr;
    if (!ValidSlot(slot) || !skill) return nullptr;
    // The slot keeps its skill's place in the table, which records move: the place counts while
    // it still holds the slot's skill, else the skill is found again by its id (none: nothing),
    // never the skill that came to stand there.
    const int32_t id = m_skillIds[slot];
    if (id == 0) return nullptr;
    if (m_kinds[slot] == kLifeSkill) {
        const int r = m_groups[slot];
        if (r >= 0 && r < CSkillWnd::kLifeEntries && skill->m_lifeSkills[r].id == id) return &skill->m_lifeSkills[r];
        return skill->FindLifeEntry(id);
    }
    if (m_kinds[slot] != kSkill) return nullptr;
    // The search stays in the table the slot was filled from, so the same id in the other table is
    // not taken instead.
    SkillGroup(&groups)[CSkillWnd::kGroups] = m_tables[slot] == 1 ? skill->m_assistantGroups : skill->m_skillGroups;
    const int g = m_groups[slot], i = m_indexes[slot];
    if (g >= 0 && g < CSkillWnd::kGroups && i >= 0 && i < CSkillWnd::kSkillsPerGroup && groups[g].skills[i].id == id)
        return &groups[g].skills[i];
    int group = 0, index = 0;
    return FindSkill(groups, id, group, index) ? &groups[group].skills[index] : nullptr;
}

CPicture* CHotKeyBar::GetSkillIcon(int slot) const {
    if (!ValidSlot(slot) || m_kinds[slot] != kSkill) return nullptr;
    // Goes through SlotSkill, so a skill whose record has moved keeps its icon and one that is
    // gone has none.
    const SkillEntry* s = SlotSkill(slot);
    return s ? SkillIconPicture(s->icon) : nullptr;
}

CPicture* CHotKeyBar::GetSpecialSkillIcon(int slot) const {
    if (!ValidSlot(slot) || m_kinds[slot] != kLifeSkill) return nullptr;
    const SkillEntry* s = SlotSkill(slot);
    return s ? SkillIconPicture(s->icon) : nullptr;
}

CPicture* CHotKeyBar::GetItemIcon(int slot) const {
    if (!ValidSlot(slot) || m_kinds[slot] != kItem) return nullptr;
    return GetItemBagImage(m_templateIds[slot]);
}

// Does what the slot holds. UseSlot passes melee as true and the mouse handlers pass false, so
// only a key press makes the hero approach or attack the target after a close-combat skill.
void CHotKeyBar::UseSlotContent(int slot, bool melee) {
    CWinGame* game = g_winGame;
    if (!ValidSlot(slot) || !game) return;
    switch (m_kinds[slot]) {
    case kSkill: {
        SkillEntry* s = SlotSkill(slot);
        // A cooldown length other than 0 refuses the skill. No time is compared here, so the
        // length must be set back to 0 elsewhere before the skill works again.
        if (!s || s->id == 0 || s->cooldownLength != 0) return;
        game->SendPerform(s->id, s->targetKind);
        game->m_lastSkill = s;
        // IsTargetValid comes last in the test but before the approach, so a target that has been
        // replaced or removed is forgotten and not walked to.
        if (melee && IsCloseCombatSkill(s->id) && IsTargetValid()) game->ApproachOrAttack(-1, true);
        return;
    }
    case kItem:
        // On slots 8 and 9 the item is used on the pet, elsewhere on the hero's own behalf.
        if (IsPetSlot(slot))
            UseItemOnPet(m_names[slot]);
        else
            game->UseItem(m_names[slot]);
        return;
    case kLifeSkill:
        // UseLifeSkill takes a row number, which is worked out from the found record and not from
        // the slot's remembered row, as that may be out of date.
        if (const SkillEntry* s = SlotSkill(slot); s && game->m_skillWnd)
            game->m_skillWnd->UseLifeSkill(int(s - game->m_skillWnd->m_lifeSkills));
        return;
    default: return;
    }
}

// Entry for key presses. Inactive slots do nothing, and a pending hot key is dropped before this
// one runs.
void CHotKeyBar::UseSlot(int slot) {
    if (!ValidSlot(slot) || !IsActive(slot)) return;
    m_redraw = 1;
    if (g_winGame) g_winGame->m_pendingHotkey.on = 0;
    UseSlotContent(slot, true);
}

// Drops what the cursor carries, uses the slot, or with Shift held picks its content up. The
// answer is true whenever the press fell on the bar, even if nothing came of it.
bool CHotKeyBar::OnLButtonDown(int x, int y) {
    const int slot = SlotAt(x, y);
    if (slot < 0) return false;
    m_redraw = 1;
    m_dragging = 0;
    // The top strip of slot 8, down to 8 pixels below its upper edge, is the handle that drags the
    // pair of pet slots. The stored offset keeps the grabbed point under the mouse.
    if (slot == 8 && y <= m_y[8] + 8) {
        m_dragging = 1;
        m_dragOffsetX = x - m_x[8];
        m_dragOffsetY = y - m_y[8];
        return true;
    }
    CWinGame* game = g_winGame;
    CMouseCursor* cursor = game ? game->m_cursor : nullptr;
    const int mode = cursor ? cursor->m_mode : 0;
    CSkillWnd* skill = game ? game->m_skillWnd : nullptr;
    switch (mode) {
    // A skill carried from the skill window. Pet slots and the life-skill page are refused, and
    // the carry then goes on.
    case 17: {
        if (IsPetSlot(slot) || !skill || skill->m_carryPage == CSkillWnd::kLifePage) return true;
        // The drag value packs the place without the + 1 used in page entries: 307 means group 3,
        // index 7.
        const int v = cursor->m_dragValue, group = v / 100, index = v % 100;
        if (v < 0 || group >= CSkillWnd::kGroups || index >= CSkillWnd::kSkillsPerGroup) return true;
        const int table = skill->m_carryPage == CSkillWnd::kAssistantPage ? 1 : 0;
        const int32_t id = skill->Groups(skill->m_carryPage)[group].skills[index].id;
        cursor->CancelMode();
        SetSkillSlot(slot, kSkill, id, table, group, index);
        return true;
    }
    case 16: {
        CItemBag* bag = Bag();
        // The item's name starts after the second space of the label, and the rest is taken whole,
        // so names with spaces work.
        const char* name = std::strchr(cursor->m_label, ' ');
        if (name) name = std::strchr(name + 1, ' ');
        const int bagSlot = bag && name ? bag->FindBagSlotByName(name + 1) : -1;
        if (IsPetSlot(slot)) {
            const int kind = bagSlot >= 0 ? bag->m_kinds[bagSlot] : -1;
            // Only these four kinds may go on a pet slot. An item that is not found counts as kind
            // -1 and is refused with the same notice.
            if (kind != 9 && kind != 10 && kind != 11 && kind != 26) {
                cursor->CancelMode();
                char text[256];
                FormatLanguageLine(text, sizeof text, 302, "Only pet items go on the pet's slots.");
                ShowNotice(text);
                return true;
            }
        }
        // On an ordinary slot an item the bag does not know is ignored, and the cursor keeps its
        // carry.
        if (bagSlot < 0) return true;
        for (int s = 0; s < kSlots; ++s)
            if (s != slot && m_kinds[s] == kItem && SameName(m_names[s], bag->m_names[bagSlot], kNameSize)) EmptySlot(s);
        EmptySlot(slot);
        m_kinds[slot] = kItem;
        CopyName(m_names[slot], kNameSize, bag->m_names[bagSlot]);
        m_totals[slot] = bag->GetTotalCount(bagSlot);
        m_templateIds[slot] = bag->m_templateIds[bagSlot];
        m_bagSlots[slot] = bagSlot;
        GetItemBagImage(m_templateIds[slot]);
        cursor->CancelMode();
        SendKeyName(slot + kFirstServerKey, m_names[slot]);
        return true;
    }
    case 21: {
        // A life skill carried from its list. The drag value is the row itself, and it goes into
        // the group argument, as SlotSkill expects.
        if (IsPetSlot(slot) || !skill) return true;
        const int v = cursor->m_dragValue;
        if (v < 0 || v >= CSkillWnd::kLifeEntries) return true;
        cursor->CancelMode();
        SetSkillSlot(slot, kLifeSkill, skill->m_lifeSkills[v].id, 0, v, 0);
        return true;
    }
    case 19:
    case 20:
    // The label begins with the one-based entry number, and strtol stops after the digits. A label
    // without a number gives -1, which MoveFromPageEntry refuses.
    case 22: MoveFromPageEntry(slot, static_cast<int>(std::strtol(cursor->m_label, nullptr, 10)) - 1); return true;
    case 33:
    case 34:
    case 35: {
        const int from = cursor->m_dragValue;
        // Slots trade places only within the same sort, pet with pet or ordinary with ordinary.
        // Dropping a slot on itself passes this test, and SwapSlots then does nothing.
        if (ValidSlot(from) && IsPetSlot(from) == IsPetSlot(slot))
            SwapSlots(from, slot);
        else
            ShowNotice(kNoSwapText.c_str());
        cursor->CancelMode();
        return true;
    }
    default:
        // Other modes that carry something or wait for a target swallow the press, so the slot is
        // not used by accident.
        if (IsActionMode(mode)) return true;
        break;
    }
    if (!ShiftHeld()) {
        UseSlotContent(slot, false);
        return true;
    }
    if (!cursor || m_kinds[slot] == kEmpty) return true;
    // Shift picks up the content: mode 33 for an item, 34 for a skill, 35 for a life skill. The
    // slot keeps its content until the drop, and m_dragValue tells the drop and EmptySlot where
    // the carry began.
    cursor->SetMode(m_kinds[slot] == kSkill ? 34 : m_kinds[slot] == kItem ? 33 : 35, nullptr);
    cursor->m_dragValue = slot;
    return true;
}

// Uses the slot as a plain left click does, but does not carry or drop. The drag strip and the
// action modes swallow the press here too.
bool CHotKeyBar::OnRButtonDown(int x, int y) {
    const int slot = SlotAt(x, y);
    if (slot < 0) return false;
    if (slot == 8 && y <= m_y[8] + 8) return true;
    const CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    if (cursor && IsActionMode(cursor->m_mode)) return true;
    m_redraw = 1;
    UseSlotContent(slot, false);
    return true;
}

bool CHotKeyBar::OnMouseMove(int x, int y) {
    if (m_dragging) {
        // While the handle is held, slot 8 follows the mouse and slot 9 is placed from it, so the
        // pair moves as one. No hover handling takes place meanwhile.
        m_x[8] = x - m_dragOffsetX;
        m_y[8] = y - m_dragOffsetY;
        m_x[9] = m_x[8] + kSlotSize + 8;
        m_y[9] = m_y[8];
        m_redraw = 1;
        return true;
    }
    const int before = m_hoverSlot;
    // Cleared first and set again only for skills and life skills, so items and empty slots get no
    // highlight. The old value decides at the end whether a redraw is needed.
    m_hoverSlot = -1;
    const int slot = SlotAt(x, y);
    if (slot < 0 || (slot == 8 && y <= m_y[8] + 8)) {
        if (before != m_hoverSlot) m_redraw = 1;
        return false;
    }
    CWinGame* game = g_winGame;
    if (!game) return true;
    if (game->m_cursor && !IsActionMode(game->m_cursor->m_mode)) game->m_cursor->CancelMode();
    CHoverBox* box = game->m_hoverBox;
    // The pet's slots stand on the pet panel, which shows only while one pet is chosen.
    const bool petSelected = g_hero && g_hero->m_petCount > 0 && g_hero->HasSelectedPet() && !g_hero->AllPetsSelected();
    auto place = [&] {
        if (!box) return;
        // Pet slots show the box below and 160 to the left, others above and 230 to the left. Near
        // the left edge the pet box is pinned: x = 100 would give -60, so 5 is used.
        int bx = IsPetSlot(slot) ? x - 160 : x - 230;
        const int by = IsPetSlot(slot) ? y + 35 : y - 20;
        if (IsPetSlot(slot) && x <= 160) bx = 5;
        box->SetAnchor(by, by, bx, 1);
        std::memset(box->m_text, 0, sizeof box->m_text);
    };
    const uint32_t nowSeconds = uint32_t(std::time(nullptr));
    // "X<seconds>" marks a description asked for and not yet answered.
    auto askedRecently = [nowSeconds](const char* text) {
        // With the marker "X1000", a call at second 1005 counts as recently asked and sends
        // nothing, while one at 1011 asks again. The marker keeps mouse movement from flooding the
        // server.
        if (text[0] != 'X') return false;
        const long asked = std::strtol(text + 1, nullptr, 10);
        return int64_t(nowSeconds) - asked <= 10;
    };
    switch (m_kinds[slot]) {
    case kSkill:
    case kLifeSkill: {
        SkillEntry* s = SlotSkill(slot);
        m_hoverSlot = slot;
        if (!s) break;
        place();
        // Real text is shown. Otherwise the box stays blank, and the request is sent if there is
        // no marker or it has aged past 10 seconds.
        if (s->desc[0] && s->desc[0] != 'X') {
            if (box) std::snprintf(box->m_text, sizeof box->m_text, "%s", s->desc);
        } else if (!askedRecently(s->desc)) {
            char line[48];
            const int n = std::snprintf(line, sizeof line, "desc pf %d%c%c", s->id, 13, 10);
            SendCommand(line, n);
            // The marker is written into the description's own buffer, so the waiting state needs
            // no separate field.
            std::snprintf(s->desc, sizeof s->desc, "X%u", nowSeconds);
        }
        break;
    }
    case kItem: {
        CItemBag* bag = Bag();
        // An item on a pet slot is described only while a single pet is selected.
        if ((IsPetSlot(slot) && !petSelected) || !bag) break;
        const int b = m_bagSlots[slot];
        char* desc = bag->GetDescription(b);
        if (!desc) break;
        place();
        if (desc[0] && desc[0] != 'X') {
            if (box) std::snprintf(box->m_text, sizeof box->m_text, "%s", desc);
        } else if (!askedRecently(desc)) {
            char line[48];
            const int n = std::snprintf(line, sizeof line, "desc %x#%c%c", static_cast<unsigned>(bag->GetItemId(b)), 13, 10);
            SendCommand(line, n);
            std::snprintf(desc, CItemBag::kDescriptionSize, "X%u", nowSeconds);
        }
        break;
    }
    default:
        if (IsPetSlot(slot) && petSelected) {
            place();
            if (box) FormatLanguageLine(box->m_text, sizeof box->m_text, 304, "Drop a pet item here.");
        }
        break;
    }
    if (before != m_hoverSlot) m_redraw = 1;
    return true;
}

// Turns a cooldown into a step from 0 to 146, or -1 when none is running. Here d is the full
// length in milliseconds, e the tick at which it ends, and a the length in seconds of its last
// phase, which is shown in red. Differences are taken as signed 32-bit values, so the comparison
// survives the tick counter wrapping round.
int CHotKeyBar::CooldownFrame(int32_t a, int32_t d, uint32_t e, uint32_t now, int* secondsLeft, bool* red) {
    if (a == 0 || d == 0 || e == 0 || static_cast<int32_t>(now - e) >= 0) return -1;
    // With a = 2, d = 10000 and e = 50000 the last phase starts at 48000. At 44000 there are 4000
    // ms until then, shown as 5, and the step is 4000 * 147 / 8000 = 73.
    const uint32_t lastPhase = e - uint32_t(a) * 1000;
    int64_t frame = 0;
    if (static_cast<int32_t>(now - lastPhase) < 0) {
        *secondsLeft = int((lastPhase - now) / 1000 + 1);
        *red = false;
        const int64_t span = int64_t(d) - 1000 * int64_t(a);
        // A cooldown as long as its second phase has no first phase to spread: the last frame.
        frame = span != 0 ? (int64_t(d) + int64_t(int32_t(now - e))) * kCooldownFrames / span : kCooldownFrames - 1;
    } else {
        *secondsLeft = int((e - now) / 1000 + 1);
        *red = true;
        // The steps start again from 0 in the red phase: in the same example, at 49000 the count
        // shows 2 and the step is 1000 * 147 / 2000 = 73.
        frame = (1000 * int64_t(a) + int64_t(int32_t(now - e))) * kCooldownFrames / (1000 * int64_t(a));
    }
    // A deadline further away than the given length yields a negative step, which is held at 0.
    return int(frame < 0 ? 0 : frame > kCooldownFrames - 1 ? kCooldownFrames - 1 : frame);
}

void CHotKeyBar::Draw(WCanvas& canvas) {
    CWinGame* game = g_winGame;
    // A pending redraw forces the canvas change flag for this pass; the saved value is put back at
    // the end so later drawing is not affected.
    const int saved = canvas.GetChange();
    if (m_redraw) canvas.SetChange(1);
    const uint32_t now = timeGetTime();
    int first = 0, last = 0;
    GetActiveRange(first, last);
    // Slot positions are game-area points; the game area starts at the view origin.
    const int viewX = g_mainWindow ? g_mainWindow->m_viewX : 0, viewY = g_mainWindow ? g_mainWindow->m_viewY : 0;
    for (int slot = first; slot <= last; ++slot) {
        const int x = viewX + m_x[slot], y = viewY + m_y[slot];
        // Drawn front to back: label and digits, then the freeze animation, then the icon, since
        // the first colour on a pixel stays. The labels are left out while the chat keeps the
        // focus.
        if (!game || !game->m_chatKeepsFocus) DrawShadowedText(x + 21, y + 21, kKeyLabels[slot], kGreen);
        switch (m_kinds[slot]) {
        case kSkill: {
            const SkillEntry* s = SlotSkill(slot);
            if (!s) break;
            int seconds = 0;
            bool red = false;
            const int frame = CooldownFrame(s->baseDelay, s->cooldownLength, s->cooldownDeadline, now, &seconds, &red);
            if (frame >= 0) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", seconds);
                DrawShadowedText(x + 1, y + 1, digits, red ? kRed : kWhite);
                // Scales the 147 steps to the animation's own length: step 73 of an animation with
                // 49 frames gives 73 * 49 / 147 = 24.
                if (game) DrawAnimFrame(canvas, game->m_freezeAnim, frame * game->m_freezeAnim.m_frameCount / kCooldownFrames, x, y, 160);
            }
            if (s->icon >= 1) DrawPicture(canvas, SkillIconPicture(s->icon), x, y);
            break;
        }
        case kItem: {
            if (m_totals[slot] > 1) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", m_totals[slot]);
                DrawShadowedText(x, y, digits, kWhite);
            }
            CItemBag* bag = Bag();
            const int b = m_bagSlots[slot];
            if (game && bag && bag->IsCoolingDown(b)) {
                CAnimation& anim = game->m_freezeAnim;
                const int seconds = bag->GetCooldownSeconds(b);
                const int64_t elapsed = int64_t(int32_t(now - bag->GetCooldownStart(b)));
                // Elapsed milliseconds over the cooldown's seconds give thousandths of the way:
                // 4000 ms of 10 seconds is 400, and with 50 frames that is frame 20. A cooldown of
                // 0 seconds takes the last frame and avoids the division.
                const int frame = seconds > 0 ? int(elapsed / seconds * anim.m_frameCount / 1000) : anim.m_frameCount - 1;
                DrawAnimFrame(canvas, anim, frame, x, y + 1, 150);
            }
            if (m_templateIds[slot] >= 2) {
                // Bag pictures are anchored at their centre.
                DrawPicture(canvas, GetItemBagImage(m_templateIds[slot]), x + kSlotSize / 2, y + kSlotSize / 2);
            }
            break;
        }
        case kLifeSkill: {
            const SkillEntry* s = SlotSkill(slot);
            if (s && s->icon >= 2) DrawPicture(canvas, SkillIconPicture(s->icon), x, y);
            break;
        }
        default: break;
        }
        if (slot == m_hoverSlot) DrawPicture(canvas, &m_gridPicture, x + 1, y + 1);
    }
    canvas.SetChange(saved);
    m_redraw = 0;
}
