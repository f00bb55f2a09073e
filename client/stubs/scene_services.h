#pragma once
// Stand-ins: services of the actor, map, item and tutorial code that the scene records call,
// and the scene-wide values they keep. Calls are recorded for the dispatcher's tests.
#include <cstdint>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/stubs/stub_log.h"

// Corrects the hero's walk when the server's position differs from the local one.
inline void CorrectHeroPosition(int digit, int code) {
    STUB_CALL("CorrectHeroPosition", stub_log::Int(digit), stub_log::Int(code));
}
// Puts the hero back on the server's walk end cell (it came back to life while a walk request
// was outstanding).
inline void SnapHeroToServerPosition() { STUB_CALL("SnapHeroToServerPosition"); }
// Picks an NPC's overhead task mark from its offers, the hero's level and quest bits.
inline void UpdateNpcTaskMark(CCharacter* npc) { STUB_CALL("UpdateNpcTaskMark", stub_log::Int(npc ? npc->id : 0)); }
// The tutorial tip for the first monster seen.
inline void ShowFirstSeeBugbearTip() { STUB_CALL("ShowFirstSeeBugbearTip"); }
// The temporary scene characters (flying effects, ambient creatures) and the ground effects.
inline void ClearEffectList() { STUB_CALL("ClearEffectList"); }
inline void ClearGroundEffects() { STUB_CALL("ClearGroundEffects"); }

// The client's task table: offers of NPCs kept also while they are not in view.
struct TaskTableEntry {
    int32_t npcId = 0;
    int offerCount = 0;
    TaskOffer offers[CCharacter::kTaskOffers] = {};
};
constexpr int kTaskTableSize = 400;
extern TaskTableEntry g_taskTable[kTaskTableSize];

extern uint8_t g_heroWalkEcho;           // record 61: the hero's own walks come back
