/*
 * Keeps the shared table of characters and the life of each record in it, from construction
 * through reuse to freeing. An id of -1 marks a free record: Reset sets it, TakeFreeCharacter
 * looks for it, and CCharacterRef compares ids to notice that a record has changed hands. Around
 * that, the code manages a record's effect slots and its packed list of states, prints a record to
 * the chat, and unpacks the look block of a network record into part ids and colours.
 */
#include "client/actor/character.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "client/actor/item_bag.h"   // Rgb565ToRgb888
#include "client/actor/state_icons.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/sound.h"
#include "client/game/win_game.h"
#include "client/ui/chat_list.h"
#include "platform/win32/clock.h"

// Entries stay null until TakeFreeCharacter first needs them; after that the record is kept and
// reused once its id is -1.
CCharacter* g_characters[kMaxCharacters] = {};
CCharacter* g_heroCharacter = nullptr;
CCharacterRef g_hoverCharacter;
int g_characterCount = 0;
CCharacter* g_selectedCharacter = nullptr;
int32_t g_selectedCharacterId = 0;
CCharacter* g_targetCharacter = nullptr;
int32_t g_targetCharacterId = 0;

CCharacter::CCharacter(int) {
    m_deferred.clear();
    for (int i = 0; i < kParts; ++i) {
        // The record owns these buffers, zeroed here. Reset leaves them alone, so they are
        // allocated once and last until FreeResources.
        m_partPalettes[i] = new uint16_t[kPaletteBytes / 2]();
        order[i] = i;
    }
    m_actionBusyUntil = 0;
    // Must be set before Reset, which derives framecount from it: 2 * 8 = 16.
    m_framesPerStep = 8;
    Reset();
    m_loopSound = -1;
    m_lastSoundFolder = -1;
    // Has to follow Reset, which puts it to 0.
    m_partsDirty = 1;
    iBusy = 0;
    x = 0;
    y = 0;
}

// A preview record starts empty, like any other; the caller fills what it shows.
CCharacter::CCharacter(const CCharacter*, int) : CCharacter(0) {}

namespace {
// The palettes, the deferred records and the looping sound: the destructor's work, which the
// windows also ask for their preview records.
void FreeResources(CCharacter& c) {
    // Can run twice on one record, through ReleaseResources and then the destructor: the pointers
    // are nulled, and delete[] of null does nothing.
    for (auto& p : c.m_partPalettes) {
        delete[] p;
        p = nullptr;
    }
    // The tcp entries are dropped without being deleted, unlike the palettes, so ownership of them
    // does not lie here.
    for (auto& t : c.tcp) t = nullptr;
    c.m_deferred.clear();
    // clear() alone keeps the vector's storage; this asks for it to be given back.
    c.m_deferred.shrink_to_fit();
    if (c.m_loopSound != -1) {
        if (CSoundManager* sound = SoundManager()) sound->Close(c.m_loopSound);
        c.m_loopSound = -1;   // never released twice
    }
    c.m_lastSoundFolder = -1;
}
}  // namespace

CCharacter::~CCharacter() { FreeResources(*this); }

namespace {
// Takes the array by reference, so sizeof covers the whole array; a plain pointer does not compile
// here.
template <class T, size_t N>
void Zero(T (&a)[N]) {
    std::memset(a, 0, sizeof a);
}
}  // namespace

