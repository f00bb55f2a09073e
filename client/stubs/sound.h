#pragma once
// Stand-in: sound effects and map music.
#include "client/stubs/stub_log.h"

inline void PlaySoundEffect(int id) { STUB_CALL("PlaySoundEffect", stub_log::Int(id)); }
inline void PlayMapMusic(int on) { STUB_CALL("PlayMapMusic", stub_log::Int(on)); }
// The dated music override: (-1, -1) for none.
inline void SetMusicOverride(int a, int b) { STUB_CALL("SetMusicOverride", stub_log::Int(a), stub_log::Int(b)); }
