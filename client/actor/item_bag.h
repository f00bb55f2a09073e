#pragma once
// What the client knows of the player's items: 108 slots (0..95 the bag, four pages of 24;
// 96..107 the twelve equipment places), the packed bag sizes and ten short item animations.
// The game screen owns one; server records 43, 45, 48, 78, 92 and 166 and the player data
// record feed it; the item, trade and make windows and the hot-key bar read it.
#include <cstdint>

#include "client/net/record_reader.h"
#include "client/ui/animation.h"

class CItemBag {
public:
    static constexpr int kSlots = 108;
    static constexpr int kBagSlots = 96;
    static constexpr int kNameSize = 32;
    static constexpr int kDescriptionSize = 500;
    static constexpr int kAnimations = 10;

    struct ItemAnimation {
        uint8_t busy = 0;
        int32_t itemId = 0;
        int32_t valueA = 0;
        int32_t valueB = 0;
        int32_t frame = 0;
        int32_t performId = 0;
        CAnimation animation;
    };

    CItemBag();
    CItemBag(const CItemBag&) = delete;
    CItemBag& operator=(const CItemBag&) = delete;

    // Empties every slot, the two window slots, the packed bag sizes and the animations.
    void Clear();

    // Record 43: an item arrives in a slot. `number` 0 finds the bag slot holding the id,
    // 1..96 is bag slot number - 1, 101..112 equipment slot number - 5. `data` starts at the
    // record's byte 7 (template id).
    void UpdateItem(int32_t id, int number, const CRecordReader& data);
    // Record 45: the item with this id is gone.
    void RemoveItem(int32_t id);
    // Record 48 from its byte 2: kind, equipment slot number, seconds.
    void StartCooldown(const CRecordReader& data);
    // Once a frame: ends the cooldowns that have run out.
    void ExpireCooldowns();
    // Record 92: exchanges two slots given by their record numbers (as in record 43). The
    // numbers come unchecked from the server; numbers that map outside the slots are ignored.
    void SwapSlots(int firstNumber, int secondNumber);
    // Record 78: the count of the first slot holding the id; the hot keys follow.
    void SetCount(int32_t id, int count);
    // Record 166 sub-type 10: the first bag slot with the id gets the highlight value.
    void SetHighlight(int32_t id, int value);
    // Record 166 sub-type 11.
    void StartItemAnimation(int valueA, int32_t id, int32_t performId, int valueB);
    void StopItemAnimation(int32_t id, int32_t performId);
    void StopItemAnimationAt(int entry);
    // Player data sub-type 6: every slot with the id takes the 31-byte name.
    void SetNameById(int32_t id, const char* name);

    // Accessors; each answers its "outside" value for a slot outside 0..107.
    bool HasItem(int i) const { return Valid(i) && m_ids[i] > 0; }
    int GetCount(int i) const { return Valid(i) ? m_counts[i] : 0; }
    int32_t GetItemId(int i) const { return Valid(i) ? m_ids[i] : -1; }
    const char* GetName(int i) const { return Valid(i) ? m_names[i] : nullptr; }
    int GetKind(int i) const { return Valid(i) ? m_kinds[i] : -1; }
    int32_t GetTemplateId(int i) const { return Valid(i) ? m_templateIds[i] : -1; }
    char* GetDescription(int i) { return Valid(i) ? m_descriptions[i] : nullptr; }
    int GetQuality(int i) const { return Valid(i) ? static_cast<int8_t>(m_qualities[i]) : -1; }
    int GetRequiredLevel(int i) const { return Valid(i) ? m_requiredLevels[i] : 0; }
    uint32_t GetNameColour(int i) const;
    bool IsCoolingDown(int i) const { return Valid(i) && m_cooldownSeconds[i] != 0; }
    int GetCooldownSeconds(int i) const { return Valid(i) ? m_cooldownSeconds[i] : 0; }
    uint32_t GetCooldownStart(int i) const { return Valid(i) ? m_cooldownStart[i] : 0; }
    // The bag total of slot i's item: 0 when its count is below 1, else the counts of the bag
    // slots with its name (a count of 0 counting 1).
    int GetTotalCount(int i) const;
    int GetTotalCountByName(const char* name) const;
    // The total shown on hot keys: the slot's count plus the other same-name bag slots' counts.
    int HotKeyTotal(int i) const;
    // Mode 0 puts the item up in the stall (bit 0), mode 1 takes it down.
    void SetStallMark(int i, int mode);
    // First bag slot 0..95 with an item of this name, or -1.
    int FindBagSlotByName(const char* name) const;
    // The slot 0..107 holding the item with this id (above 0), or -1: where an item taken by
    // its id stands now, after records moved or replaced what its first cell held.
    int SlotOfItem(int32_t id) const;

    static bool Valid(int i) { return i >= 0 && i < kSlots; }
    // The slot of a record number (records 43 and 92), or -1.
    static int SlotOfNumber(int number);

    int32_t m_ids[kSlots];
    char m_names[kSlots][kNameSize];
    int8_t m_kinds[kSlots];
    char m_descriptions[kSlots][kDescriptionSize];
    int32_t m_counts[kSlots];
    int32_t m_availableCounts[kSlots];
    int32_t m_templateIds[kSlots];
    uint8_t m_qualities[kSlots];
    int32_t m_requiredLevels[kSlots];
    int32_t m_spareValues[kSlots];
    int32_t m_cooldownSeconds[kSlots];
    uint32_t m_cooldownStart[kSlots];
    int32_t m_flags[kSlots];
    int32_t m_highlights[kSlots];
    int32_t m_windowSlot1 = -1;    // drag source: the slot of the carried item (cursor mode 16)
    int32_t m_windowSlot2 = -1;    // warehouse target: the bag slot a warehouse count dialog fills
    int32_t m_packedBagSizes = 0;  // player data 72: bag n's size is the value / 100^n mod 100
    ItemAnimation m_animations[kAnimations];

private:
    void ClearSlot(int i);
    // Hands a new total of a stackable bag item to the hot-key page and the hot-key bar.
    void PublishTotal(int slot, bool createSkillWindow);
    void ClearAnimation(ItemAnimation& a);
};

// 16-bit 5-6-5 colour to 0xRRGGBB.
uint32_t Rgb565ToRgb888(uint32_t colour);