void CCharacter::Reset() {
    // Kept: the palette buffers, the deferred vector's storage, m_loopSound, m_framesPerStep,
    // the speech layout, m_actionBusyUntil, the skill cell and the own step timing.
    x = y = 0;
    cur_x = cur_y = 0;
    cur_x2 = cur_y2 = -1;
    end_x = end_y = 0;
    // Marks the record as free. Whoever takes it must give it an id, or the next TakeFreeCharacter
    // can hand out the same record again.
    id = -1;
    real_id = 0;
    is_player = 0;
    cType = 0;
    for (auto& t : tcp) t = nullptr;
    // Each position names its own part again, the plain order a new record also starts with.
    for (int i = 0; i < kParts; ++i) order[i] = i;
    Zero(m_partColours);
    Zero(counts);
    CountChar = RunCountChar = 0;
    CountDir = -1;
    LastDir = 0;
    iFlag = kNone;
    deltax = deltay = 0;
    m_moved = 0;
    std::memset(m_steps, 0, sizeof m_steps);
    begin = end = 0;
    if_blit = 2;
    // A text from the language file stands in until a name arrives. Passing it through "%s" keeps
    // a '%' in it literal, and a longer text is cut to the field.
    std::snprintf(charname, sizeof charname, "%s", LanguageLine(87));
    Zero(shopname);
    shopflag = 0;
    shoptrans = 0;
    Zero(m_slotCurrent);
    Zero(m_slotMaximum);
    m_markSeconds = 0;
    m_createdTime = timeGetTime();
    m_signKind = m_signLines = m_signChars = 0;
    Zero(m_title);
    Zero(m_signature);
    Zero(m_signatureShown);
    Zero(m_groupLabel);
    m_imageFallback = m_previewTinted = m_sameGroup = 0;
    cloth = 0;
    action = 1;
    hair = weapon = weaponlevel = 0;
    weaponlight = weaponlight2 = m_weaponLight3 = statuslight = 0;
    m_mountId = m_mount2Id = m_mountColour = m_mount2Colour = 0;
    m_equipId = m_equip2Id = 0;
    m_bodySet = m_hairSet = m_weaponSet = 0;
    m_portraitId = m_faceId = m_mPartId = m_tPartId = m_bodyOverride = 0;
    iLife = 0;
    status = 1;
    status_time = 0;
    m_ringTick = 0;
    Zero(m_numberValue);
    Zero(m_numberKind);
    Zero(m_numberRise);
    Zero(m_numberMark);
    Zero(m_dodgeAge);
    m_itemId = 0;
    is_trans = 0;
    m_lastDrawnFrame = -1;
    m_markFrame = -1;
    Zero(magic);
    Zero(m_magicTick);
    Zero(m_magicShown);
    Zero(mcount);
    Zero(mflag);
    Zero(m_magicLayer);
    std::memset(pre_magic, 0, sizeof pre_magic);
    std::memset(next_magic, 0, sizeof next_magic);
    cur_dir = cur_frame = 0;
    m_actionParam3 = m_actionParam2 = 0;
    m_hitKind = 0;
    m_alpha = -1;
    m_lifeBar = 50;
    maxframe = maxdir = 0;
    if_die = 0;
    Zero(m_speech);
    m_speechAge = 0;
    m_shimmerClock = m_shimmerFrame = 0;
    m_moveSpeed = 0;
    // Built from m_framesPerStep, which Reset keeps, so a record whose step length was changed
    // gets a different count here.
    framecount = 2 * m_framesPerStep;
    iBusy = 0;
    m_previewMode = 0;
    rush = rush_bx = rush_by = rush_ex = rush_ey = rush_dx = rush_dy = 0;
    Zero(rush_x);
    Zero(rush_y);
    Zero(rush_frame);
    rush_index = 0;
    Zero(m_rushGhostLife);
    m_stealthMirror = m_stealthed = 0;
    m_effectId = 0;
    dart_ex = dart_ey = 0;
    std::memset(m_states, 0, sizeof m_states);
    m_stateCount = 0;
    std::memset(m_taskOffers, 0, sizeof m_taskOffers);
    m_taskOfferCount = 0;
    m_rankMarks = 0;
    m_actionSoundFlag = 0;
    m_lastSoundFolder = -1;
    Zero(m_signRect);
    m_nameColourSet = 0;
    m_nameColour = 0;
    m_inAreaTarget = 0;
    m_autoAttackPending = 0;
    // Dropped together with the pending flag, so a reused record does not go on pointing at the
    // former owner's target.
    m_autoAttackTarget = nullptr;
    m_skillDelay = 0;
    m_stepTime = 260;
    m_wanderStep = 0;
    m_lastWanderTime = 0;
    m_replaying = m_serverActive = m_mayWander = 0;
    m_deferred.clear();   // clear() keeps the storage
    m_partsDirty = 0;

    m_onTile = 0;
    m_soundRequest = 0;
    Zero(m_magicStateId);
    m_extraFlag = 0;
    m_extraValue = 0;
    m_state9002 = 0;
    m_groupId = 0;
    m_rideFlag = 0;
    m_pendingAction = 0;
    m_extraByte1 = m_extraByte2 = 0;
    m_extraLook = 0;
    m_teamKey = 0;
    m_turned = m_action94 = m_attackFlag = m_ending = 0;
    m_endEffect[0] = m_endEffect[1] = -1;
    std::memset(m_endEffectArgs, 0, sizeof m_endEffectArgs);
    m_value = m_displayValue = 0;
    m_imageByte = 0;
    m_mountValue = 0;
    m_shaking = 0;
    Zero(m_looks);
}

// Leaves the record without palettes, and Reset does not bring them back, so it belongs at the end
// of a record's use.
void CCharacter::ReleaseResources() { FreeResources(*this); }

