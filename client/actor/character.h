#pragma once
// A character in the scene: the hero's own figure, other players, NPCs, monsters, pets, ground
// items, flying and area effects and ambient creatures are all one record. It keeps the
// figure's cells, its looks (body, posture, weapon, mount and twelve part slots), the ring of
// ordered steps and actions, the effects, numbers, speech, states and task offers shown on it,
// and its animation timing. The animation sets, movement and drawing code work on the members
// directly; the large tables come last, after everything a frame reads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/actor/character_ref.h"

class CRecordReader;
struct TcpCacheEntry;   // an entry of the loaded-animation cache (tcp_cache.h)
class CDirAnimation;
class WCanvas;

// One slot of the step/action ring; an append clears the whole slot first.
struct StepEntry {
    int8_t entryCode;   // 0-7 a step, 10-19 a turn, 20-39 a rush, 40 and above an action
    int8_t param1;      // hit/skill kind of an action (becomes m_hitKind)
    int8_t param2;      // becomes m_actionParam2
    int8_t param3;      // becomes m_actionParam3
    int8_t lightBase;   // non-zero: the weapon lights become lightBase + 1, + 2, + 3
    int32_t value;      // the caller's value; for actions the speed value
    int32_t fromX;      // rush start and end cells
    int32_t toX;
    int32_t fromY;
    int32_t toY;
    int32_t targetX;    // target cell of a thrown hit
    int32_t targetY;
    int32_t targetSlot; // index + 1 of the target in g_characters, 0 = none
};
static_assert(sizeof(StepEntry) == 40, "a ring slot is 40 bytes");

// One state (buff) of a character. The index points into the state icon table, which holds the
// state id; the rest is what the state records keep for the HUD.
struct StateEntry {
    int32_t index;      // entry of g_stateIcons
    uint8_t rowFlag;    // 1: drawn in the first icon row
    int32_t value;      // the state's value (its duration for timed states)
    int32_t timer;      // end time in milliseconds, 0 until the HUD sets it
    char desc[300];     // description text, replaced by the description record
};
static_assert(sizeof(StateEntry) == 316, "a state entry is 316 bytes");

// A task an NPC offers: the level it needs and up to 30 quest flag numbers (0 = empty; 31 and
// 32 are special marks).
struct TaskOffer {
    int32_t minLevel;
    int32_t quests[30];
};
static_assert(sizeof(TaskOffer) == 124, "thirty offers fill 3,720 bytes");

// An effect waiting for the start or the end of an action.
struct PendingEffect {
    int32_t slot;
    int32_t value;
    int32_t mcount;
    int32_t type;
};

class WBitmap;
class WCanvas;
class CMapGrid;
struct CharacterArt;

class CCharacter {
public:
    static constexpr int kParts = 12;
    static constexpr int kSteps = 100;
    static constexpr int kNumbers = 10;
    static constexpr int kEffects = 10;
    static constexpr int kRushTrail = 10;
    static constexpr int kStates = 20;
    static constexpr int kTaskOffers = 30;
    static constexpr int kOfferQuests = 30;
    static constexpr int kDeferredBytes = 300;
    static constexpr int kPaletteBytes = 512;
    static constexpr int kEquipmentSlots = 12;

    // Kinds (iFlag).
    enum Kind { kNone = 0, kOwn = 1, kPerson = 2, kGroundItem = 3, kFlyingEffect = 4, kAreaEffect = 5 };

    // The argument is ignored; the own record is made with 1.
    explicit CCharacter(int = 0);
    // Record 144 builds a preview from another character.
    CCharacter(const CCharacter* source, int);
    ~CCharacter();
    CCharacter(const CCharacter&) = delete;
    CCharacter& operator=(const CCharacter&) = delete;

    // Back to the free state; keeps the palette buffers, the deferred vector's storage, the
    // looping sound, the speech layout, the own record's walk and skill timing.
    void Reset();
    // The destructor's work; windows call it for their preview records.
    void ReleaseResources();
    void SetStealthed(uint8_t on);
    void ClearEffects();

