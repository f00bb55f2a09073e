/*
 * Keeps the player's items as parallel arrays indexed by slot; an id of 0 marks an empty slot.
 * Server records enter through methods such as UpdateItem, RemoveItem, SwapSlots and SetCount,
 * which change the arrays and hand new totals to the hot-key page and the hot-key bar. Those
 * totals are matched by item name, so a slot's name must be in place when they are published.
 * Cooldowns are a start time and a length in seconds, set by StartCooldown and ended by
 * ExpireCooldowns. Item animations live in a separate small pool, tied to their items by id.
 */
#include "client/actor/item_bag.h"

#include <cstdio>
#include <cstring>

#include "client/actor/hot_key_bar.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/items/make_wnd.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_ring.h"
#include "client/trade/sell_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/game/win_game.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

namespace {

// Copies at most n - 1 bytes of a text into an n-byte field, zero-filling the rest.
void CopyField(char* dst, size_t n, const char* text) {
    std::memset(dst, 0, n);
    // A null text leaves the field as an empty string.
    if (!text) return;
    for (size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

// The limit keeps the comparison inside the 32-byte name fields even when one has no terminating
// zero.
bool SameName(const char* a, const char* b) { return std::strncmp(a, b, CItemBag::kNameSize) == 0; }

// Returns null when there is no game, or when the window does not exist and `create` is false, so
// callers must test the result.
CSkillWnd* SkillWindow(bool create) {
    CWinGame* game = g_winGame;
    if (!game) return nullptr;
    if (!game->m_skillWnd && create) game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    return game->m_skillWnd;
}

}  // namespace

// Each channel moves to the top of its byte and the low bits stay 0, so white 0xFFFF becomes
// 0xF8FCF8, not 0xFFFFFF.
uint32_t Rgb565ToRgb888(uint32_t c) { return ((c & 0x1F) << 3) | ((c & 0x7E0) << 5) | ((c & 0xF800) << 8); }

// The slot arrays have no initialisers in the class, so this call gives them their first values.
CItemBag::CItemBag() { Clear(); }

void CItemBag::ClearSlot(int i) {
    m_ids[i] = 0;
    std::memset(m_names[i], 0, kNameSize);
    m_kinds[i] = 0;
    std::memset(m_descriptions[i], 0, kDescriptionSize);
    m_counts[i] = 0;
    m_availableCounts[i] = 0;
    m_templateIds[i] = 0;
    m_qualities[i] = 0;
    m_requiredLevels[i] = 0;
    m_spareValues[i] = 0;
    m_cooldownSeconds[i] = 0;
    m_cooldownStart[i] = 0;
    m_flags[i] = 0;
    m_highlights[i] = 0;
}

void CItemBag::ClearAnimation(ItemAnimation& a) {
    a.busy = 0;
    a.itemId = 0;
    a.frame = 0;
    a.performId = 0;
    a.valueA = 0;
    a.valueB = 0;
    a.animation.Free();
}

void CItemBag::Clear() {
    for (int i = 0; i < kSlots; ++i) ClearSlot(i);
    m_windowSlot1 = -1;
    m_windowSlot2 = -1;
    m_packedBagSizes = 0;
    for (auto& a : m_animations) ClearAnimation(a);
}

int CItemBag::SlotOfNumber(int number) {
    // 1..96 are the bag, 101..112 the equipment places 96..107; 97..100 name no slot (taking
    // number - 5 for them would overwrite bag slots 92..95).
    if (number >= 1 && number <= 96) return number - 1;
    if (number >= 101 && number <= 112) return number - 5;
    return -1;
}

int CItemBag::FindBagSlotByName(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < kBagSlots; ++i)
        if (m_ids[i] > 0 && SameName(m_names[i], name)) return i;
    return -1;
}

uint32_t CItemBag::GetNameColour(int i) const {
    static const uint32_t kColours[] = {0x00FFFF, 0xFFFF00, 0xF076FC, 0x00FF00, 0x9B170A,
                                        0xE8240F, 0xFF59FF, 0xEFD522, 0xFC6805};
    // GetQuality reads the byte as signed and gives -1 for an invalid slot, so negative values, 0
    // and anything above 9 fall through to white.
    const int q = GetQuality(i);
    return q >= 1 && q <= 9 ? kColours[q - 1] : 0xFFFFFF;
}

// A held item with a count of 0 adds 1 here, unlike in HotKeyTotal: same-name slots with counts 5,
// 0 and 3 give 9 here and 8 there.
int CItemBag::GetTotalCountByName(const char* name) const {
    if (!name) return 0;
    int total = 0;
    for (int i = 0; i < kBagSlots; ++i)
        if (m_ids[i] > 0 && SameName(m_names[i], name)) total += m_counts[i] == 0 ? 1 : m_counts[i];
    return total;
}

int CItemBag::SlotOfItem(int32_t id) const {
    // Empty slots hold id 0, so searching for it would return an empty slot as if it were an item.
    if (id <= 0) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_ids[i] == id) return i;
    return -1;
}