// Both fields must hold the same value, so change them through here rather than one by one.
void CCharacter::SetStealthed(uint8_t on) {
    m_stealthed = on;
    m_stealthMirror = on;
}

// Frees every effect slot, since FreeEffectSlot looks at `magic` alone. The shown, layer and state
// id arrays keep their old values until SetEffect rewrites them for a slot. The shop name and flag
// and the death flag are cleared as well.
void CCharacter::ClearEffects() {
    Zero(magic);
    Zero(m_magicTick);
    Zero(mcount);
    Zero(mflag);
    Zero(shopname);
    std::memset(pre_magic, 0, sizeof pre_magic);
    std::memset(next_magic, 0, sizeof next_magic);
    shopflag = 0;
    if_die = 0;
    m_shimmerClock = 0;
    iBusy = 0;
}

void CCharacter::SetEffect(int slot, int32_t anim, int32_t ticks, int32_t flag, int32_t layer) {
    // A slot outside the range is ignored, so the -1 of a full FreeEffectSlot can be passed
    // straight in.
    if (slot < 0 || slot >= kEffects) return;
    magic[slot] = anim;
    m_magicTick[slot] = 0;
    m_magicShown[slot] = 0;
    mcount[slot] = ticks;
    mflag[slot] = flag;
    m_magicLayer[slot] = layer;
    // The link to a state is cut with each new effect, so a caller that wants one must set it
    // after this call.
    m_magicStateId[slot] = 0;
}

// An animation of 0 is what FreeEffectSlot takes as free.
void CCharacter::ClearEffect(int slot) { SetEffect(slot, 0, 0, 0, 0); }

int CCharacter::FreeEffectSlot() const {
    for (int i = 0; i < kEffects; ++i)
        if (magic[i] == 0) return i;
    return -1;
}

int CCharacter::FindState(int32_t stateId) const {
    const int n = m_stateCount < kStates ? m_stateCount : kStates;
    for (int i = 0; i < n; ++i) {
        // The list stores positions in g_stateIcons, not state ids, so each entry is translated
        // before comparing, and positions outside the icon table are skipped. The result is a
        // place in m_states, the kind of index RemoveState takes.
        const int index = m_states[i].index;
        if (index >= 0 && index < kStateIcons && g_stateIcons[index].stateId == stateId) return i;
    }
    return -1;
}

void CCharacter::RemoveState(int index) {
    if (index < 0 || index >= m_stateCount || index >= kStates) return;
    // Closes the gap and keeps the order: removing 1 of four moves 2 to 1 and 3 to 2, then clears
    // entry 3. A loop that removes while walking forward must look at the same index again.
    for (int i = index; i + 1 < m_stateCount && i + 1 < kStates; ++i) m_states[i] = m_states[i + 1];
    --m_stateCount;
    std::memset(&m_states[m_stateCount], 0, sizeof m_states[0]);
}

CCharacterRef& CCharacterRef::operator=(CCharacter* c) {
    m_character = c;
    // The id is copied now, so the character must already have its id when it is assigned; a later
    // change of id makes Get return null.
    m_id = c ? c->id : 0;
    return *this;
}

// Reads the record to compare ids, so it notices a record that was reset or reused, but the record
// itself must still exist.
CCharacter* CCharacterRef::Get() const { return m_character && m_character->id == m_id ? m_character : nullptr; }

CCharacter* TakeFreeCharacter() {
    for (CCharacter*& slot : g_characters) {
        if (!slot) {
            // When memory runs out the entry stays null and null is returned, the same answer as
            // for a full table; a later call tries this entry again.
            slot = new (std::nothrow) CCharacter();
            return slot;
        }
        if (slot->id == -1) {
            // The old contents are cleared at reuse, not when the id is set to -1, so until then a
            // free record may still hold its former values.
            slot->Reset();
            return slot;
        }
    }
    return nullptr;
}

namespace {

CCharacter* FindForDump(int id) {
    if (id <= 0) return nullptr;
    CCharacter* own = g_heroCharacter;
    // Ids are tried across the hero and the table before any real_id, so an exact id wins over
    // another character whose real_id is the same number.
    if (own && own->id == id) return own;
    for (CCharacter* c : g_characters)
        if (c && c->id == id) return c;
    if (own && own->real_id == id) return own;
    for (CCharacter* c : g_characters)
        if (c && c->id != -1 && c->real_id == id) return c;
    // Reached when neither number matches; the dump then prints a language text instead.
    return nullptr;
}

// Adds one formatted line to the main chat list.
template <class... Args>
void Say(CChatList* chat, const char* format, Args... args) {
    // A longer text is cut to 511 characters.
    char line[512];
    // A line without arguments is printed as it is: a '%' in it is text, not a conversion.
    if constexpr (sizeof...(args) == 0)
        std::snprintf(line, sizeof line, "%s", format);
    else
        std::snprintf(line, sizeof line, format, args...);
    chat->AddLine(line, 0);
}

}  // namespace

