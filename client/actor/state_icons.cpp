/*
 * Keeps one shared table of state pictures, which users reach by slot index. A lookup searches the
 * whole table for the state before it claims a free slot, and only a newly claimed slot loads its
 * two pictures. Releasing empties the slots, so an index kept from before no longer leads to its
 * state.
 */
#include "client/actor/state_icons.h"

#include <cstdio>
#include <new>

#include "client/ui/picture.h"

StateIcon g_stateIcons[kStateIcons];

namespace {
// Loads a state picture, or the default one when the state's is missing, damaged or gives no
// sprite.
void LoadStatePicture(CPicture*& picture, const char* folder, const char* fallback, int32_t stateId) {
    if (!picture) picture = new (std::nothrow) CPicture();
    if (!picture) return;
    char path[64];
    std::snprintf(path, sizeof path, "menu/pic/state/%s/%04d.tcb", folder, static_cast<int>(stateId));
    if (picture->LoadTcb(path) != 0 || !picture->m_data || !picture->m_sprite.IsValid()) picture->LoadTcb(fallback);
}
}  // namespace

// State 0 matches the first free slot in the search, so it yields that index without loading
// pictures.
int FindOrAddStateIcon(int32_t stateId) {
    for (int i = 0; i < kStateIcons; ++i)
        if (g_stateIcons[i].stateId == stateId) return i;
    for (int i = 0; i < kStateIcons; ++i) {
        StateIcon& icon = g_stateIcons[i];
        if (icon.stateId != 0) continue;
        icon.stateId = stateId;
        LoadStatePicture(icon.big, "big", "menu/pic/state/def_big.tcb", stateId);
        LoadStatePicture(icon.small, "small", "menu/pic/state/def_small.tcb", stateId);
        return i;
    }
    return -1;
}

void ReleaseStateIcons() {
    for (StateIcon& icon : g_stateIcons) {
        delete icon.big;
        delete icon.small;
        icon = StateIcon{};
    }
}