    // States and groups.
    int FindState(int32_t stateId) const;
    void RemoveState(int index);
    void ShowDodge();
    void MoveTaskOfferToFront(int quest);
    void UpdateTaskMarkFromTable(int32_t npcId);
    // m_sameGroup = 1 when m_groupLabel begins with the label (an empty label always matches).
    void UpdateSameGroup(const char* label);
    int IsSameGroup() const { return m_sameGroup; }
    // The state icons in two rows: entries with the row flag at (x, y), the others one row gap
    // lower, each row advancing by `step`.
    void DrawStateIcons(WCanvas& canvas, int x, int y, int step, int rowGap) const;

    // Animation sets: (re)builds the part slots and the walking speed from the looks and the
    // action, whole-body or layered by g_layeredCharacters. A body-99 monster without frames
    // is freed (id -1).
    void LoadAnimation();
    void LoadAnimationLayered();
    // Puts the cached animation of `name` into a part slot with a tinted copy of its palette;
    // a name that cannot be loaded leaves the slot as it was.
    void SetAnimationLayer(int slot, const char* name, int32_t stamp);
    void TintPart(int slot, int32_t colour);
    void TintParts(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6);
    // Fills an empty layered slot from the default sets.
    void LoadDefaultPart(int slot, int equipId, int folderClass, int folder);
    // The animation a slot shows; null when empty or when its cache entry took another file.
    CDirAnimation* PartAnimation(int slot) const;

    // Part drawing order.
    void ComputePartOrder();
    void ComputeLayeredPartOrder();
    bool IsInArea(int px, int py) const;

    // The ten effect slots, one entry across magic, m_magicTick, mcount, mflag, m_magicLayer.
    void SetEffect(int slot, int32_t anim, int32_t ticks, int32_t flag, int32_t layer);
    void ClearEffect(int slot);
    int FreeEffectSlot() const;   // the first slot without an effect, -1 when all ten play

    // The ring empties: nothing queued and nothing read.
    void ClearSteps() { begin = end; }
    int QueuedSteps() const { return (end - begin + kSteps) % kSteps; }

    // Movement: one ring of steps, turns, rushes and actions that Update plays in order.
    // Appends drop their entry when the ring is full; the ring never wraps past `begin`.
    // A server walk from (sx, sy) to (dx, dy): the digits are cut after the one that reaches the
    // destination. Returns the number of steps queued.
    int QueueWalk(int sx, int sy, int dx, int dy, char* digits, int32_t value);
    // Steps from the current destination: `count` digits, or the whole text for 0.
    void QueueSteps(const char* digits, int count);
    // An action; the death code (weapon + 3) replaces the whole ring.
    void QueueAction(int code, int32_t value);
    // An attack; the own record faces its target instead of the given code.
    void QueueAttack(int code, int32_t target, int32_t value);
    // A hit or skill action (kind, two values of the record, light base); a thrown hit needs a
    // target on a known cell or is not queued.
    void QueueHitAction(int param1, int param2, int param3, int lightBase, int skill, int32_t value, int32_t target);
    // A rush (dash) from one cell to another: code 20-29 in the walking pose, 30-39 in the action
    // pose.
    void QueueRush(int code, int param1, int32_t value, int fromX, int fromY, int toX, int toY);
    // True when the record was kept for later (the character wanders idly or records wait).
    bool DeferIfBusy(const CRecordReader& record);
    // An idle NPC's wander step, or the replay of one kept record.
    void UpdateDeferred();
    // Starts the ring entry at `begin`.
    void StartNextEntry();
    // framecount for the action just chosen.
    void SetFrameDuration();
    // One frame of movement and animation; frameTime is the average frame time in ms (0 unknown).
    void Update(WCanvas* canvas, int frameTime);
    // The translucent head bar that Update draws: over players at war with the hero (is_player
    // 2) and, while other players are shown, over the hero's pets.
    void DrawUpdateBar(WCanvas& canvas, const CharacterArt& art) const;
    // The hero's own life bar and, under it, the ring gauge; the auto-pilot draws them last.
    void DrawHeroBars(WCanvas& canvas, const CharacterArt& art) const;
    // Moves the figure to the draw list of the ground tile under its pixel position.
    void UpdateDrawTile();

