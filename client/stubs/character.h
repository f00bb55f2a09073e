#pragma once
// Stand-in: a scene character, with the fields and operations that the record dispatcher
// reads and writes. The actor code replaces it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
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
    // Scene parts written by the scene records.
    static constexpr int kStateSlots = 10;
    static constexpr int kPartColours = 12;
    static constexpr int kLooks = 8;        // looks 1..7; entry 0 unused
    static constexpr int kTaskOffers = 30;
    static constexpr int kOfferQuests = 30;
    static constexpr int kDeferredBytes = 300;
    struct StateSlot {
        uint8_t used = 0;
        int32_t anim = 0;
        uint8_t level = 0;
        uint8_t mode = 0;
        uint8_t extra = 0;
        int32_t stateId = 0;   // the state it shows (0 for effects that are no state)
    };
    struct TaskOffer { uint8_t minLevel = 0; int16_t quests[kOfferQuests] = {}; };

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
        ResetScene();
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
    // Scene operations. A busy character (iBusy, set by tests) keeps a copy of the record.
    bool DeferIfBusy(const CRecordReader& record) {
        if (!iBusy) return false;
        std::vector<uint8_t> copy(kDeferredBytes, 0);
        record.CopyBytes(0, copy.data(), copy.size());
        m_deferred.push_back(copy);
        STUB_CALL("CCharacter::DeferIfBusy", stub_log::Int(id), stub_log::Int(record.U8(1)));
        return true;
    }
    void QueueAction(int code, int32_t value) {
        STUB_CALL("CCharacter::QueueAction", stub_log::Int(id), stub_log::Int(code), stub_log::Int(value));
    }
    void QueueAttack(int code, int32_t target, int32_t value) {
        STUB_CALL("CCharacter::QueueAttack", stub_log::Int(id), stub_log::Int(code), stub_log::Int(target),
                  stub_log::Int(value));
    }
    void QueueHitAction(int a, int count, int index, int b, int form, int32_t value, int32_t target) {
        STUB_CALL("CCharacter::QueueHitAction", stub_log::Int(id), stub_log::Int(a), stub_log::Int(count),
                  stub_log::Int(index), stub_log::Int(b), stub_log::Int(form), stub_log::Int(value),
                  stub_log::Int(target));
    }
    void QueueWalk(int x, int y, int endX, int endY, int mode, const char* digits, int32_t value) {
        STUB_CALL("CCharacter::QueueWalk", stub_log::Int(id), stub_log::Int(x), stub_log::Int(y), stub_log::Int(endX),
                  stub_log::Int(endY), stub_log::Int(mode), stub_log::Str(digits), stub_log::Int(value));
    }
    void AddFloatingNumber(int number, int kind, int flag) {
        STUB_CALL("CCharacter::AddFloatingNumber", stub_log::Int(id), stub_log::Int(number), stub_log::Int(kind),
                  stub_log::Int(flag));
    }
    void SetStealthed(int on) {
        m_stealthed = on ? 1 : 0;
        m_stealthMirror = m_stealthed;
        STUB_CALL("CCharacter::SetStealthed", stub_log::Int(id), stub_log::Int(on));
    }
    void MoveTaskOfferToFront(int questId) {
        STUB_CALL("CCharacter::MoveTaskOfferToFront", stub_log::Int(id), stub_log::Int(questId));
    }
    void UpdateTaskMarkFromTable(int32_t npcId) {
        STUB_CALL("CCharacter::UpdateTaskMarkFromTable", stub_log::Int(id), stub_log::Int(npcId));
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

    // Scene fields.
    int32_t iBusy = 0;                   // an action still runs (records are deferred)
    uint8_t if_die = 0;                  // dead
    int32_t status = 1;                  // action state to return to (1 after Reset)
    int32_t shopflag = 0;                // stall open (> 0 shows the sign)
    char shopname[20] = {};              // stall sign text
    int32_t weapon = 0;                  // posture base; action codes are offsets from it
    int32_t m_moveSpeed = 0;             // walking speed value of a body-99 monster
    uint8_t m_stealthMirror = 0;         // copy of the stealth flag (the own record may set it alone)
    std::vector<std::vector<uint8_t>> m_deferred;
    uint8_t m_kind = 0;                  // 1 the hero, 2 a person, NPC or monster, 3 a ground item
    uint8_t cType = 0;                // 128 an NPC; above 127 no player; 64 a figure
    int m_facing = 0;
    int m_pendingFacing = -1;            // -1: none
    uint8_t m_turned = 0;
    int m_destX = 0, m_destY = 0;        // destination cell
    uint8_t m_onTile = 0;
    // Where the map grid lists the character: the cell of its occupant list and the tile of its
    // draw list (written by CMapGrid::AddToCell and CMapGrid::MoveToTile).
    int m_listedCellX = 0, m_listedCellY = 0;
    int m_tileX = 0, m_tileY = 0;
    uint8_t m_posture = 0;
    uint8_t m_weaponVariant = 0;
    int32_t m_imageId = 0;               // hair look (a monster's image)
    int16_t m_extraLook = 0;
    int32_t m_look[kLooks] = {};
    int32_t m_partColours[kPartColours] = {};
    int m_poseCode = 0;
    uint32_t m_poseTime = 0;
    uint8_t m_extraByte1 = 0;
    uint8_t m_extraByte2 = 0;
    uint8_t m_typeByte = 0;
    int32_t m_teamKey = 0;
    char m_title[64] = {};
    int m_actionTimer = 0;
    uint8_t m_action94 = 0;
    uint8_t m_attackFlag = 0;
    uint8_t m_ending = 0;
    int32_t m_endEffect[2] = {-1, -1};
    uint8_t m_endEffectArgs[2][2] = {};
    StateSlot m_stateSlots[kStateSlots];
    int32_t m_itemImage = 0;
    int m_alpha = 0;
    int32_t m_value = 0;
    int m_displayValue = 0;
    uint8_t m_imageByte = 0;
    int32_t m_mountId = 0;
    int32_t m_mountValue = 0;
    int32_t m_mountColours[2] = {};
    uint8_t m_looksChanged = 0;
    uint8_t m_npcFlag = 0;
    uint8_t m_stealthed = 0;
    uint8_t m_shaking = 0;
    char m_speech[128] = {};
    int m_taskOfferCount = 0;
    TaskOffer m_taskOffers[kTaskOffers];

private:
    void ResetScene() {
        m_deferred.clear();
        m_kind = 0;
        cType = 0;
        m_facing = 0;
        m_pendingFacing = -1;
        m_turned = 0;
        m_destX = m_destY = 0;
        m_cellX = m_cellY = 0;
        m_onTile = 0;
        m_listedCellX = m_listedCellY = 0;
        m_tileX = m_tileY = 0;
        m_posture = m_weaponVariant = 0;
        m_imageId = 0;
        m_extraLook = 0;
        for (auto& l : m_look) l = 0;
        for (auto& c : m_partColours) c = 0;
        m_poseCode = 0;
        m_poseTime = 0;
        m_extraByte1 = m_extraByte2 = m_typeByte = 0;
        m_extraFlag = 0;
        m_teamKey = 0;
        std::memset(m_title, 0, sizeof m_title);
        m_actionState = 0;
        m_actionTimer = 0;
        m_action94 = m_attackFlag = m_ending = 0;
        m_endEffect[0] = m_endEffect[1] = -1;
        std::memset(m_endEffectArgs, 0, sizeof m_endEffectArgs);
        for (auto& s : m_stateSlots) s = StateSlot{};
        m_itemImage = 0;
        m_alpha = 0;
        m_value = 0;
        m_displayValue = 0;
        m_imageByte = 0;
        m_mountId = m_mountValue = 0;
        m_mountColours[0] = m_mountColours[1] = 0;
        m_looksChanged = 0;
        m_npcFlag = 0;
        m_stealthed = 0;
        m_stealthMirror = 0;
        m_shaking = 0;
        if_die = 0;
        status = 1;
        shopflag = 0;
        std::memset(shopname, 0, sizeof shopname);
        weapon = 0;
        m_moveSpeed = 0;
        std::memset(m_speech, 0, sizeof m_speech);
        m_steps.clear();
        m_taskOfferCount = 0;
        for (auto& o : m_taskOffers) o = TaskOffer{};
    }
};

constexpr int kMaxCharacters = 400;
extern CCharacter* g_characters[kMaxCharacters];  // scene characters; null until first used
extern CCharacter* g_heroCharacter;                // the hero's own scene character
extern CCharacter* g_hoverCharacter;               // the character under the mouse
