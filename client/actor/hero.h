#pragma once
// The local player's data: identity, attributes and gauges, money, pets, quest flags, map marks
// and what the walking and attacking code keeps between frames. One instance lives for the
// whole run (g_hero); the hero's figure in the scene is a separate scene character. Members are
// public: the player data record, the dispatchers, the HUD and the windows read and write them.
#include <cstdint>
#include <deque>

#include "client/actor/character_ref.h"

class CCharacter;

// One of the hero's pets in the field: 30 values; value 0 the pet id (0 = free record),
// values 1..10 its name (40 bytes).
struct HeroPetRecord {
    static constexpr int kValues = 30;
    static constexpr int kNameSize = 40;
    enum : int {
        kId = 0, kName = 1, kValue11 = 11, kCellX = 12, kCellY = 13, kCommands = 14, kSeventhCode = 20,
        kHpRingAngle = 21, kMpRingAngle = 23, kValue24 = 24, kMode = 25, kState = 26, kMapId = 27,
        kExperienceChange = 28, kKnown = 29
    };
    int32_t values[kValues] = {};

    int32_t id() const { return values[kId]; }
    char* name() { return reinterpret_cast<char*>(&values[kName]); }
    const char* name() const { return reinterpret_cast<const char*>(&values[kName]); }
    // The low byte of value 29: the person window knew the pet when it was added.
    uint8_t known() const { return static_cast<uint8_t>(values[kKnown] & 0xFF); }
};

// One named entry (record 162 sub-types 1 and 2): a key text of at most 5 characters and a name.
struct HeroNamedEntry {
    char key[6] = {};
    char name[40] = {};
};

struct HeroPositionMark {
    int32_t id = 0;   // or flag; 0 = empty
    int32_t x = 0;
    int32_t y = 0;
};

struct HeroWorldTarget {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t shown = 0;
    int32_t mapId = 0;
};

class CPicture;

// A map marker the server placed (record 84 sub-type 50): shown on the minimap and the world map
// while its seconds last.
struct HeroMapMarker {
    int32_t markerId = 0;     // the server's id of the marked thing
    int32_t iconId = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t secondsLeft = 0;  // shown while above 0
    uint32_t lastTick = 0;    // millisecond clock of the last count-down step or refresh
    int32_t mapId = 0;
    int32_t imageKind = 0;    // 0: a still picture
    CPicture* icon = nullptr; // owned; null when none
};

class CRecordReader;

class CHero {
public:
    static constexpr int kPets = 4;
    static constexpr int kNoPet = -1;
    static constexpr int kAllPets = 99;
    static constexpr int kTeamPositions = 10;
    static constexpr int kPositionMarks = 100;
    static constexpr int kNamedEntries = 20;
    static constexpr int kMapMarkers = 100;
    static constexpr int kQuestFlagBytes = 1000;
    static constexpr int kRecentIds = 10;

    CHero();
    // Frees the map markers' pictures.
    ~CHero();
    CHero(const CHero&) = delete;
    CHero& operator=(const CHero&) = delete;

    // Clears the player's data for a new login (the map markers and their pictures go too); a
    // few values survive (see the .cpp).
    void Reset();
    // Frees the recent-id queue's storage; called once at shutdown.
    void ReleaseBlockQueue();

    // Deletes the map markers' pictures (the entries stay).
    void FreeMapMarkerPictures();
    // Index 0..3 of the pet with this id (the search stops at the first free record), or -1.
    int FindPet(int32_t id) const;
    // The life (current, maximum) of one of the hero's pets, from the pet's own record in the
    // person window; false when the window holds no record of it.
    bool PetLife(int32_t id, int32_t* current, int32_t* maximum) const;
    bool HasSelectedPet() const { return m_selectedPet != kNoPet; }
    bool AllPetsSelected() const { return m_selectedPet == kAllPets; }
    // Server record 44 from its sub-type byte on.
    void OnPetMessage(const CRecordReader& data);
    // Server record 162 sub-types 1 and 2; the key is the record's 4-byte id read as a text.
    void SetNamedEntry(const uint8_t key[4], const char* name);
    void RemoveNamedEntry(const uint8_t key[4]);
    // The answer window's callback while a skill asks for a player id.
    void OnAnswerIdEntered(const char* text);

    bool QuestFlag(int n) const;
    void SetQuestFlag(int n, bool on);

    // Identity and texts.
    int32_t m_id = 0;
    char m_name[20] = {};
    char m_extraText48[40] = {};
    char m_mapName[20] = {};
    char m_country[20] = {};
    char m_extraText47[40] = {};
    char m_groupName[40] = {};
    char m_profession[20] = {};
    char m_extraText35[200] = {};
    int32_t m_sex = 0;

    // Pets and marks.
    HeroPetRecord m_pets[kPets];
    int32_t m_selectedPet = kNoPet;
    int32_t m_petCount = 0;
    int32_t m_personPetIndex = -1;
    HeroPositionMark m_teamPositions[kTeamPositions];
    char m_extraText52[20] = {};
    uint8_t m_groupRank = 0;
    int32_t m_rumorSender = 0;
    char m_rumorLink[21] = {};
    HeroNamedEntry m_namedEntries[kNamedEntries];
    int32_t m_namedEntryCount = 0;
    HeroPositionMark m_markedPosition;
    HeroPositionMark m_positionMarksA[kPositionMarks];
    HeroPositionMark m_positionMarksB[kPositionMarks];
    HeroWorldTarget m_worldTarget;
    // The map markers: 100 entries, the number in use and the entry the next new marker takes.
    HeroMapMarker m_mapMarkers[kMapMarkers];
    int32_t m_mapMarkerCount = 0;
    int32_t m_mapMarkerNext = 0;