    // Puts the figure on the canvas for this frame (the grid is handed on to the overhead texts).
    void Draw(WCanvas& canvas, CMapGrid* grid);
    // The same with the given pictures in place of the game screen's.
    void DrawWith(WCanvas& canvas, CMapGrid* grid, const CharacterArt& art);
    // The pixel of the figure's cell reference point on the canvas (the own record at the view's
    // centre); withOffsets adds the step offsets.
    void ScreenAnchor(int* ax, int* ay, bool withOffsets) const;
    // Draws the part slots in `order` at a point: mode 5 through their palettes, mode 3 with
    // `alpha`; frameOverride >= 0 draws that frame; returns the slots drawn.
    int DrawSlots(WCanvas& canvas, int ax, int ay, int mode, int alpha, int frameOverride = -1,
                  bool skipWeaponLight = false, bool filledOnly = false);
    // The effects of the magic list in front of (beforeBody) or behind the body.
    void DrawEffectLayer(WCanvas& canvas, int ax, int ay, bool beforeBody);
    // An ambient creature's flight or perch, once per frame.
    void UpdateFlyingCreature(WCanvas* canvas);
    // A creature of a map's ambient area, once per frame: it animates and wanders inside its
    // area (IsInArea), moving between the tile draw lists of `grid` (the game screen's map when
    // null).
    void UpdateAmbientCreature(CMapGrid* grid = nullptr);
    // The hero's automation, once per drawn frame on the hero's own record: route pieces, the
    // held button's walk, the world map's route, the automatic attack, pick-up and approach;
    // ends with the hero's life and ring bars.
    void UpdateAutoPilot(WCanvas& canvas);
    // Plays the hero's own attack (hit kind 1) or skill at once, before the server answers, and
    // sets when the next may start.
    void StartLocalAttack(CCharacter* target, int hitKind, int third);

    // Drawing, speech and signs.
    void AddFloatingNumber(int number, int kind, int flag);
    // Fills m_signatureShown (shortened to 8 characters and "..." from 16 bytes unless expanded)
    // and lays it out.
    void FormatSignature(int expanded);
    void LayoutSignature();
    // True when the point (view-relative) is on the last drawn signature box; the signature is
    // shown whole while hovered, shortened otherwise.
    bool HitTestSignature(int x, int y);
    void DrawSignatureBox(WCanvas& canvas);
    void DrawStallSign(WCanvas& canvas);
    // m_title, or null when it is empty; its length without escape pairs.
    const char* GetTitle() const;
    int GetTitleLength() const;
    // Lays out m_speech as a head bubble; the chat receiver calls it after filling the bubble.
    void LayoutSpeechBubble();
    // Whether Draw shows the figure's overhead texts this frame (what ends its drawing before
    // them: hidden players, ground items and effects, the character test, translucent figures,
    // an effect before the action).
    bool ShowsTexts() const;
    // The speech bubble alone, where the overhead texts put it (nothing without one).
    void DrawSpeechBubble(WCanvas& canvas);
    // Draws the figure's current frame with its feet at (x, y), front part first. With a
    // background bitmap the figure is composed into it (around its centre bottom, in front of
    // the picture the bitmap held) and the bitmap is drawn at (x - width / 2, y - height).
    void DrawAt(WCanvas& canvas, int x, int y, WBitmap* background);

private:
    // The auto-pilot's parts: the world map's route (true ends the frame), the local attack loop,
    // walking to a dropped item, the waiting route's next piece and the approach to a target.
    bool FollowWorldMapRoute();
    void HeldWalk();
    void UpdateAutoAttack();
    void UpdatePickUp();
    void SendRoutePiece();
    void UpdateApproach();
    bool AppendEntry(const StepEntry& entry);
    void AppendStep(int dir, int32_t value);
    void QueueDeath(const StepEntry& entry);
    void WalkHome();
    void StartStep(int dir, bool setStatus);
    void CompleteStep();
    void UpdateFlight();
    void UpdateRush(int frameTime);
    bool UpdateEffectSlots(int speed);
    void LeaveCells();
    bool BeginAnimationLoad();
    void FinishAnimationLoad();
    void TakeBodyCounts();
    void FinishBodyLoad(bool freeWhenEmpty);
    void LoadAmbient();
    void LoadLayeredChain(int slot, const char* pattern, int set, int folderClass, int folder);

public:

