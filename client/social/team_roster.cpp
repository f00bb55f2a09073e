/*
 * Applies the server's team records to a table of member columns and to the hero, scene characters
 * and game screen that follow it. OnTeamMessage reads the sub-type at byte 0, passes joins,
 * leaves, leader changes and dissolving to their own methods, and writes smaller updates straight
 * into the slot FindMember returns. Clearing, copying and swapping a slot go through EachColumn,
 * so a member's data moves as one. Members shift between slots as others come and go, so a slot
 * number must not be kept from one record to the next.
 */
#include "client/social/team_roster.h"

#include <cstring>
#include <new>
#include <utility>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/distribute_wnd.h"
#include "client/ui/coloured_text.h"

namespace {

constexpr int kSideOther = 1, kSideTeamMate = 2;
// The captions of the gain modes 0..4 and gain types 0..2.
constexpr int kGainModeLines[] = {212, 287, 288, 289, 290};
constexpr int kGainTypeLines[] = {213, 213, 291};
constexpr size_t kRecordNameBytes = 19;

// Offsets in a team record from its sub-type byte.
constexpr size_t kIdAt = 1, kValueAt = 5;

int32_t HeroRealId() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }
// Id 0 is ruled out first because HeroRealId also gives 0 while there is no hero character.
bool IsHero(int32_t id) { return id != 0 && id == HeroRealId(); }

// The side byte of the scene character with this real id, when it is in view.
void SetSide(int32_t realId, int side) {
    if (realId == 0) return;
    for (CCharacter* c : g_characters)
        if (c && c->id != -1 && c->real_id == realId) {
            c->is_player = static_cast<int8_t>(side);
            return;
        }
}

void SetInTeam(int inTeam) {
    if (g_winGame) g_winGame->SetInTeam(inTeam);
}

// A gain caption keeps at most 28 bytes of whole characters, whatever its field's size.
template <size_t N, size_t M>
void SetCaption(char (&caption)[N], const int (&lines)[M], int32_t index) {
    static_assert(N >= 29);
    if (index < 0 || index >= static_cast<int32_t>(M)) return;
    std::memset(caption, 0, N);
    CopyTextCut(caption, 29, LanguageLine(lines[index]));
}

}  // namespace

CTeamRoster::CTeamRoster() {
    for (int slot = 0; slot < kMembers; ++slot) ClearMember(slot);
}

// Passes each column as a whole array, whose elements are an int or a row such as a 20-byte name,
// so callers take auto& and size one element. A new column has to be added here too, or its old
// value stays behind when members are cleared, moved or swapped.
template <class F>
void CTeamRoster::EachColumn(F&& f) {
    f(m_memberId), f(m_level), f(m_bodyId), f(m_hp), f(m_hpMax), f(m_gauge2), f(m_gauge2Max);
    f(m_name), f(m_petName), f(m_extra);
    f(m_posX), f(m_posY), f(m_mapId), f(m_petId), f(m_petHpMax), f(m_petHp);
    f(m_expanded), f(m_gaugeShown), f(m_gaugeTarget), f(m_class);
}

void CTeamRoster::ClearMember(int slot) {
    if (slot < 0 || slot >= kMembers) return;
    EachColumn([slot](auto& column) { std::memset(&column[slot], 0, sizeof column[slot]); });
    m_expanded[slot] = 1;
}

void CTeamRoster::CopyMember(int to, int from) {
    if (to < 0 || to >= kMembers || from < 0 || from >= kMembers || to == from) return;
    EachColumn([to, from](auto& column) { std::memcpy(&column[to], &column[from], sizeof column[to]); });
}

void CTeamRoster::SwapMembers(int a, int b) {
    if (a < 0 || a >= kMembers || b < 0 || b >= kMembers || a == b) return;
    EachColumn([a, b](auto& column) { std::swap(column[a], column[b]); });
}

int CTeamRoster::FindMember(int32_t id) const {
    // Empty slots hold id 0, so without this test a search for 0 would return an empty slot as a
    // member.
    if (id == 0) return -1;
    for (int slot = 0; slot < kMembers; ++slot)
        if (m_memberId[slot] == id) return slot;
    return -1;
}

int CTeamRoster::FirstFreeMemberSlot() const {
    for (int slot = 1; slot < kMembers; ++slot)
        if (m_memberId[slot] == 0) return slot;
    return -1;
}

bool CTeamRoster::SetExtra(const CRecordReader& data) {
    const int slot = FindMember(data.I32(0));
    if (slot < 0) return false;
    for (int k = 0; k < kExtraValues; ++k) m_extra[slot][k] = data.I32(4 + 4 * size_t(k));
    return true;
}

// Leader and join records share this layout. The remaining columns are not touched, so the slot
// must already be clear of any other member's data.
void CTeamRoster::FillFromRecord(int slot, const CRecordReader& data) {
    m_memberId[slot] = data.I32(kIdAt);
    m_bodyId[slot] = data.I32(5);
    m_level[slot] = data.U8(9);
    std::memset(m_name[slot], 0, kNameBytes);
    data.CopyBytes(10, m_name[slot], kRecordNameBytes);
}

