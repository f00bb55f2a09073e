#pragma once
// The task marks over NPCs and the client's task table: which NPC has a task for the hero.
#include <cstdint>

#include "client/actor/character.h"

// The offers of an NPC kept also while it is not in view (record 114).
struct TaskTableEntry {
    int32_t npcId = 0;      // the key; 0 = free
    int32_t minLevel = 0;   // the level the entry needs
    int32_t offerCount = 0;
    TaskOffer offers[CCharacter::kTaskOffers] = {};
};
constexpr int kTaskTableSize = 400;
extern TaskTableEntry g_taskTable[kTaskTableSize];

// The perform ids of the three marks: a task of the NPC's own offers is open, a task of the
// table is open (or the offer's special value 32), the special value 31.
constexpr int32_t kOwnTaskMark = 820000;
constexpr int32_t kTableTaskMark = 820002;
constexpr int32_t kSpecialTaskMark = 9007;

// A quest number names one of the hero's flag bits; numbers outside 1-7999 are no quest and
// read no flag.
bool IsQuestNumber(int32_t quest);

// Chooses an NPC's overhead mark from its own offers, the hero's level and quest flags.
void UpdateNpcTaskMark(CCharacter* npc);
// True when one of the task table entry's quests is the hero's next step (its flag clear, the
// one before it set).
bool IsTableTaskOpen(int index);