    // Members.
    int32_t x = 0, y = 0;              // current walking cell
    int32_t cur_x = 0, cur_y = 0;      // start cell of the running step; the map lists the figure on it
    int32_t cur_x2 = -1, cur_y2 = -1;  // ground tile of the draw list, -1 when not listed
    int32_t end_x = 0, end_y = 0;      // where the queued steps end
    int32_t id = -1;                   // server id; -1 marks a free record
    int32_t real_id = 0;
    int8_t is_player = 0;              // 0 monsters, NPCs, items, effects; the own record 2
    uint8_t cType = 0;                 // 128 NPC, 64 translucent with afterimages
    TcpCacheEntry* tcp[kParts] = {};
    int32_t order[kParts] = {};
    uint16_t* m_partPalettes[kParts] = {};
    int32_t m_partColours[kParts] = {};
    int32_t counts[kParts] = {};
    int32_t CountChar = 0;
    int32_t RunCountChar = 0;
    int32_t CountDir = -1;             // direction of the step in progress; -1 none, -2 an action
    int32_t LastDir = 0;               // facing 0-7
    int32_t iFlag = 0;                 // Kind
    int32_t deltax = 0, deltay = 0;
    int32_t m_moved = 0;
    int32_t begin = 0, end = 0;
    int32_t if_blit = 2;
    char charname[40] = {};
    char shopname[20] = {};
    int32_t shopflag = 0;
    uint8_t shoptrans = 0;
    int32_t m_markSeconds = 0;
    uint32_t m_createdTime = 0;
    int32_t m_signKind = 0;            // the signature box style 0-7 (record 168 byte 7)
    int32_t m_signLines = 0, m_signChars = 0;
    char m_title[40] = {};
    char m_signature[50] = {};
    char m_signatureShown[50] = {};
    char m_groupLabel[20] = {};
    uint8_t m_imageFallback = 0;
    uint8_t m_previewTinted = 0;
    uint8_t m_sameGroup = 0;
    int32_t cloth = 0;                 // body: 99 monster by image, 100 ambient, 10000+ player
    int32_t action = 1;                // action state 1-12
    int32_t hair = 0;                  // image of a body-99 monster or ambient creature; hair set
    int32_t weapon = 0;                // posture base 60-69 or 70-79
    int32_t weaponlevel = 0;
    int32_t weaponlight = 0, weaponlight2 = 0, m_weaponLight3 = 0;
    int32_t statuslight = 0;
    int32_t m_mountId = 0;
    int32_t m_mount2Id = 0;
    int32_t m_mountColour = 0;
    int32_t m_mount2Colour = 0;
    int32_t m_equipId = 0, m_equip2Id = 0;
    int32_t m_bodySet = 0, m_hairSet = 0, m_weaponSet = 0;
    int32_t m_portraitId = 0;
    int32_t m_faceId = 0, m_mPartId = 0, m_tPartId = 0;
    int32_t m_bodyOverride = 0;
    int32_t iLife = 0;
    int32_t status = 1;                // action state to return to
    int32_t status_time = 0;
    int32_t m_ringTick = 0;
    int32_t m_numberValue[kNumbers] = {};
    int32_t m_numberKind[kNumbers] = {};
    int32_t m_numberRise[kNumbers] = {};
    int32_t m_numberMark[kNumbers] = {};
    int32_t m_dodgeAge[kNumbers] = {};
    int32_t m_itemId = 0;
    int32_t is_trans = 0;
    int32_t m_lastDrawnFrame = -1;
    int32_t m_markFrame = -1;
    int32_t magic[kEffects] = {};      // perform cache slots of the effects playing on the figure
    int32_t m_magicTick[kEffects] = {};
    int32_t m_magicShown[kEffects] = {};
    int32_t mcount[kEffects] = {};
    int32_t mflag[kEffects] = {};
    int32_t m_magicLayer[kEffects] = {};
    PendingEffect pre_magic[2] = {};
    PendingEffect next_magic[2] = {};
    int32_t cur_dir = 0;
    int32_t cur_frame = 0;
    int32_t m_actionParam3 = 0, m_actionParam2 = 0;
    int32_t m_hitKind = 0;
    int32_t m_alpha = -1;
    int32_t m_lifeBar = 50;            // head bar in fiftieths (records 105, 42; 50 = full)
    int32_t maxframe = 1000;
    int32_t maxdir = 1000;
    uint8_t if_die = 0;
    int32_t m_speechAge = 0;
    int32_t m_speechLines = 0, m_speechWidth = 0;
    int32_t m_shimmerClock = 0;
    int32_t m_shimmerFrame = 0;
    int32_t m_moveSpeed = 0;
    uint8_t m_speechEmoteLines[20] = {};
    int32_t framecount = 16;
    int32_t iBusy = 0;
    int32_t m_previewMode = 0;
    int32_t rush = 0, rush_bx = 0, rush_by = 0, rush_ex = 0, rush_ey = 0, rush_dx = 0, rush_dy = 0;
    int32_t rush_index = 0;
    uint8_t m_stealthMirror = 0;
    uint8_t m_stealthed = 0;
    int32_t m_effectId = 0;
    int32_t dart_ex = 0, dart_ey = 0;
    int32_t m_stateCount = 0;
    int32_t m_taskOfferCount = 0;
    int32_t m_rankMarks = 0;
    int32_t m_actionSoundFlag = 0;
    int32_t m_loopSound = -1;
    int32_t m_lastSoundFolder = -1;
    int32_t m_signRect[4] = {};
    uint8_t m_nameColourSet = 0;
    int32_t m_nameColour = 0;
    uint8_t m_inAreaTarget = 0;
    // Life skills of target kind 19 are aimed at the figure under the mouse only when it is set.
    uint8_t m_lifeSkillTarget = 0;
    uint32_t m_actionBusyUntil = 0;
    uint8_t m_autoAttackPending = 0;
    CCharacterRef m_autoAttackTarget;
    int32_t m_skillDelay = 0;
    float m_stepEndTime = 0, m_stepClock = 0;
    int32_t m_stepTime = 260;
    int32_t m_skillCellX = 0, m_skillCellY = 0;
    int8_t m_wanderStep = 0;
    uint32_t m_lastWanderTime = 0;
    int32_t m_replaying = 0;
    int32_t m_serverActive = 0;
    int32_t m_mayWander = 0;           // set when an NPC appears (record 105)
    std::vector<std::array<uint8_t, kDeferredBytes>> m_deferred;
    int32_t m_framesPerStep = 8;
    uint8_t m_partsDirty = 0;

