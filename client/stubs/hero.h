#pragma once
// Stand-in: the local player's data as far as the record dispatcher reads and writes it.
// The actor code replaces it.
#include <cstdint>
#include <cstring>

#include "client/stubs/item_bag.h"
#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

class CCharacter;

class CHero {
public:
    // One entry of the hero's position tables.
    struct Position { int32_t id = 0; int16_t a = 0; int16_t b = 0; };
    static constexpr int kTableA = 10;
    static constexpr int kTableBC = 100;
    static constexpr int kFlagBytes = 1000;

    void OnPetMessage(const CRecordReader& data) { STUB_CALL("CHero::OnPetMessage", stub_log::Ptr(data)); }
    void SetNamedEntry(const uint8_t key[4], const char* text) {
        STUB_CALL("CHero::SetNamedEntry", stub_log::Int(KeyValue(key)), stub_log::Str(text));
    }
    void RemoveNamedEntry(const uint8_t key[4]) { STUB_CALL("CHero::RemoveNamedEntry", stub_log::Int(KeyValue(key))); }
    void Reset() { STUB_CALL("CHero::Reset"); }
    void ReleaseBlockQueue() {}

    int32_t m_heroId = 0;
    char m_name[32] = {};
    int m_map = 0;
    int32_t m_money = 0;
    uint8_t m_flagBits[kFlagBytes] = {};
    Position m_tableA[kTableA];
    Position m_tableB[kTableBC];
    Position m_tableC[kTableBC];
    Position m_single;
    // Values of record 84 sub-type 40.
    uint8_t m_mark84 = 0;
    int32_t m_value84 = 0;
    int16_t m_values84[3] = {};
    // Selected target.
    uint8_t m_targetFlag = 0;
    int32_t m_targetId = 0;
    CCharacter* m_target = nullptr;
    int m_iconStealthGuard = -1;   // icon index of state 810032
    int m_iconState11 = -1;        // icon index of state 11
    uint8_t m_groupMark = 0;
    uint8_t m_byte3 = 0;    // record 162 sub-type 3
    int32_t m_value4 = 0;   // record 162 sub-type 4
    uint8_t m_byte16 = 0;   // record 162 sub-type 16
    int32_t m_value17 = 0;  // record 162 sub-type 17
    int32_t m_followId = 0;
    CCharacter* m_follow = nullptr;
    CItemBag m_itemBag;
    // Walk target taken from the hero's scene character when a recorded walk is replayed.
    int32_t m_walkEnd = 0;
    int32_t m_walkEndX = 0;
    int32_t m_walkEndY = 0;
    uint8_t m_walking = 0;

    // Written by the scene records.
    static constexpr int kPets = 4;
    static constexpr int kRouteEntries = 100;
    struct PetEntry { int32_t id = 0; uint8_t state = 0; int map = 0; };  // id 0: no pet; state 2 follows
    uint8_t m_waitPosition = 0;   // 1 while the hero waits for the server's position
    uint8_t m_attackWait = 0;
    char m_mapName[20] = {};
    uint8_t m_instanceFlag = 0;
    int32_t m_mapValue = 0;
    int m_level = 0;
    PetEntry m_pets[kPets];
    uint8_t m_routeA[kRouteEntries][12] = {};
    uint8_t m_routeB[kRouteEntries][12] = {};
    int m_routeCount = 0;
    int32_t m_lastAttackerId = 0;

private:
    static int32_t KeyValue(const uint8_t key[4]) {
        int32_t v;
        std::memcpy(&v, key, 4);
        return v;
    }
};

extern CHero* g_hero;
