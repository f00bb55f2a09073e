#pragma once
// Stand-in: a scene character, as far as the shell creates the hero's own one, updates it every
// frame, hands it recorded walk steps and plays its sounds.
#include <cstdint>
#include <string>

class CCharacter {
public:
    explicit CCharacter(int kind) {}
    // Per-frame update: (0, average frame time).
    void Update(int mode, int frameTime) {
        ++m_updateCount;
        m_lastFrameTime = frameTime;
    }
    // Walk steps as direction digits.
    void QueueSteps(const char* steps, int mode) { m_steps += steps ? steps : ""; }

    int32_t id = 0;
    int32_t cloth = 0;  // body id
    int32_t x = 0;
    int32_t y = 0;
    int32_t end = 0;
    int32_t end_x = 0;
    int32_t end_y = 0;
    int32_t if_blit = 0;
    int32_t iFlag = 0;
    int32_t CountDir = 0;
    int m_soundHandle = -1;    // looping actor sound, -1 when none
    uint8_t m_soundRequest = 0;
    int m_updateCount = 0;
    int m_lastFrameTime = 0;
    std::string m_steps;
};

constexpr int kMaxCharacters = 400;
extern CCharacter* g_heroCharacter;
extern CCharacter* g_characters[kMaxCharacters];