void CTeamRoster::OnTeamMessage(void* instance, const CRecordReader& data) {
    const int sub = data.U8(0);
    // In the gain records these four bytes are the mode or type instead of a player id, and serve
    // below as the caption's index.
    const int32_t id = data.I32(kIdAt);
    CWinGame* game = g_winGame;
    switch (sub) {
        case kLeft: MemberLeft(id); return;
        case kLeader: LeaderNamed(data); return;
        case kJoined: MemberJoined(data); return;
        case kDissolved: Dissolve(); return;
        case kGainMode:
            if (game) SetCaption(game->m_gainModeCaption, kGainModeLines, id);
            return;
        case kGainType:
            if (game) SetCaption(game->m_gainTypeCaption, kGainTypeLines, id);
            return;
        case kDiceOffer:
            if (!game) return;
            // The window is made at the first offer and kept in the game screen for later ones; if
            // the allocation fails, the offer is dropped.
            if (!game->m_throwSiceWnd) game->m_throwSiceWnd = new (std::nothrow) CThrowSiceWnd(instance, 0, 0, 0, 0);
            if (CThrowSiceWnd* dice = game->m_throwSiceWnd) {
                dice->Show(1);
                dice->SetItem(data.From(1));
            }
            return;
        case kLootOffer:
            if (!game) return;
            if (!game->m_distributeWnd) game->m_distributeWnd = new (std::nothrow) CDistributeWnd(instance, 0, 0, 0, 0);
            if (CDistributeWnd* loot = game->m_distributeWnd) {
                loot->Show(1);
                loot->SetOffer(data.From(1));
            }
            return;
        default: break;
    }
    // The rest update one listed member.
    const int slot = FindMember(id);
    if (slot < 0) return;
    switch (sub) {
        case kHp:
            m_hp[slot] = data.U16(kValueAt);
            m_hpMax[slot] = data.U16(kValueAt + 2);
            break;
        case kGauge2:
            m_gauge2[slot] = data.U16(kValueAt);
            m_gauge2Max[slot] = data.U16(kValueAt + 2);
            break;
        case kLevel: m_level[slot] = data.U8(kValueAt); break;
        case kPosition:
            m_posX[slot] = data.U16(kValueAt);
            m_posY[slot] = data.U16(kValueAt + 2);
            m_mapId[slot] = data.U16(kValueAt + 4);
            break;
        case kPetName:
            m_petId[slot] = data.I32(kValueAt);
            // The name runs from record byte 13 to its NUL, never past the record's end.
            std::memset(m_petName[slot], 0, kPetNameBytes);
            data.CopyText(11, m_petName[slot], kPetNameBytes);
            break;
        case kPetHp:
            m_petId[slot] = data.I32(kValueAt);
            m_petHp[slot] = data.I32(kValueAt + 4);
            m_petHpMax[slot] = data.I32(kValueAt + 8);
            break;
        case kClass: m_class[slot] = data.I32(kValueAt); break;
        default: break;
    }
}

// Removes a member and closes the gap he leaves. With A, B, C, D in slots 0 to 3, B leaving moves
// C to 1 and D to 2. Slot 11 is cleared at the end because nothing behind it can overwrite its old
// content.
void CTeamRoster::MemberLeft(int32_t id) {
    if (id <= 0) return;
    if (IsHero(id) && g_hero) g_hero->m_teamLeader = 0;
    SetSide(id, kSideOther);
    const int slot = FindMember(id);
    if (slot < 0) return;
    // The leader's slot stays empty until the next leader record; the last slot has nothing behind.
    if (slot != 0 && slot != kMembers - 1)
        for (int k = slot; k < kMembers - 1; ++k) CopyMember(k, k + 1);
    ClearMember(slot == 0 ? 0 : kMembers - 1);
}

void CTeamRoster::LeaderNamed(const CRecordReader& data) {
    const int32_t id = data.I32(kIdAt);
    CWinGame* game = g_winGame;
    // The hero's leader flag and the follow state are settled for every leader record, even one
    // with id 0, before any slot is looked at.
    if (IsHero(id)) {
        if (g_hero) g_hero->m_teamLeader = 1;
        if (game) game->m_followOption = 0;
    } else {
        if (g_hero) g_hero->m_teamLeader = 0;
        if (game && game->m_followOption && g_hero) g_hero->m_followId = 0;
    }
    if (id == 0) return;
    const int slot = FindMember(id);
    if (slot == 0) return;
    if (slot > 0) {
        // A listed member becomes leader: only the slots move.
        if (m_memberId[0] != 0) {
            SwapMembers(0, slot);
            return;
        }
        CopyMember(0, slot);
        // Slot 0 was empty, so the promoted member leaves a gap. With members in 1, 2 and 3 and
        // slot 2 promoted, 3 is copied to 2, k ends at 3 and that slot is cleared.
        int k = slot;
        while (k < kMembers - 1 && m_memberId[k + 1] != 0) {
            CopyMember(k, k + 1);
            ++k;
        }
        ClearMember(k);
        return;
    }
    SetSide(id, kSideTeamMate);
    // The hero was not listed and now takes slot 0, so the member standing there is first copied
    // to a free slot, before the clear below wipes him.
    if (IsHero(id) && m_memberId[0] != 0) {
        const int free = FirstFreeMemberSlot();
        if (free > 0) CopyMember(free, 0);
    }
    ClearMember(0);
    FillFromRecord(0, data);
    SetInTeam(1);
}

void CTeamRoster::MemberJoined(const CRecordReader& data) {
    const int32_t id = data.I32(kIdAt);
    if (id == 0 || FindMember(id) >= 0) return;
    SetSide(id, kSideTeamMate);
    const int slot = FirstFreeMemberSlot();
    if (slot < 0) return;
    FillFromRecord(slot, data);
    m_posX[slot] = m_posY[slot] = m_mapId[slot] = 0;
}

void CTeamRoster::Dissolve() {
    if (g_hero) g_hero->m_teamLeader = 0;
    if (g_winGame) g_winGame->m_followOption = 0;
    // Characters are found by the ids in the slots, so their side bytes are put back before the
    // slots are cleared.
    for (int slot = 0; slot < kMembers && m_memberId[slot] > 0; ++slot) SetSide(m_memberId[slot], kSideOther);
    for (int slot = 0; slot < kMembers; ++slot) ClearMember(slot);
    SetInTeam(0);
}
