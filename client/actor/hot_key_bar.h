#pragma once
// The hot-key bar: 20 shortcut slots beside the quick-slot row, embedded in the game screen.
// Slots 8 and 9 ("F3", "F4") serve the pet. Server keys 41..60 name slots 0..19; every change
// the player makes goes back to the server as a "key" command.
#include <cstdint>

#include "client/ui/picture.h"

class WCanvas;
struct SkillEntry;

class CHotKeyBar {
public:
    static constexpr int kSlots = 20;
    static constexpr int kNameSize = 30;
    static constexpr int kSlotSize = 36;
    static constexpr int kFirstServerKey = 41;

    enum Kind : uint8_t { kEmpty = 0, kSkill = 1, kItem = 2, kLifeSkill = 3 };

    CHotKeyBar();
    CHotKeyBar(const CHotKeyBar&) = delete;
    CHotKeyBar& operator=(const CHotKeyBar&) = delete;

    // Empties the 20 slots and places them; the pet slots go beside the pet panel.
    void Reset(int petPanelX = 130, int petPanelY = 5);

    // First and last active slot for the two key switches.
    void GetActiveRange(int& first, int& last) const;
    bool IsActive(int slot) const;
    // The slot a key code selects, or -1. `chatHasFocus` makes every key go to the chat line.
    int SlotForKey(int key, bool chatHasFocus) const;

    // Slot setters. The first two tell the server; the last two fill a slot from the server's
    // own key and send nothing.
    void SetSkillSlot(int slot, int kind, int32_t skillId, int table, int group, int index);
    void ClearSkillSlot(int slot);
    void ClearSlot(int slot);
    void SetItemSlot(int slot, const char* name);
    void SetSkillSlotById(int slot, int32_t id);

    // From the item bag: the item slot with this name shows the new total (0 empties it); bag
    // slots a and b have exchanged their items.
    void UpdateItemTotal(const char* name, int total);
    void SwapItemSlotRefs(int bagSlotA, int bagSlotB);

    // Drags between the bar and the hot-key page.
    void MoveToPageSlot(int slot, int entry);
    void MoveFromPageEntry(int slot, int entry);
    void SwapSlots(int a, int b);

    // Uses the pet's item with this name: the first stack below 30 from the end of the bag.
    static void UseItemOnPet(const char* name);

    // Loads the title and grid pictures from the main menu pack (missing ones stay empty).
    void LoadPictures();
    // Uses an active slot (the keys): a skill, an item (on the pet for slots 8 and 9) or a
    // life skill; melee skills attack or approach the target.
    void UseSlot(int slot);
    // Presses on the active slots: drops, Shift-pickups, the pet slots' drag strip and use.
    // True when a slot took the press.
    bool OnLButtonDown(int x, int y);
    bool OnRButtonDown(int x, int y);
    // The drag of the pet slots, and the tooltip of the slot under the mouse.
    bool OnMouseMove(int x, int y);
    // The left button came up: a drag of the pet slots ends.
    void EndDrag() { m_dragging = 0; }
    // The active slots with their key labels, icons, totals and cooldown overlays.
    void Draw(WCanvas& canvas);
    // The active slot under a point, or -1.
    int SlotAt(int x, int y) const;
    // Pictures of a slot's content for the dragged cursor (null for another kind or slot).
    CPicture* GetSkillIcon(int slot) const;
    CPicture* GetSpecialSkillIcon(int slot) const;
    CPicture* GetItemIcon(int slot) const;
    // The frame of the 147-frame cooldown overlay, or -1 when none shows: base seconds `a`,
    // cooldown length `d` ms and deadline `e`; a zero span shows the last frame.
    static int CooldownFrame(int32_t a, int32_t d, uint32_t e, uint32_t now, int* secondsLeft, bool* red);

    int m_redraw = 0;
    uint8_t m_letterKeys = 0;
    uint8_t m_digitKeys = 0;
    uint8_t m_kinds[kSlots] = {};
    int32_t m_skillIds[kSlots] = {};
    int32_t m_tables[kSlots] = {};
    int32_t m_groups[kSlots] = {};
    int32_t m_indexes[kSlots] = {};
    char m_names[kSlots][kNameSize] = {};
    int32_t m_totals[kSlots] = {};
    int32_t m_bagSlots[kSlots] = {};
    int32_t m_templateIds[kSlots] = {};
    int32_t m_x[kSlots] = {};
    int32_t m_y[kSlots] = {};
    int32_t m_slotWidth = kSlotSize;
    int32_t m_slotHeight = kSlotSize;
    int32_t m_hoverSlot = -1;
    CPicture m_titlePicture, m_gridPicture;
    uint8_t m_dragging = 0;            // slots 8 and 9 follow the mouse
    int32_t m_dragOffsetX = 0, m_dragOffsetY = 0;

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlots; }
    void EmptySlot(int slot);
    // "key <slot + 41> ..." for the slot's current content.
    void SendSlotKey(int slot) const;
    // The skill record of a skill or life-skill slot, or null.
    SkillEntry* SlotSkill(int slot) const;
    // A plain left use (no melee part) or the keys' use (with it).
    void UseSlotContent(int slot, bool melee);
};

// The close-combat skills: used from a hot key they attack the target in reach or walk to it.
bool IsCloseCombatSkill(int32_t skillId);

// Server record 75 and the windows that set page entries: key 1..40 a page entry, 41.. a bar
// slot, 100 the highlighted page entry; `text` is a skill id, an item name or empty.
void SetHotKeySlot(int key, const char* text);