    // Fields of the server records that no member above keeps, each named by its record.
    uint8_t m_onTile = 0;              // listed on the draw list of tile (cur_x2, cur_y2)
    uint8_t m_soundRequest = 0;        // actor sound asked; cleared after every actor sound call
    int32_t m_magicStateId[kEffects] = {};  // record 111: the state an effect slot shows
    uint8_t m_extraFlag = 0;           // records 102, 105, 136: extra flag byte
    int32_t m_extraValue = 0;          // record 102: extra value
    int32_t m_state9002 = 0;           // record 129: state 9002 is on
    int32_t m_groupId = 0;             // record 162 sub-type 10
    uint8_t m_rideFlag = 0;            // record 162 sub-type 21
    uint8_t m_pendingAction = 0;       // record 1
    uint8_t m_extraByte1 = 0;          // records 36, 105: first extra byte
    uint8_t m_extraByte2 = 0;          // records 105, 136: second extra byte
    int16_t m_extraLook = 0;           // record 105 full form: extra look
    int32_t m_teamKey = 0;             // record 105: team key
    uint8_t m_turned = 0;              // record 94: turned while idle
    uint8_t m_action94 = 0;            // record 64: action-94 marker
    uint8_t m_attackFlag = 0;          // record 64: cleared on the own record by others' actions
    uint8_t m_ending = 0;              // record 120: the figure is leaving
    int32_t m_endEffect[2] = {-1, -1}; // record 120: end effects and their arguments
    uint8_t m_endEffectArgs[2][2] = {};
    int32_t m_value = 0;               // record 46: ground item value
    int32_t m_displayValue = 0;        // record 136: display value
    uint8_t m_imageByte = 0;           // record 136: image byte
    int32_t m_mountValue = 0;          // record 98: mount value
    uint8_t m_shaking = 0;             // record 111: state 810021 shakes the own record
    int32_t m_looks[3] = {};           // record 144: three look values of a give preview