int CItemBag::GetTotalCount(int i) const {
    if (!Valid(i) || m_counts[i] < 1) return 0;
    return GetTotalCountByName(m_names[i]);
}

int CItemBag::HotKeyTotal(int slot) const {
    if (!Valid(slot)) return 0;
    // An item in an equipment place is not in the bag: its own count is not part of the total.
    int total = slot < kBagSlots ? m_counts[slot] : 0;
    // The slot's own count is already in the total, hence i != slot. The id decides whether a slot
    // is occupied, because RemoveItem clears the id but leaves the count. With 20 in bag slot 5
    // and 30 in slot 7 the total is 50; asked for an equipment slot holding 20, with the same two
    // stacks in the bag, it is also 50.
    for (int i = 0; i < kBagSlots; ++i)
        if (i != slot && m_ids[i] > 0 && SameName(m_names[i], m_names[slot])) total += m_counts[i];
    return total;
}

void CItemBag::SetStallMark(int i, int mode) {
    if (!Valid(i)) return;
    // Only bit 0 changes, the other flag bits are kept, and a mode other than 0 or 1 does nothing.
    if (mode == 0) m_flags[i] |= 1;
    if (mode == 1) m_flags[i] &= ~1;
}

// Finds the hot keys through the slot's name, so the name and count must already be stored. With
// createSkillWindow false, a missing skill window only means that the page entries are skipped;
// the bar is still told.
void CItemBag::PublishTotal(int slot, bool createSkillWindow) {
    const int total = HotKeyTotal(slot);
    CWinGame* game = g_winGame;
    if (!game) return;
    if (CSkillWnd* skill = SkillWindow(createSkillWindow)) {
        for (auto& e : skill->m_hotKeys)
            if (e.templateId > 0 && std::strncmp(e.name, m_names[slot], sizeof e.name) == 0) {
                e.total = total;
                game->m_hotkeyBar.m_redraw = 1;
                game->m_hotKeyDirty = 1;
            }
    }
    game->m_hotkeyBar.UpdateItemTotal(m_names[slot], total);
}

void CItemBag::UpdateItem(int32_t id, int number, const CRecordReader& data) {
    int slot = -1;
    if (number == 0) {
        // Id 0 would match the first empty bag slot and write the record into it.
        if (id == 0) return;
        for (int i = 0; i < kBagSlots && slot < 0; ++i)
            if (m_ids[i] == id) slot = i;
    } else {
        slot = SlotOfNumber(number);
    }
    if (slot < 0) return;
    m_ids[slot] = id;
    m_templateIds[slot] = data.I32(0);
    m_counts[slot] = data.I16(4);
    m_kinds[slot] = data.I8(6);
    m_qualities[slot] = data.U8(7);
    m_requiredLevels[slot] = data.U8(8);
    m_spareValues[slot] = data.I8(9);
    std::memset(m_names[slot], 0, kNameSize);
    data.CopyText(10, m_names[slot], kNameSize);
    std::memset(m_descriptions[slot], 0, kDescriptionSize);
    // An item joins the running cooldown of its group.
    for (int i = 0; i < kBagSlots; ++i)
        if (i != slot && m_kinds[i] == m_kinds[slot]) {
            // The first other bag slot of the same kind decides, even if it has no cooldown
            // running; then this slot gets 0 as well. Copying the start time along with the length
            // makes both end together.
            m_cooldownSeconds[slot] = m_cooldownSeconds[i];
            m_cooldownStart[slot] = m_cooldownStart[i];
            break;
        }
    // Runs after the name and count are stored, since PublishTotal uses both. Only kinds below 10
    // with a count of at least 1 have their totals published, and equipment places are left out.
    if (m_kinds[slot] < 10 && m_counts[slot] >= 1 && slot < kBagSlots) PublishTotal(slot, true);
    if (g_winGame && g_winGame->m_sellWnd && g_winGame->m_sellWnd->IsOpen()) g_winGame->m_sellWnd->RefreshItemSlot(slot);
}