void DumpCharacterState(int id) {
    // Without a running game there is no chat list to print to, and the dump does nothing.
    CChatList* chat = g_winGame ? g_winGame->m_chatLists[0] : nullptr;
    if (!chat) return;
    const CCharacter* c = FindForDump(id);
    if (!c) {
        chat->AddLine(LanguageLine(389), 0);
        return;
    }
    Say(chat, "x= %d, y= %d\n", c->x, c->y);
    Say(chat, "cur_x= %d, cur_y= %d\n", c->cur_x, c->cur_y);
    Say(chat, "cur_x2= %d, cur_y2= %d\n", c->cur_x2, c->cur_y2);
    Say(chat, "end_x= %d, end_y= %d\n", c->end_x, c->end_y);
    Say(chat, "id= %d\n", c->id);
    Say(chat, "real_id= %d\n", c->real_id);
    Say(chat, "is_player= %d\n", c->is_player);
    Say(chat, "cType= %d\n", c->cType);
    // The whole address: a 64-bit pointer does not fit "%x".
    for (int i = 0; i < CCharacter::kParts; ++i)
        Say(chat, "tcp[%d]= 0x%" PRIxPTR " ", i, reinterpret_cast<uintptr_t>(c->tcp[i]));
    Say(chat, "\n");
    for (int i = 0; i < CCharacter::kParts; ++i) Say(chat, "order[%d]= %d ", i, c->order[i]);
    Say(chat, "\n");
    for (int i = 0; i < CCharacter::kParts; ++i) Say(chat, "counts[%d]= %d ", i, c->counts[i]);
    Say(chat, "\n");
    Say(chat, "CountChar= %d\n", c->CountChar);
    Say(chat, "RunCountChar= %d\n", c->RunCountChar);
    Say(chat, "CountDir= %d\n", c->CountDir);
    Say(chat, "LastDir= %d\n", c->LastDir);
    Say(chat, "iFlag= %d\n", c->iFlag);
    Say(chat, "deltax= %d, deltay= %d\n", c->deltax, c->deltay);
    Say(chat, "begin= %d, end=%d\n", c->begin, c->end);
    Say(chat, "if_blit= %d\n", c->if_blit);
    Say(chat, "charname= %s\n", c->charname);
    Say(chat, "shopname= %s\n", c->shopname);
    Say(chat, "shopflag= %d\n", c->shopflag);
    Say(chat, "shoptrans= %d\n", c->shoptrans);
    Say(chat,
        "cloth= %d, action= %d, hair= %d, weapon= %d, weaponlevel= %d, weaponlight= %d, weaponlight2= %d, "
        "statuslight= %d\n",
        c->cloth, c->action, c->hair, c->weapon, c->weaponlevel, c->weaponlight, c->weaponlight2, c->statuslight);
    Say(chat, "iLife= %d\n", c->iLife);
    Say(chat, "status= %d\n", c->status);
    Say(chat, "status_time= %d\n", c->status_time);
    Say(chat, "is_trans= %d\n", c->is_trans);
    // Values outside 1 to 99 are left out, so empty slots print nothing and PerformIdOfSlot is
    // asked just for numbers in that range. The two lists below follow the same rule.
    for (int i = 0; i < CCharacter::kEffects; ++i)
        if (c->magic[i] >= 1 && c->magic[i] <= 99)
            Say(chat, "magic[%d]-1= %d(%d), mcount= %d, mflag= %d", i, c->magic[i], PerformIdOfSlot(c->magic[i]),
                c->mcount[i], c->mflag[i]);
    for (int i = 0; i < 2; ++i)
        if (c->pre_magic[i].slot >= 1 && c->pre_magic[i].slot <= 99)
            Say(chat, "pre_magic[%d]-1= %d(%d), mcount= %d, type= %d", i, c->pre_magic[i].slot,
                PerformIdOfSlot(c->pre_magic[i].slot), c->pre_magic[i].mcount, c->pre_magic[i].type);
    for (int i = 0; i < 2; ++i)
        if (c->next_magic[i].slot >= 1 && c->next_magic[i].slot <= 99)
            Say(chat, "next_magic[%d]-1= %d(%d), mcount= %d, type= %d", i, c->next_magic[i].slot,
                PerformIdOfSlot(c->next_magic[i].slot), c->next_magic[i].mcount, c->next_magic[i].type);
    Say(chat, "cur_dir= %d, cur_frame= %d\n", c->cur_dir, c->cur_frame);
    Say(chat, "maxframe= %d\n", c->maxframe);
    Say(chat, "maxdir= %d\n", c->maxdir);
    Say(chat, "if_die= %d\n", c->if_die);
    Say(chat, "framecount= %d\n", c->framecount);
    Say(chat, "iBusy= %d\n", c->iBusy);
    Say(chat, "rush= %d\n", c->rush);
    Say(chat, "rush_bx= %d, rush_by= %d, rush_ex= %d, rush_ey= %d\n", c->rush_bx, c->rush_by, c->rush_ex, c->rush_ey);
    Say(chat, "rush_dx= %d, rush_dy= %d\n", c->rush_dx, c->rush_dy);
    for (int i = 0; i < CCharacter::kRushTrail; ++i)
        Say(chat, "rush_x[%d]= %d, rush_y[%d]= %d\n", i, c->rush_x[i], i, c->rush_y[i]);
    for (int i = 0; i < CCharacter::kRushTrail; ++i) Say(chat, "rush_frame[%d]= %d\n", i, c->rush_frame[i]);
    Say(chat, "rush_index= %d\n", c->rush_index);
    Say(chat, "dart_ex= %d, dart_ey= %d\n", c->dart_ex, c->dart_ey);
}