    // Attributes and gauges.
    int32_t m_physique = 0, m_spirit = 0, m_strength = 0, m_endurance = 0, m_speed = 0;
    int32_t m_hp = 0, m_maxHp = 0, m_mp = 0, m_maxMp = 0;
    int32_t m_attackMin = 0, m_defenceMin = 0;
    int32_t m_stat246 = 0;
    int32_t m_magicAttackMin = 0, m_magicDefenceMin = 0;
    int32_t m_attackMax = 0, m_defenceMax = 0, m_magicAttackMax = 0, m_magicDefenceMax = 0;
    int32_t m_stat247 = 0;
    int32_t m_ringValue = 0, m_ringMax = 0;
    int32_t m_stat162 = 0;
    int32_t m_virtues[8] = {};
    int32_t m_stat53 = 0, m_stat54 = 0;
    int32_t m_infoValue = 0;
    int32_t m_attributePoints = 0;
    uint32_t m_experience = 0;
    int32_t m_stat41 = 0;
    int32_t m_money = 0;
    int32_t m_stamina = 0;
    int32_t m_storedMoney = 0;
    int32_t m_bankMoney = 0;
    uint8_t m_stallOpen = 0;  // the hero's own stall is open (the server says so)
    int32_t m_level = 0;
    int32_t m_stat42 = 0;
    int32_t m_unsetValue = 0;
    int32_t m_percentValue = 0;
    int32_t m_stat46 = 0;
    uint32_t m_nextLevelExp = 1;
    int64_t m_totalExp = 0;
    int32_t m_expChanged = 0, m_expGain = 0;
    int32_t m_levelUp = 0;
    // A pet's pending gain number (shown over the pet like the hero's).
    int32_t m_petGainChanged[kPets] = {}, m_petGain[kPets] = {};
    int32_t m_stats200[6] = {};

    // Map, walking and attacking.
    int32_t m_mapId = 0;
    int32_t m_teamMapId = 0;
    int32_t m_attackTargetId = 0;
    int32_t m_autoAttack = 0;
    int32_t m_pendingAction = 0;
    CCharacterRef m_attackTarget;
    int32_t m_pickupCellX = 0, m_pickupCellY = 0;
    int32_t m_heldButtonWalk = 0;
    int32_t m_walkRingEnd = 0;
    int32_t m_walkEndX = 0, m_walkEndY = 0;
    int32_t m_stepsPerRequest = 2;
    uint8_t m_walkBlocked = 0;
    uint8_t m_walkOutstanding = 0;
    uint8_t m_hideMinimapPoints = 0;
    uint8_t m_toggle145 = 0;
    int32_t m_skillGroupBits = 0;
    int32_t m_localActionState[5] = {};
    uint8_t m_stateCounter = 0;
    int32_t m_colourChat = 0;
    int32_t m_specialStateIndex = -1;    // the state table position of state 810032
    int32_t m_state11Index = -1;         // the state table position of state 11
    uint8_t m_attackMode = 0;
    uint8_t m_confused = 0;
    uint8_t m_clickPathFailed = 0;
    uint8_t m_teamLeader = 0;
    uint8_t m_questFlags[kQuestFlagBytes] = {};
    std::deque<int32_t> m_recentIds;
    // The team member the hero follows (record 165 sub-type 2, the follow chat command).
    int32_t m_followId = 0;
    CCharacterRef m_followTarget;

    // Written by the scene records: the attack wait, the instance flag and value of a map
    // change, the last attacker, and the auto-walk's two route lists of 100 12-byte entries.
    static constexpr int kRouteEntries = 100;
    uint8_t m_attackWait = 0;
    uint8_t m_instanceFlag = 0;
    int32_t m_mapValue = 0;
    int32_t m_lastAttackerId = 0;
    uint8_t m_routeA[kRouteEntries][12] = {};
    uint8_t m_routeB[kRouteEntries][12] = {};
    int32_t m_routeCount = 0;

private:
    struct Fresh {};
    explicit CHero(Fresh) {}
    CHero& operator=(CHero&&) = default;
};

extern CHero* g_hero;

// Walk digits not yet sent to the server and the index of the next one (0 = none): every walk
// sender writes them, the auto-pilot sends them in pieces.
constexpr int kPendingSteps = 100;
extern char g_pendingSteps[kPendingSteps];
extern int g_pendingStepIndex;
// No step waits any more.
void ClearPendingSteps();

// Position fixes of the hero's figure when the server's walk end differs from the local one:
// back on (m_walkEndX, m_walkEndY) with the steps queued since m_walkRingEnd dropped. The
// direction is a facing + 1, or 0 to keep the facing.
void CorrectHeroPosition(int direction, int action);
// The same after the hero came back to life while a walk was outstanding: the pending steps are
// forgotten and the figure stands.
void SnapHeroToServerPosition();

// True when the hero exists and its group rank is 5 or more.
bool HeroMayManageGroup();
// The popup menu's level gate for one entry; no level opens it.
bool HeroLevelGate();
