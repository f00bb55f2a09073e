#pragma once
// One entry of the hot-key page: the 40 quick slots kept by the skill window and shown ten at a
// time on the HUD. Server keys 1..40 name entries 0..39.
#include <cstdint>

struct HotKeyPageEntry {
    static constexpr int kNameSize = 30;
    int32_t tableFlag = 0;       // 0: skill of the first table (or none); 2: of the second table
    char name[kNameSize] = {};   // item name, empty for skills
    int32_t templateId = 0;      // above 0 marks an item entry
    int32_t total = 0;           // shown count of the item
    int32_t itemKind = 0;
    int32_t skillId = 0;         // 0 = none
    int32_t position = 0;        // skill: group * 100 + index + 1; life skill: record + 1; item: bag slot
    uint32_t lastUse = 0;        // millisecond clock of the last use from the row
};

constexpr int kHotKeyPageEntries = 40;
constexpr int kHotKeyPageSize = 10;
