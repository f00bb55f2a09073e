#pragma once
// The perform cache: the frame sets (.tca from "perform.dat") of the skill, hit and map effects
// that figures, flights and ground effects show. A hundred entries hand out slot numbers 1-100
// (entry index + 1); when all are in use the entry at the ring position is reused. Animations
// are shared: a ground effect that still plays an animation keeps it alive after its entry has
// been reused for another perform id.
//
// Beside it, twelve directional effects (.tcp) with fixed perform ids are loaded on first use
// and kept until the client ends; flying and area effects draw them.
#include <cstdint>
#include <memory>

class CAnimation;
class CDirAnimation;

constexpr int kPerformSlots = 100;
// Slots are what the figures' effect lists hold; values of 10000 and more stand for ids below 100
// and have no animation.
constexpr int kPerformNoAnimationBase = 10000;

// The perform id of each entry (0 = empty).
extern int32_t g_performIds[kPerformSlots];

// The slot of a perform id: 0 for id 0, 10000 + id for ids below 100, else 1-100 (loading the
// file, "perform/1.tca" in its place when it has no frames).
int GetPerformAnimation(int32_t id);
// The animation of slot 1-100 when it has frames; null otherwise.
CAnimation* PerformAnimation(int slot);
std::shared_ptr<CAnimation> PerformAnimationShared(int slot);
// Frames of the animation of a slot; 0 when none is loaded.
int PerformSlotFrames(int32_t slot);
// The perform id held in slot 1-100; 0 otherwise.
int PerformIdOfSlot(int slot);
// Empties every entry and the ring position (the main window's construction and the tests).
void ClearPerformCache();
// The ring position: the entry reused next when all are in use (0-99).
int PerformRingPosition();

// The twelve preloaded directional effects.
constexpr int kPreloadedEffects = 12;
extern const int32_t kPreloadedEffectIds[kPreloadedEffects];
// Index 0-11 of a preloaded id; -1 for any other id.
int PreloadedEffectIndex(int32_t id);
// The effect of a preloaded id, loaded from "perform/<id>.tcp" on first use; null for other ids
// or when the file has no frames.
CDirAnimation* PreloadedEffect(int32_t id);
// The effect when already loaded (no file access); null otherwise.
CDirAnimation* LoadedPreloadedEffect(int32_t id);
// Frames per direction of a loaded preloaded effect; 0 when it is not loaded.
int PreloadedEffectFrames(int32_t id);
// Frees the preloaded effects (shutdown and tests).
void ReleasePreloadedEffects();
