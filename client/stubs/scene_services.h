#pragma once
// Stand-ins: services of the actor, map and item code that the scene records call,
// and the scene-wide values they keep. Calls are recorded for the dispatcher's tests.
#include <cstdint>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/stubs/stub_log.h"

// The temporary scene characters (flying effects, ambient creatures) and the ground effects.
inline void ClearEffectList() { STUB_CALL("ClearEffectList"); }
inline void ClearGroundEffects() { STUB_CALL("ClearGroundEffects"); }

// The perform cache's part of a figure's update (E3 builds the cache and replaces these): until
// it exists no animation is loaded, so the counters that wait on one stand still.
// Frames of one of the twelve preloaded flying and area effects; 0 when not loaded.
inline int PreloadedEffectFrames(int32_t effectId) {
    STUB_CALL("PreloadedEffectFrames", stub_log::Int(effectId));
    return 0;
}
// Frames of the animation in a perform cache slot (1-99); 0 when not loaded.
inline int PerformSlotFrames(int32_t) { return 0; }
// A dead body laid down as a ground effect at its cell.
inline void AddBodyToGroundEffects(CCharacter* c) { STUB_CALL("AddBodyToGroundEffects", stub_log::Int(c ? c->id : 0)); }
