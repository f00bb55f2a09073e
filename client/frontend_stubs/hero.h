#pragma once
// Stand-in: the local player, as far as the shell reads its map and id and drives a replayed walk.
#include <cstdint>

class CHero {
public:
    CHero() = default;
    void ReleaseBlockQueue() {}

    int32_t m_id = 0;       // 0 until the player's data arrive
    char m_name[32] = {};
    int m_map = -1;         // map number, -1 before the first map
    // Walk target taken from the hero's scene character during a replay.
    int32_t m_walkEnd = 0;
    int32_t m_walkEndX = 0;
    int32_t m_walkEndY = 0;
    uint8_t m_walking = 0;
};

extern CHero* g_hero;
