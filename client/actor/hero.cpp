/*
 * Keeps the local player's state across logins and applies server messages to it. Pets live in two
 * places: a packed array here, whose first free record ends every search, and the person window's
 * own list, which supplies life values and is matched by pet id. Pet messages update the array and
 * keep the selection and the window's summoned pet in step with it. Quest flags, named entries and
 * recently entered ids are small bounded stores with their own lookup rules.
 */
#include "client/actor/hero.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/character/person_wnd.h"
#include "client/game/win_game.h"

CHero* g_hero = nullptr;
char g_pendingSteps[kPendingSteps] = {};
int g_pendingStepIndex = 0;

void ClearPendingSteps() {
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    g_pendingStepIndex = 0;
}

namespace {

// Zero-fills the whole field and copies at most n - 1 characters, so the result is terminated and
// no old text remains behind a shorter one. Null text leaves the field empty.
void CopyField(char* dst, size_t n, const char* text) {
    std::memset(dst, 0, n);
    if (!text) return;
    for (size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

// The 4-byte id of a named entry read as a text: up to its first zero byte.
void KeyText(const uint8_t key[4], char (&out)[sizeof HeroNamedEntry::key]) {
    std::memset(out, 0, sizeof out);
    for (int i = 0; i < 4 && key[i]; ++i) out[i] = static_cast<char>(key[i]);
}

// The person window's pet position of a pet id, or -1.
int PersonPetPosition(const CPersonWnd* person, int32_t id) {
    if (!person) return -1;
    // Every position is tried, because unlike FindPet this search does not take an id of 0 as the
    // end of the list.
    for (int j = 0; j < CPersonWnd::kOwnPets; ++j)
        if (person->m_pets[j].id == id) return j;
    return -1;
}

}  // namespace

CHero::CHero() { Reset(); }

CHero::~CHero() { FreeMapMarkerPictures(); }

void CHero::FreeMapMarkerPictures() {
    for (HeroMapMarker& marker : m_mapMarkers) {
        delete marker.icon;
        // Reset and the destructor both come through here, so a pointer left set would be deleted
        // twice.
        marker.icon = nullptr;
    }
}

// Saves the surviving values in locals, overwrites the whole object with a default one and puts
// them back. A new member is therefore cleared at login unless it is added to both halves. When
// the constructor calls this, the saved values are just the members' defaults.
void CHero::Reset() {
    // Must come before the assignment below, which overwrites the icon pointers with null and
    // would leak the pictures.
    FreeMapMarkerPictures();
    // What survives a new login.
    char mapName[sizeof m_mapName];
    std::memcpy(mapName, m_mapName, sizeof mapName);
    const int32_t sex = m_sex, stat247 = m_stat247, ringValue = m_ringValue, ringMax = m_ringMax;
    const int32_t stat162 = m_stat162, stat53 = m_stat53, stat54 = m_stat54, money = m_money;
    const int32_t stamina = m_stamina, percent = m_percentValue, autoAttack = m_autoAttack;
    const uint8_t groupRank = m_groupRank;
    const int64_t totalExp = m_totalExp;
    int32_t stats200[6];
    std::memcpy(stats200, m_stats200, sizeof stats200);

    *this = CHero(Fresh{});

    std::memcpy(m_mapName, mapName, sizeof mapName);
    m_sex = sex;
    m_groupRank = groupRank;
    m_stat247 = stat247;
    m_ringValue = ringValue;
    m_ringMax = ringMax;
    m_stat162 = stat162;
    m_stat53 = stat53;
    m_stat54 = stat54;
    m_money = money;
    m_stamina = stamina;
    m_percentValue = percent;
    m_totalExp = totalExp;
    // Starts at 1: entry 0 does not survive and stays at its default of 0.
    for (int i = 1; i < 6; ++i) m_stats200[i] = stats200[i];
    m_autoAttack = autoAttack;
}

void CHero::ReleaseBlockQueue() {
    m_recentIds.clear();
    m_recentIds.shrink_to_fit();
}

bool CHero::PetLife(int32_t id, int32_t* current, int32_t* maximum) const {
    const CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    // The pet must be both in the hero's array and in the person window. Otherwise the result is
    // false and the two outputs are left untouched.
    const int j = id > 0 && FindPet(id) >= 0 ? PersonPetPosition(person, id) : -1;
    if (j < 0) return false;
    *current = person->m_pets[j].value583;
    *maximum = person->m_pets[j].value583Max;
    return true;
}

int CHero::FindPet(int32_t id) const {
    for (int i = 0; i < kPets; ++i) {
        // Records are kept packed from index 0, so a free one means no pet follows. This also
        // makes a search for id 0 return -1.
        if (m_pets[i].id() == 0) return -1;
        if (m_pets[i].id() == id) return i;
    }
    return -1;
}

bool CHero::QuestFlag(int n) const {
    if (n < 0 || n / 8 >= kQuestFlagBytes) return false;
    // Eight flags to a byte, lowest bit first: flag 13 is bit 5 of byte 1. Valid numbers run from
    // 0 to 7999.
    return (m_questFlags[n / 8] >> (n % 8)) & 1;
}

void CHero::SetQuestFlag(int n, bool on) {
    if (n < 0 || n / 8 >= kQuestFlagBytes) return;
    const uint8_t bit = static_cast<uint8_t>(1u << (n % 8));
    if (on)
        m_questFlags[n / 8] |= bit;
    else
        m_questFlags[n / 8] &= static_cast<uint8_t>(~bit);
}

void CHero::OnPetMessage(const CRecordReader& data) {
    // Offsets below are from the sub-type byte (record byte 2).
    CWinGame* game = g_winGame;
    CPersonWnd* person = nullptr;
    if (game) {
        // The window is created on demand, since its pet list is needed below even if the player
        // never opened it.
        if (!game->m_personWnd) game->m_personWnd = new CPersonWnd(g_hInstance, 0, 0, 0, 0);
        person = game->m_personWnd;
    }
    const int sub = data.I8(0);
    const int32_t petId = data.I32(1);
    const int k = FindPet(petId);
    const int j = PersonPetPosition(person, petId);

    if (sub == 0) {
        if (k < 0) return;
        // Closes the gap, because FindPet stops at the first free record: with pets A, B, C,
        // removing B moves C to index 1 and leaves index 2 free.
        for (int i = k; i + 1 < kPets; ++i) m_pets[i] = m_pets[i + 1];
        m_pets[kPets - 1] = HeroPetRecord{};
        if (j >= 0 && person) {
            person->m_summonedPet = -1;
            m_personPetIndex = -1;
        }
        --m_petCount;
        if (m_petCount < 0) m_petCount = 0;
        // Keeps the selection inside the remaining pets: with the last of three selected, index 2
        // becomes 1. When no pet is left it becomes -1, which is kNoPet.
        if (m_selectedPet >= m_petCount) m_selectedPet = m_petCount - 1;
        if (m_selectedPet >= 0 && m_selectedPet < kPets && person) {
            const int at = PersonPetPosition(person, m_pets[m_selectedPet].id());
            if (at >= 0) {
                person->m_summonedPet = at;
                if (person->m_summonedPet != -1) m_personPetIndex = m_petCount - 1;
            }
        }
        return;
    }
    if (sub == 1) {
        char name[HeroPetRecord::kNameSize];
        std::memset(name, 0, sizeof name);
        data.CopyText(5, name, sizeof name);
        // A pet already in the array only gets its name and map refreshed; its other values and
        // the pet count stay.
        if (k >= 0) {
            CopyField(m_pets[k].name(), HeroPetRecord::kNameSize, name);
            m_pets[k].values[HeroPetRecord::kMapId] = m_mapId;
        } else {
            int free = -1;
            for (int i = 0; i < kPets && free < 0; ++i)
                if (m_pets[i].id() == 0) free = i;
            // With all four records taken the new pet is dropped and nothing changes.
            if (free < 0) return;
            HeroPetRecord& pet = m_pets[free];
            pet = HeroPetRecord{};
            pet.values[HeroPetRecord::kId] = petId;
            pet.values[HeroPetRecord::kMapId] = m_mapId;
            CopyField(pet.name(), HeroPetRecord::kNameSize, name);
            pet.values[HeroPetRecord::kHpRingAngle] = -1;
            pet.values[HeroPetRecord::kMpRingAngle] = -1;
            ++m_petCount;
            int remembered = -1;
            if (j >= 0 && person) {
                // Sets only the low byte, which known() reads; the upper 24 bits are kept. From
                // then on sub-types 3 and 4 no longer change this pet.
                pet.values[HeroPetRecord::kKnown] = (pet.values[HeroPetRecord::kKnown] & ~0xFF) | 1;
                person->m_summonedPet = j;
                remembered = m_petCount - 1;
            }
            if (person && person->m_summonedPet != -1 && remembered >= 0) m_personPetIndex = remembered;
        }
        if (m_selectedPet == -1) m_selectedPet = 0;
        return;
    }
    // The remaining sub-types change one value group of an existing pet, so an unknown id is
    // ignored.
    if (k < 0) return;
    HeroPetRecord& pet = m_pets[k];
    switch (sub) {
        case 2:
            // Six 16-bit values at offsets 5, 7, up to 15 go to values 14 to 19.
            for (int i = 0; i < 6; ++i) pet.values[HeroPetRecord::kCommands + i] = data.U16(5 + 2 * i);
            break;
        case 3:
            if (pet.known() == 0) pet.values[HeroPetRecord::kSeventhCode] = data.I8(5);
            break;
        case 4:
            if (pet.known() == 0) pet.values[HeroPetRecord::kValue24] = data.I8(5);
            break;
        case 5: pet.values[HeroPetRecord::kState] = data.U16(5); break;
        case 6: pet.values[HeroPetRecord::kMode] = data.I8(5); break;
        case 7:
            pet.values[HeroPetRecord::kCellX] = data.U16(5);
            pet.values[HeroPetRecord::kCellY] = data.U16(7);
            break;
        case 8: pet.values[HeroPetRecord::kValue11] = data.I32(5); break;
        default: break;
    }
}

void CHero::SetNamedEntry(const uint8_t key[4], const char* name) {
    if (!key || !name || m_namedEntryCount >= kNamedEntries) return;
    char text[6];
    KeyText(key, text);
    // A key already present only gets the new name, so each key occurs once and RemoveNamedEntry
    // can stop at its first match.
    for (int i = 0; i < m_namedEntryCount; ++i)
        if (std::strcmp(m_namedEntries[i].key, text) == 0) {
            CopyField(m_namedEntries[i].name, sizeof m_namedEntries[i].name, name);
            return;
        }
    HeroNamedEntry& e = m_namedEntries[m_namedEntryCount++];
    CopyField(e.key, sizeof e.key, text);
    CopyField(e.name, sizeof e.name, name);
}

void CHero::RemoveNamedEntry(const uint8_t key[4]) {
    if (!key) return;
    char text[6];
    KeyText(key, text);
    for (int i = 0; i < m_namedEntryCount; ++i) {
        if (std::strcmp(m_namedEntries[i].key, text) != 0) continue;
        for (int k = i; k + 1 < m_namedEntryCount; ++k) m_namedEntries[k] = m_namedEntries[k + 1];
        // After the shift the last entry is a duplicate, so it is cleared as the count drops.
        m_namedEntries[--m_namedEntryCount] = HeroNamedEntry{};
        return;
    }
}

void CHero::OnAnswerIdEntered(const char* text) {
    int id = 0;
    // Text that does not start with a number is ignored; digits followed by other characters still
    // count, so "12ab" gives 12.
    if (!text || std::sscanf(text, "%d", &id) != 1) return;
    // An id entered again is taken out first and so moves to the newest end instead of appearing
    // twice.
    for (auto it = m_recentIds.begin(); it != m_recentIds.end(); ++it)
        if (*it == id) {
            m_recentIds.erase(it);
            break;
        }
    m_recentIds.push_back(id);
    // The front is the oldest id: an eleventh distinct one pushes it out.
    if (static_cast<int>(m_recentIds.size()) > kRecentIds) m_recentIds.pop_front();
}

bool HeroMayManageGroup() { return g_hero && g_hero->m_groupRank >= 5; }

bool HeroLevelGate() { return false; }
