#pragma once
// The client's copy of the hero's team: at most twelve members, the leader in slot 0, kept
// current by the server's team records (type 84) and member blocks (type 56). It draws nothing:
// the game screen's team bars and the world map read its columns.
//
// Every member datum is a column of twelve entries indexed by slot. A slot is empty when its id
// is 0. New members take the first empty slot among 1..11 and the slots stay without gaps,
// except that slot 0 stays empty between a leader leaving and the next leader record: every
// reader walks all twelve slots.
//
// The team records also reach outside the roster: the hero's leader flag and follow target,
// the game screen's in-team state, follow-the-leader mode and gain captions, the side byte of
// team-mates in the scene (2 = team-mate, 1 = other player), and the dice and loot windows.
#include <cstdint>

class CRecordReader;

class CTeamRoster {
public:
    static constexpr int kMembers = 12;
    static constexpr int kExtraValues = 50;
    static constexpr int kNameBytes = 20;     // 19 bytes and the terminator
    static constexpr int kPetNameBytes = 40;  // 39 bytes and the terminator

    // Team record sub-types.
    enum : int {
        kLeft = 0, kLeader = 1, kJoined = 2, kHp = 3, kGauge2 = 4, kLevel = 5, kPosition = 10,
        kGainMode = 23, kGainType = 24, kDiceOffer = 25, kLootOffer = 26, kPetName = 27, kPetHp = 28,
        kClass = 29, kDissolved = 255,
    };

    CTeamRoster();

    // Zeroes every column of the slot and unfolds its bar. A slot outside 0..11 is ignored.
    void ClearMember(int slot);
    // Copies / exchanges every column between two slots; nothing unless both are in 0..11.
    void CopyMember(int to, int from);
    void SwapMembers(int a, int b);
    // The slot holding the id (0 never matches), or -1.
    int FindMember(int32_t id) const;

    // One team record, from its sub-type byte (record byte 2). `instance` makes the windows.
    void OnTeamMessage(void* instance, const CRecordReader& data);
    // A member block (record 56 from byte 2: the id, then fifty values): replaces the member's
    // block; an id not in the roster changes nothing. True when a member took it.
    bool SetExtra(const CRecordReader& data);

    int32_t m_memberId[kMembers] = {};
    int32_t m_level[kMembers] = {};
    int32_t m_bodyId[kMembers] = {};
    int32_t m_hp[kMembers] = {};
    int32_t m_hpMax[kMembers] = {};
    int32_t m_gauge2[kMembers] = {};
    int32_t m_gauge2Max[kMembers] = {};
    char m_name[kMembers][kNameBytes] = {};
    char m_petName[kMembers][kPetNameBytes] = {};
    int32_t m_extra[kMembers][kExtraValues] = {};
    int32_t m_posX[kMembers] = {};
    int32_t m_posY[kMembers] = {};
    int32_t m_mapId[kMembers] = {};
    int32_t m_petId[kMembers] = {};
    int32_t m_petHpMax[kMembers] = {};
    int32_t m_petHp[kMembers] = {};
    int32_t m_expanded[kMembers] = {};
    int32_t m_gaugeShown[kMembers] = {};
    int32_t m_gaugeTarget[kMembers] = {};
    int32_t m_class[kMembers] = {};

private:
    // Runs `f` on every column.
    template <class F>
    void EachColumn(F&& f);

    void MemberLeft(int32_t id);
    void LeaderNamed(const CRecordReader& data);
    void MemberJoined(const CRecordReader& data);
    void Dissolve();
    // Id, body id, level and name of a leader or join record into a slot.
    void FillFromRecord(int slot, const CRecordReader& data);
    // The first empty slot among 1..11, or -1.
    int FirstFreeMemberSlot() const;
};