bool IsHeadwearLook(int look) { return look == 1001 || look == 1002 || look == 2001 || look == 2002; }

// Gives the address of the member so that callers can read or write a look by number. Numbers
// outside 1 to 7 give null, which callers must check unless they stay in that range.
int32_t* LookMember(CCharacter* c, int look) {
    switch (look) {
        case 1: return &c->m_equipId;       // equipment, the colour of part 7
        case 2: return &c->m_equip2Id;      // second equipment, part 4
        case 3: return &c->m_faceId;        // headwear, part 9
        case 4: return &c->m_portraitId;    // the portrait of the look
        case 5: return &c->m_bodyOverride;  // the body sheet, part 6
        case 6: return &c->m_mPartId;       // the "m" part, part 10
        case 7: return &c->m_tPartId;       // the "t" part, part 11
        default: return nullptr;
    }
}

void ReadLookBlock(CCharacter* c, const CRecordReader& rec, size_t b, LookBlockForm form) {
    const auto colour = [&rec](size_t at) { return static_cast<int32_t>(Rgb565ToRgb888(rec.U16(at))); };
    // The scene form uses more of the block: the colour of part 0, a separate colour for part 6,
    // and the swapped colour of headwear.
    const bool scene = form == LookBlockForm::kScene;
    int hair = rec.I16(b + 2);
    // Indexed by look number, so entry 0 is just a filler. Look 3, for example, is read at b + 14
    // and its colour at b + 16.
    static constexpr size_t kLookAt[8] = {0, 6, 10, 14, 18, 22, 26, 30};
    for (int look = 1; look <= 7; ++look) *LookMember(c, look) = rec.I16(b + kLookAt[look]);
    c->weapon = rec.U8(b + 34);
    c->weaponlevel = rec.U8(b + 35);
    int32_t* part = c->m_partColours;
    part[0] = scene ? colour(b) : 0;
    // A raw value of 0 counts as no colour of its own, and part 6 then takes the colour at the
    // start of the block.
    part[6] = scene && rec.U16(b + 20) != 0 ? colour(b + 20) : colour(b);
    part[5] = colour(b + 4);
    part[7] = colour(b + 8);
    part[4] = colour(b + 12);
    part[9] = colour(b + 16);
    part[10] = colour(b + 28);
    part[11] = colour(b + 32);
    part[1] = colour(b + 36);
    part[3] = colour(b + 38);
    // These four looks are shown as hair: the id moves to the hair number, less kHeadwearShift,
    // and the face id is cleared so that it is not used for part 9 too. Part 5 takes the headwear
    // colour, and in a scene part 9 gets the hair colour in exchange.
    if (IsHeadwearLook(c->m_faceId)) {
        hair = c->m_faceId - kHeadwearShift;
        c->m_faceId = 0;
        part[5] = colour(b + 16);
        if (scene) part[9] = colour(b + 4);
    }
    // Comes last because headwear may have replaced the number. A 0 keeps the hair the character
    // already had, though its colour has been overwritten above.
    if (hair != 0) c->hair = hair;
}