void CItemBag::RemoveItem(int32_t id) {
    if (id == 0) return;   // empty slots hold id 0; they are not items
    CWinGame* game = g_winGame;
    // There is no early exit, so if several slots hold the id, each is emptied.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_ids[slot] != id) continue;
        int sum = 0;
        // Kept apart from the sum because another stack may have a count of 0: the sum is then 0
        // although the item is still in the bag.
        bool others = false;
        for (int i = 0; i < kBagSlots; ++i)
            if (i != slot && m_ids[i] > 0 && SameName(m_names[i], m_names[slot])) {
                sum += m_counts[i];
                others = true;
            }
        if (game && game->m_makeWnd) game->m_makeWnd->ForgetItem(id);
        if (CSkillWnd* skill = game ? game->m_skillWnd : nullptr) {
            for (auto& e : skill->m_hotKeys) {
                if (e.templateId <= 0 || std::strncmp(e.name, m_names[slot], sizeof e.name) != 0) continue;
                if (!others) {
                    e = HotKeyPageEntry{};
                    // `e` is a reference into m_hotKeys, so the pointer difference is the entry's
                    // index; a loop over copies would break this.
                    skill->FollowCarriedEntry(int(&e - skill->m_hotKeys), false);
                    if (game->m_noticePopup) {
                        // One byte longer than the name field, so the copy ends in a zero even if
                        // all 32 bytes are used.
                        char name[kNameSize + 1] = {};
                        std::memcpy(name, m_names[slot], kNameSize);
                        // The name goes in the outgoing code page.
                        const char* outgoing = OutgoingText(name);
                        char text[256];
                        FormatLanguageLine(text, sizeof text, 147, "%c%s%c", 27, outgoing, 27);
                        game->m_noticePopup->Show(text);
                    }
                } else if (m_kinds[slot] < 10 && m_counts[slot] >= 1) {
                    e.total = sum;
                }
                game->m_hotkeyBar.m_redraw = 1;
                break;
            }
        }
        // Must come before the name is cleared below, because the bar finds its slot by that name.
        // The sum leaves out the stack being removed.
        if (game) game->m_hotkeyBar.UpdateItemTotal(m_names[slot], sum);
        m_ids[slot] = 0;
        m_kinds[slot] = 0;
        std::memset(m_names[slot], 0, kNameSize);
        std::memset(m_descriptions[slot], 0, kDescriptionSize);
        m_qualities[slot] = 0;
        m_requiredLevels[slot] = 0;
        m_highlights[slot] = 0;
        // A stall slot whose item went (sold) lets it go, as one whose item changed does.
        if (game && game->m_sellWnd && game->m_sellWnd->IsOpen()) game->m_sellWnd->RefreshItemSlot(slot);
    }
}

void CItemBag::StartCooldown(const CRecordReader& data) {
    const int kind = data.U8(0);
    const int seconds = data.I32(2);
    const uint32_t now = timeGetTime();
    // A nonzero kind starts the cooldown on the whole group, in the bag and in the equipment
    // places alike; kind 0 means a single equipment place.
    if (kind != 0) {
        for (int i = 0; i < kSlots; ++i)
            if (m_kinds[i] == kind) {
                m_cooldownSeconds[i] = seconds;
                m_cooldownStart[i] = now;
            }
        return;
    }
    // Equipment places are numbered 1..12.
    const int number = data.U8(1);
    if (number < 1 || number > kSlots - kBagSlots) return;
    // Place 1 becomes slot 96 and place 12 slot 107. This numbering differs from the 101..112 that
    // SlotOfNumber takes.
    const int slot = number + 95;
    m_cooldownSeconds[slot] = seconds;
    m_cooldownStart[slot] = now;
}

void CItemBag::ExpireCooldowns() {
    const uint32_t now = timeGetTime();
    for (int i = 0; i < kSlots; ++i) {
        if (m_cooldownSeconds[i] == 0) continue;
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps: a
        // start of 0xFFFFFF00 and a present time of 0x00000100 give 512 ms. A length of 3 seconds
        // ends once 3000 ms have passed.
        if (now - m_cooldownStart[i] >= static_cast<uint32_t>(m_cooldownSeconds[i]) * 1000u) {
            m_cooldownSeconds[i] = 0;
            m_cooldownStart[i] = 0;
        }
    }
}

