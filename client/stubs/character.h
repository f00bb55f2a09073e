#pragma once
// Stand-in: a scene character, with the fields and operations that the record dispatcher
// reads and writes. The actor code replaces it.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/stubs/stub_log.h"

class CCharacter {
public:
    static constexpr int kStates = 20;
    static constexpr int kEffects = 10;
    static constexpr int kValueKinds = 12;  // HP/MP warning kinds 101..112

    struct State {
        int32_t icon = 0;     // index into the state icon table
        int32_t value = 0;
        int32_t timer = 0;
        uint8_t flag = 0;
        int32_t stateId = 0;  // the state this entry is for
        char desc[300] = {};
    };
    struct Effect { int32_t anim = 0; int32_t a = 0, b = 0, c = 0, d = 0; };

    CCharacter() { Reset(); }
    explicit CCharacter(int) { Reset(); }
    CCharacter(CCharacter* source, int) { Reset(); }

    void Reset() {
        id = -1;
        m_id = 0;
        m_side = 0;
        m_stateCount = 0;
        for (auto& s : m_states) s = State{};
        for (auto& e : m_effects) e = Effect{};
        m_state9002 = 0;
        std::memset(m_name, 0, sizeof m_name);
        std::memset(m_signature, 0, sizeof m_signature);
        std::memset(m_signature2, 0, sizeof m_signature2);
        std::memset(m_groupLabel, 0, sizeof m_groupLabel);
    }

    // Index of the state in the list, or -1.
    int FindState(int32_t stateId) const {
        for (int i = 0; i < m_stateCount && i < kStates; ++i)
            if (m_states[i].stateId == stateId) return i;
        return -1;
    }
    // Removes entry `index`; later entries move down.
    void RemoveState(int index) {
        if (index < 0 || index >= m_stateCount || index >= kStates) return;
        for (int i = index; i + 1 < m_stateCount; ++i) m_states[i] = m_states[i + 1];
        m_states[--m_stateCount] = State{};
        STUB_CALL("CCharacter::RemoveState", stub_log::Int(index));
    }
    void ShowDodge() { STUB_CALL("CCharacter::ShowDodge", stub_log::Int(id)); }
    void QueueValueChange(int row, int kind, int zero, int16_t a, int16_t b, int16_t c, int16_t d) {
        STUB_CALL("CCharacter::QueueValueChange", stub_log::Int(id), stub_log::Int(row), stub_log::Int(kind),
                  stub_log::Int(zero), stub_log::Int(a), stub_log::Int(b), stub_log::Int(c), stub_log::Int(d));
    }
    void FormatSignature(int how) { STUB_CALL("CCharacter::FormatSignature", stub_log::Int(id), stub_log::Int(how)); }
    void UpdateSameGroup(const char* label) { STUB_CALL("CCharacter::UpdateSameGroup", stub_log::Int(id), stub_log::Str(label)); }
    void LoadAnimation() { STUB_CALL("CCharacter::LoadAnimation", stub_log::Int(id)); }
    void ReleaseResources() { STUB_CALL("CCharacter::ReleaseResources", stub_log::Int(id)); }
    // The per-frame update: (0, average frame time).
    void Update(int mode, int frameTime) {
        ++m_updateCount;
        m_lastFrameTime = frameTime;
    }
    // Walk steps as direction digits.
    void QueueSteps(const char* steps, int mode) { m_steps += steps ? steps : ""; }

    // Position and identity.
    int x = 0, y = 0;
    int end = 0, end_x = 0, end_y = 0;
    int if_blit = 0;    // frame counter copied in by the frame
    int iFlag = 0;
    int CountDir = 0;
    int m_soundHandle = -1;     // looping actor sound, -1 when none
    uint8_t m_soundRequest = 0;
    int m_updateCount = 0;
    int m_lastFrameTime = 0;
    std::string m_steps;
    int id = -1;        // above 0 for a live character, -1 when free
    int m_id = 0;       // the real (server) id
    int cloth = 0;      // body id
    int m_looks[3] = {};
    int m_side = 0;
    int m_cellX = 0, m_cellY = 0;
    uint8_t m_pendingAction = 0;
    uint8_t m_extraFlag = 0;
    int32_t m_extraValue = 0;
    int32_t m_state9002 = 0;
    Effect m_effects[kEffects];
    State m_states[kStates];
    int m_stateCount = 0;
    int16_t m_valueCur[kValueKinds] = {};
    int16_t m_valueMax[kValueKinds] = {};
    uint8_t m_groupMark = 0;
    int32_t m_groupId = 0;
    char m_groupLabel[20] = {};
    char m_name[40] = {};
    uint8_t m_signatureByte = 0;
    char m_signature[50] = {};
    char m_signature2[50] = {};
    uint8_t m_rideFlag = 0;
    int m_actionState = 0;
};

constexpr int kMaxCharacters = 400;
extern CCharacter* g_characters[kMaxCharacters];  // scene characters; null until first used
extern CCharacter* g_heroCharacter;                // the hero's own scene character
extern CCharacter* g_hoverCharacter;               // the character under the mouse