    // The large tables, last: a frame's update and draw of a figure read none of them but the
    // dash trail of a dashing figure and the speech of a speaking one, and kept here they leave
    // the members every frame reads on a few neighbouring cache lines.
    StepEntry m_steps[kSteps] = {};
    int32_t m_slotCurrent[kEquipmentSlots] = {};
    int32_t m_slotMaximum[kEquipmentSlots] = {};
    char m_speech[256] = {};
    int32_t rush_x[kRushTrail] = {}, rush_y[kRushTrail] = {}, rush_frame[kRushTrail] = {};
    int32_t m_rushGhostLife[kRushTrail] = {};
    StateEntry m_states[kStates] = {};
    TaskOffer m_taskOffers[kTaskOffers] = {};
};

constexpr int kMaxCharacters = 400;
extern CCharacter* g_characters[kMaxCharacters];  // scene records; null until first used
extern CCharacter* g_heroCharacter;                // the own record, not in the table
extern CCharacterRef g_hoverCharacter;             // the figure under the mouse at the last move
extern int g_characterCount;                       // persons in view
extern CCharacter* g_selectedCharacter;            // with its id at the time of selection
extern int32_t g_selectedCharacterId;
extern CCharacter* g_targetCharacter;
extern int32_t g_targetCharacterId;

// The first free record of the table (reset), or a new one in the first empty entry; null when
// all 400 hold live records.
CCharacter* TakeFreeCharacter();

// The look block (40 bytes) that carries a player's appearance in the person record (105) and in
// the character-select record (73 sub-type 11). The two read it alike but for the colours of
// parts 0, 6 and 9.
enum class LookBlockForm { kScene, kSelect };
void ReadLookBlock(CCharacter* c, const CRecordReader& rec, size_t at, LookBlockForm form);
// The member that look 1-7 of the block fills; null for other numbers.
int32_t* LookMember(CCharacter* c, int look);
// Headwear looks 1001, 1002, 2001 and 2002 stand for the hair styles 6, 7, 1006 and 1007.
bool IsHeadwearLook(int look);
constexpr int kHeadwearShift = 995;

// Writes a figure's state to the main chat list (developer command "writecharstate").
void DumpCharacterState(int id);
// The perform id held in a perform cache slot.
int PerformIdOfSlot(int slot);