void CItemBag::SwapSlots(int firstNumber, int secondNumber) {
    const int a = SlotOfNumber(firstNumber);
    const int b = SlotOfNumber(secondNumber);
    if (a < 0 || b < 0) return;
    auto swapValue = [](auto& x, auto& y) {
        auto t = x;
        x = y;
        y = t;
    };
    // Every per-slot array has to be exchanged here, including cooldown, flags and highlight; a
    // field left out would stay with the cell and end up on the wrong item. A new per-slot array
    // also belongs in ClearSlot.
    swapValue(m_ids[a], m_ids[b]);
    swapValue(m_kinds[a], m_kinds[b]);
    swapValue(m_qualities[a], m_qualities[b]);
    swapValue(m_counts[a], m_counts[b]);
    swapValue(m_availableCounts[a], m_availableCounts[b]);
    swapValue(m_templateIds[a], m_templateIds[b]);
    swapValue(m_requiredLevels[a], m_requiredLevels[b]);
    swapValue(m_spareValues[a], m_spareValues[b]);
    swapValue(m_cooldownSeconds[a], m_cooldownSeconds[b]);
    swapValue(m_cooldownStart[a], m_cooldownStart[b]);
    swapValue(m_flags[a], m_flags[b]);
    swapValue(m_highlights[a], m_highlights[b]);
    char name[kNameSize];
    std::memcpy(name, m_names[a], kNameSize);
    std::memcpy(m_names[a], m_names[b], kNameSize);
    std::memcpy(m_names[b], name, kNameSize);
    char description[kDescriptionSize];
    std::memcpy(description, m_descriptions[a], kDescriptionSize);
    std::memcpy(m_descriptions[a], m_descriptions[b], kDescriptionSize);
    std::memcpy(m_descriptions[b], description, kDescriptionSize);
    // A stack that went to an equipment place leaves the bag: its name's hot keys show what stays.
    for (int s : {a, b})
        if (m_kinds[s] < 10 && m_counts[s] >= 1) PublishTotal(s, false);
    CWinGame* game = g_winGame;
    if (!game) return;
    // The totals above go by name, whereas these calls pass the two slot indexes, already
    // converted from record numbers.
    if (game->m_skillWnd) game->m_skillWnd->SwapHotKeyItems(a, b);
    game->m_hotkeyBar.SwapItemSlotRefs(a, b);
    // The open stall shows the first page's items by their cells: they go with their items.
    if (game->m_sellWnd && game->m_sellWnd->IsOpen()) game->m_sellWnd->FollowSwap(a, b);
}

void CItemBag::SetCount(int32_t id, int count) {
    if (id == 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if (m_ids[i] != id) continue;
        m_counts[i] = count;
        // Publishes after the new count is stored, as HotKeyTotal reads it. An equipment place
        // stores its count without publishing.
        if (count >= 1 && i < kBagSlots) PublishTotal(i, false);
        return;
    }
}

void CItemBag::SetHighlight(int32_t id, int value) {
    if (id == 0) return;
    for (int i = 0; i < kBagSlots; ++i)
        if (m_ids[i] == id) {
            m_highlights[i] = value;
            return;
        }
}

void CItemBag::SetNameById(int32_t id, const char* name) {
    if (id == 0) return;
    // The loop goes on after a match, so all slots with the id are renamed. Names longer than 31
    // bytes are cut.
    for (int i = 0; i < kSlots; ++i)
        if (m_ids[i] == id) CopyField(m_names[i], kNameSize, name);
}

void CItemBag::StartItemAnimation(int valueA, int32_t id, int32_t performId, int valueB) {
    if (id == 0) return;
    bool held = false;
    // Only items in the bag can be animated; an id found solely in an equipment place is ignored.
    for (int i = 0; i < kBagSlots && !held; ++i) held = m_ids[i] == id;
    if (!held) return;
    // If no entry is free, the last one is reused and its running animation is dropped.
    ItemAnimation* entry = &m_animations[kAnimations - 1];
    for (auto& a : m_animations)
        if (!a.busy) {
            entry = &a;
            break;
        }
    ClearAnimation(*entry);
    entry->busy = 1;
    entry->itemId = id;
    entry->valueA = valueA;
    entry->valueB = valueB;
    entry->frame = 0;
    entry->performId = performId;
    // True only if this call opened the data file, so the close below leaves a file opened by
    // other code open.
    const bool opened = !WFile::IsDataFileOpen("perform.dat") && WFile::OpenDataFile("perform.dat") == 0;
    char path[64];
    std::snprintf(path, sizeof path, "perform/%d.tca", static_cast<int>(performId));
    entry->animation.LoadTca(path);
    if (opened) WFile::CloseDataFile("perform.dat");
    // A load that yields no frames gives the entry back at once, so it does not stay busy with
    // nothing to show.
    if (entry->animation.m_frameCount <= 0 || !entry->animation.m_frames) ClearAnimation(*entry);
}

void CItemBag::StopItemAnimation(int32_t id, int32_t performId) {
    // Both ids must match, so other animations on the same item keep running, while duplicates of
    // this one all stop.
    for (auto& a : m_animations)
        if (a.itemId == id && a.performId == performId) ClearAnimation(a);
}

void CItemBag::StopItemAnimationAt(int entry) {
    if (entry >= 0 && entry < kAnimations) ClearAnimation(m_animations[entry]);
}
