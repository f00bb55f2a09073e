// The perform cache and the preloaded directional effects.
#include "client/actor/perform_cache.h"

#include <array>
#include <cstdio>

#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"

// Runs parallel to g_performAnims: the same index holds the id and its animation, and the two must
// change together. 0 marks a free entry, which works because id 0 is answered without an entry.
int32_t g_performIds[kPerformSlots] = {};

namespace {

std::array<std::shared_ptr<CAnimation>, kPerformSlots> g_performAnims;
// Moves only when all entries are in use. Entries fill from index 0 upwards, so the one longest in
// the cache is replaced first; finding an id again does not renew it.
int g_performRing = 0;

void LoadPerformFile(CAnimation& anim, int32_t id) {
    char path[48];
    std::snprintf(path, sizeof path, "perform/%d.tca", static_cast<int>(id));
    anim.LoadTca(path);
    // The entry keeps the requested id even when the substitute is loaded, so the next request for
    // that id is a hit and does not try its file again.
    if (!anim.m_frames || anim.m_frameCount <= 0) {
        anim.Free();
        anim.LoadTca("perform/1.tca");
    }
}

// Entry i takes the id with a fresh animation. The old animation is only released by the
// cache: a ground effect that still shows it keeps its own reference.
int TakeEntry(int i, int32_t id) {
    g_performIds[i] = id;
    g_performAnims[i] = std::make_shared<CAnimation>();
    LoadPerformFile(*g_performAnims[i], id);
    return i + 1;
}

struct Preloaded {
    std::unique_ptr<CDirAnimation> anim;
    bool tried = false;
};
std::array<Preloaded, kPreloadedEffects> g_preloaded;

}  // namespace

const int32_t kPreloadedEffectIds[kPreloadedEffects] = {540010, 530130, 530110, 530060, 530040, 520070,
                                                        520050, 520040, 520030, 520020, 520010, 810012};

// Id 57 gives 10057 and takes no entry. An id found at entry 4 gives slot 5.
int GetPerformAnimation(int32_t id) {
    if (id == 0) return 0;
    if (id < 100) return kPerformNoAnimationBase + id;
    // The whole cache is searched before an entry is taken, so one id does not occupy two entries.
    for (int i = 0; i < kPerformSlots; ++i)
        if (g_performIds[i] == id) return i + 1;
    for (int i = 0; i < kPerformSlots; ++i)
        if (g_performIds[i] == 0) return TakeEntry(i, id);
    // At ring position 99 the caller gets slot 100 and the ring wraps to 0. A slot number kept
    // from before now shows the new id's animation.
    const int i = g_performRing;
    g_performRing = (g_performRing + 1) % kPerformSlots;
    return TakeEntry(i, id);
}

// Use this when the animation must outlive its entry; the returned reference keeps it alive after
// reuse or clearing.
std::shared_ptr<CAnimation> PerformAnimationShared(int slot) {
    if (slot < 1 || slot > kPerformSlots) return nullptr;
    const auto& a = g_performAnims[slot - 1];
    if (!a || !a->m_frames || a->m_frameCount <= 0) return nullptr;
    return a;
}

// The plain pointer is good only while the entry keeps its animation, so do not hold it across
// GetPerformAnimation or ClearPerformCache. Values from 10000 up fail the range test and give
// null.
CAnimation* PerformAnimation(int slot) {
    if (slot < 1 || slot > kPerformSlots) return nullptr;
    CAnimation* a = g_performAnims[slot - 1].get();
    return a && a->m_frames && a->m_frameCount > 0 ? a : nullptr;
}

int PerformSlotFrames(int32_t slot) {
    const CAnimation* a = PerformAnimation(slot);
    return a ? a->m_frameCount : 0;
}

int PerformIdOfSlot(int slot) { return slot >= 1 && slot <= kPerformSlots ? g_performIds[slot - 1] : 0; }

void ClearPerformCache() {
    for (int i = 0; i < kPerformSlots; ++i) {
        g_performIds[i] = 0;
        g_performAnims[i].reset();
    }
    g_performRing = 0;
}

int PerformRingPosition() { return g_performRing; }

int PreloadedEffectIndex(int32_t id) {
    for (int i = 0; i < kPreloadedEffects; ++i)
        if (kPreloadedEffectIds[i] == id) return i;
    return -1;
}

CDirAnimation* LoadedPreloadedEffect(int32_t id) {
    const int i = PreloadedEffectIndex(id);
    if (i < 0) return nullptr;
    CDirAnimation* a = g_preloaded[i].anim.get();
    return a && a->m_frames && a->m_framesPerDirection > 0 ? a : nullptr;
}

CDirAnimation* PreloadedEffect(int32_t id) {
    const int i = PreloadedEffectIndex(id);
    if (i < 0) return nullptr;
    Preloaded& p = g_preloaded[i];
    if (!p.anim) p.anim = std::make_unique<CDirAnimation>();
    if (!p.tried && !p.anim->m_frames) {
        // One attempt per run: a missing file is not looked for again every frame.
        p.tried = true;
        char path[48];
        std::snprintf(path, sizeof path, "perform/%d.tcp", static_cast<int>(id));
        p.anim->LoadTcp(path);
    }
    return LoadedPreloadedEffect(id);
}

// Does not load anything, so it gives 0 until PreloadedEffect has been called for the id.
int PreloadedEffectFrames(int32_t id) {
    const CDirAnimation* a = LoadedPreloadedEffect(id);
    return a ? a->m_framesPerDirection : 0;
}

// Pointers handed out earlier are invalid after this. Clearing the tried mark lets the next
// request read the file again.
void ReleasePreloadedEffects() {
    for (Preloaded& p : g_preloaded) {
        p.anim.reset();
        p.tried = false;
    }
}
