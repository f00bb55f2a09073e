// The person window's pet records: record 161 by sub-type for the player's own pets (0..9), an
// exchange partner's offered pets (10..19), a shop's pets (20..29) and the linked pet of the
// card, the skill slots with their pictures, and the quality window and card that show them.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "client/trade/exchange_wnd.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/character/catch_pet_wnd.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/character/pet_compound_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/shell/main_window.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/wrapping_int.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/ui/list_box.h"
#include "client/ui/picture.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

// ---- the record's layout ----------------------------------------------------------------------

namespace {

// Turns a member pointer into a plain function, so that the table below can name fields without
// having a record at hand.
template <auto Member>
const int32_t* FieldOf(const CPetRecord& pet) {
    return &(pet.*Member);
}
template <auto Member, int I>
const int32_t* ElementOf(const CPetRecord& pet) {
    return &(pet.*Member)[I];
}

}  // namespace

// The offsets are search keys in steps of 4 from 0 to 136. The fields are reached by name, so the
// order of members in CPetRecord may change without touching the table, but the offsets must stay
// unique because PetRecordInt takes the first match.
const PetRecordField kPetRecordFields[] = {
    {0, FieldOf<&CPetRecord::id>},
    {4, FieldOf<&CPetRecord::sortKey>},
    {8, FieldOf<&CPetRecord::stateSeconds>},
    {12, FieldOf<&CPetRecord::level>},
    {16, FieldOf<&CPetRecord::value583>},
    {20, FieldOf<&CPetRecord::value583Max>},
    {24, FieldOf<&CPetRecord::value584>},
    {28, FieldOf<&CPetRecord::value584Max>},
    {32, FieldOf<&CPetRecord::range585Min>},
    {36, FieldOf<&CPetRecord::range585Max>},
    {40, FieldOf<&CPetRecord::range586Min>},
    {44, FieldOf<&CPetRecord::range586Max>},
    {48, FieldOf<&CPetRecord::range587Min>},
    {52, FieldOf<&CPetRecord::range587Max>},
    {56, FieldOf<&CPetRecord::range588Min>},
    {60, FieldOf<&CPetRecord::range588Max>},
    {64, ElementOf<&CPetRecord::rangeReference, 0>},
    {68, ElementOf<&CPetRecord::rangeReference, 1>},
    {72, ElementOf<&CPetRecord::rangeReference, 2>},
    {76, ElementOf<&CPetRecord::rangeReference, 3>},
    {80, FieldOf<&CPetRecord::value590>},
    {84, FieldOf<&CPetRecord::value589>},
    {88, FieldOf<&CPetRecord::growth>},
    {92, ElementOf<&CPetRecord::attributes, 0>},
    {96, ElementOf<&CPetRecord::attributes, 1>},
    {100, ElementOf<&CPetRecord::attributes, 2>},
    {104, ElementOf<&CPetRecord::attributes, 3>},
    {108, ElementOf<&CPetRecord::attributes, 4>},
    {112, FieldOf<&CPetRecord::freePoints>},
    {116, FieldOf<&CPetRecord::value597>},
    {120, FieldOf<&CPetRecord::experience>},
    {124, FieldOf<&CPetRecord::nextExperience>},
    {128, FieldOf<&CPetRecord::lookId>},
    {132, FieldOf<&CPetRecord::tint>},
    {136, FieldOf<&CPetRecord::mark598>},
};
const int kPetRecordFieldCount = static_cast<int>(std::size(kPetRecordFields));

// Offset 88 gives growth, while an offset that is not in the table, such as 90, gives 0, which a
// caller cannot tell from a stored 0.
int32_t PetRecordInt(const CPetRecord& pet, int offset) {
    for (const PetRecordField& f : kPetRecordFields)
        if (f.offset == offset) return *f.field(pet);
    return 0;
}

// Takes hundredths of a percent: 1234 becomes "12.34 %". Text that does not fit is cut at size.
void FormatPetPercent(char* out, size_t size, int32_t hundredths) {
    std::snprintf(out, size, "%2.2f %%", hundredths * 0.01);
}

void CPetRecord::FreePictures() {
    // The quality window may show these pictures: it forgets them first.
    if (CPetQualityWnd* quality = g_winGame ? g_winGame->m_petQualityWnd : nullptr)
        for (CPicture*& icon : quality->m_icons)
            for (CPicture* own : skillPictures)
                if (own && icon == own) icon = nullptr;
    for (CPicture*& p : skillPictures) {
        delete p;
        p = nullptr;
    }
}

// The pictures go first, because the assignment would lose the owning pointers to them. Where the
// pictures have moved to another record, the code assigns an empty CPetRecord directly instead,
// since Clear would delete pictures still in use.
void CPetRecord::Clear() {
    FreePictures();
    *this = CPetRecord{};
}

// ---- helpers ----------------------------------------------------------------------------------

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kSpecialColour = 0xF2F200;
constexpr int kStateColour = 0xFF0000;

CPetQualityWnd* QualityWindow(bool make) { return CPetQualityWnd::Instance(make); }

// A closed exchange counts as none, which lets the foreign pet handlers pass a record on to the
// shop or the linked card.
CExchangeWnd* OpenExchange() {
    CExchangeWnd* w = g_winGame ? g_winGame->m_exchangeWnd : nullptr;
    return w && w->IsOpen() ? w : nullptr;
}

CBuyWnd* OpenShop() {
    CBuyWnd* w = g_winGame ? g_winGame->m_buyWnd : nullptr;
    return w && w->IsOpen() ? w : nullptr;
}

// The pet compound window keeps its lists in step with the own pets, when it exists.
void TellPetCompound(int kind, int index) {
    if (CPetCompoundWnd* w = g_winGame ? g_winGame->m_petCompoundWnd : nullptr) w->OnPetListChanged(kind, index);
}

// True also proves that g_winGame is not null, which ShowLinkedPetCard relies on.
bool LinkPending() { return g_winGame && g_winGame->m_petLinkPending != 0; }

int RowColour(const CPetRecord& pet) {
    if (pet.stateSeconds != 0) return kStateColour;
    return pet.special == 1 ? kSpecialColour : kWhite;
}

// The fields of sub-type 1 from `level` on, starting at `at`: the values up to
// `nextExperience`, and with `withLook` the look, the special byte and the name.
void ReadValues(CPetRecord& pet, const CRecordReader& rec, size_t at, bool withLook) {
    // The values up to nextExperience take 4 bytes each, so the block covers at to at + 95.
    // Sub-type 1 has a sort key at 7 and passes 11; sub-types 6 and 23 have none and pass 7.
    pet.level = rec.I32(at);
    pet.value583 = rec.I32(at + 4);
    pet.value583Max = rec.I32(at + 8);
    pet.value584 = rec.I32(at + 12);
    pet.value584Max = rec.I32(at + 16);
    int32_t* ranges[8] = {&pet.range585Min, &pet.range585Max, &pet.range586Min, &pet.range586Max,
                          &pet.range587Min, &pet.range587Max, &pet.range588Min, &pet.range588Max};
    for (int k = 0; k < 8; ++k) *ranges[k] = rec.I32(at + 20 + 4 * size_t(k));
    pet.value590 = rec.I32(at + 52);
    pet.growth = rec.I32(at + 56);
    for (int k = 0; k < 5; ++k) pet.attributes[k] = rec.I32(at + 60 + 4 * size_t(k));
    pet.freePoints = rec.I32(at + 80);
    pet.value597 = rec.I32(at + 84);
    pet.experience = rec.I32(at + 88);
    pet.nextExperience = rec.I32(at + 92);
    if (!withLook) return;
    pet.lookId = rec.I32(at + 96);
    pet.special = rec.U8(at + 100);
    std::memset(pet.name, 0, sizeof pet.name);
    rec.CopyText(at + 101, pet.name, sizeof pet.name);
}

}  // namespace

CPicture* CPersonWnd::LoadPetSkillPicture(int32_t skillId) {
    auto* picture = new CPicture;
    // %5d pads with spaces, so skill 42 is looked up as 42 with three spaces before it in the file
    // name.
    LoadPetSkillPicture(*picture, "menu/pic/petperform/%5d.tcb", skillId);
    return picture;
}

void CPersonWnd::LoadPetSkillPicture(CPicture& picture, const char* format, int32_t skillId) {
    constexpr const char* kPack = "menu/pic.dat";
    // Notes whether this call opened the pack, so that a pack that was open before is not closed
    // at the end.
    const bool opened = !WFile::IsDataFileOpen(kPack) && WFile::OpenDataFile(kPack) == 0;
    char path[48];
    std::snprintf(path, sizeof path, format, static_cast<int>(skillId));
    // A picture that fails to load, or loads but is not valid, is freed and replaced by the
    // general "menu/pic/01.tcb".
    if (picture.LoadTcb(path) != 0 || !IsPictureValid(&picture)) {
        picture.Free();
        std::snprintf(path, sizeof path, "menu/pic/%02d.tcb", 1);
        picture.LoadTcb(path);
    }
    if (opened) WFile::CloseDataFile(kPack);
}

// Id 0 marks an empty record and so never matches. Only the player's own bank is searched, and -1
// means the pet is not there.
int CPersonWnd::FindOwnPet(int32_t id) const {
    if (id == 0) return -1;
    for (int i = 0; i < m_petCount && i < kOwnPets; ++i)
        if (m_pets[i].id == id) return i;
    return -1;
}

// The pointer goes into m_pets and is good only until the next insertion or removal, which shifts
// the records.
CPetRecord* CPersonWnd::SelectedPet() {
    return m_selectedPet >= 0 && m_selectedPet < m_petCount && m_selectedPet < kOwnPets ? &m_pets[m_selectedPet]
                                                                                         : nullptr;
}

void CPersonWnd::UpdatePetScroll() { m_petListScroll->SetCount(m_petCount >= 7 ? m_petCount - 5 : 0); }

void CPersonWnd::RefreshPetRow(int index) {
    if (index < 0 || index >= m_petCount) return;
    m_petList->SetCell(m_pets[index].name, index, 0);
    m_petList->SetRowColor(index, RowColour(m_pets[index]));
}

// The change replaces the one stored before and is not added to it. Without a hero, or for a pet
// the hero does not list, nothing is stored.
void CPersonWnd::AddExperienceChange(int32_t id, int32_t change) {
    if (!g_hero) return;
    const int k = g_hero->FindPet(id);
    if (k >= 0 && k < CHero::kPets) g_hero->m_pets[k].values[HeroPetRecord::kExperienceChange] = change;
}

void CPersonWnd::FillQualityWindow(CPetQualityWnd& quality, CPetRecord& pet) {
    // The window's order: A1, A2, A3, A4, A7, A5, growth, A8; the record keeps A1, A2, A5, A6,
    // A7, A8, A4, A3.
    const int32_t* a = pet.aptitude;
    // The third shown value is A3, which the record keeps last, at a[7]; the growth has no place
    // in the array and comes from its own field.
    const int32_t values[CPetQualityWnd::kValues] = {a[0], a[1], a[7], a[6], a[4], a[2], pet.growth, a[5]};
    std::memcpy(quality.m_values, values, sizeof values);
    for (int k = 0; k < CPetQualityWnd::kSkills; ++k)
        quality.m_icons[k] = pet.skills[k].skillId != 0 ? pet.skillPictures[k] : nullptr;
    // The window keeps the record's address, not a copy, so AddOrUpdatePet and RemovePet have to
    // call FollowQualityPet after shifting records.
    quality.m_pet = &pet;
}

void CPersonWnd::RefillOpenQualityWindow() {
    CPetQualityWnd* quality = QualityWindow(false);
    CPetRecord* pet = SelectedPet();
    if (quality && quality->IsOpen() && pet) FillQualityWindow(*quality, *pet);
}

// Turns the window's record address into an id. It has to be called before records shift, because
// afterwards the same address may hold another pet; the id then goes to FollowQualityPet. A pet
// from another bank gives 0, which leaves the window alone.
int32_t CPersonWnd::QualityOwnPetId() const {
    const CPetQualityWnd* quality = QualityWindow(false);
    if (!quality || !quality->m_pet) return 0;
    for (int i = 0; i < m_petCount && i < kOwnPets; ++i)
        if (quality->m_pet == &m_pets[i]) return m_pets[i].id;
    return 0;
}

void CPersonWnd::FollowQualityPet(int32_t id) {
    CPetQualityWnd* quality = QualityWindow(false);
    if (!quality || id == 0) return;
    const int index = FindOwnPet(id);
    if (index >= 0) {
        // The pictures moved with their record: the icons stay, the values are the pet's own.
        quality->m_pet = &m_pets[index];
        return;
    }
    quality->Show(false);
    quality->m_pet = nullptr;
    for (CPicture*& icon : quality->m_icons) icon = nullptr;
}

// Works only when the quality window is already open and returns false otherwise; nothing in here
// shows that window.
bool CPersonWnd::ShowForeignPet(CPetRecord& pet) {
    CPetQualityWnd* quality = QualityWindow(true);
    if (!quality || !quality->IsOpen() || !g_winGame) return false;
    FillQualityWindow(*quality, pet);
    CPetExchangeWnd*& card = g_winGame->m_petExchangeWnd;
    if (!card) card = new CPetExchangeWnd(0, 0, 0, 0);
    card->Show(true);
    m_cardPreview->hair = pet.lookId;
    m_cardPreview->LoadAnimation();
    card->SetPet(m_cardPreview, &pet);
    return true;
}

// Puts in only the icons, the record and the card. The numbers come earlier, from
// ForeignPetAptitudes, and the pictures from ForeignPetSkills.
void CPersonWnd::ShowLinkedPetCard() {
    CPetQualityWnd* quality = QualityWindow(false);
    if (!LinkPending() || !quality || !quality->IsOpen() || !m_petCard) return;
    for (int k = 0; k < CPetQualityWnd::kSkills; ++k)
        quality->m_icons[k] = m_petCard->skills[k].skillId != 0 ? m_petCard->skillPictures[k] : nullptr;
    quality->m_pet = m_petCard;
    CPetExchangeWnd*& card = g_winGame->m_petExchangeWnd;
    if (!card) card = new CPetExchangeWnd(0, 0, 0, 0);
    card->Show(true);
    m_cardPreview->hair = m_petCard->lookId;
    m_cardPreview->LoadAnimation();
    card->SetPet(m_cardPreview, m_petCard);
}

// ---- record 161 -------------------------------------------------------------------------------

void CPersonWnd::OnPetData(const CRecordReader& rec) {
    // Byte 2 is the sub-type. Except in 31, which has its result at 3, the id is read at 3 and the
    // payload starts at 7. The first switch takes the records that need no known own pet; the
    // second runs only for an id found in the own bank and ends by setting m_dirty.
    const int sub = rec.U8(2);
    if (sub == 0 || sub > 31) return;
    if (sub == 31) {
        if (!g_winGame) return;
        CCatchPetWnd*& slot = g_winGame->m_catchPetWnd;
        if (!slot) slot = new CCatchPetWnd(g_hInstance, 0, 0, 0, 0);
        slot->SetResult(rec.U8(3));
        return;
    }
    const int32_t id = rec.I32(3);
    const int index = FindOwnPet(id);
    switch (sub) {
        case 1: AddOrUpdatePet(rec, index, id); return;
        case 21:
            if (CPetQualityWnd* quality = QualityWindow(true)) {
                char text[CPetQualityWnd::kTextSize] = {};
                rec.CopyText(11, text, sizeof text);
                quality->StoreDescription(rec.I32(7), text);
            }
            return;
        // Goes to the summoned pet, whatever id the record carries; without a summoned pet it is
        // dropped.
        case 22:
            if (m_summonedPet >= 0 && m_summonedPet < m_petCount && m_summonedPet < kOwnPets) {
                m_pets[m_summonedPet].summonValue = rec.I32(7);
                if (CPetCmdWnd* bar = g_winGame ? g_winGame->m_petCmdWnd : nullptr) bar->m_autoCast = rec.U8(11);
            }
            return;
        // The three parts of a foreign pet build on each other. For a shop pet or the linked card,
        // 23 empties the record and sets its id, so 24 and 25 have to come after it: their data
        // would otherwise be wiped, and the shop's records are found by that id.
        case 23: ForeignPetValues(rec, id); return;
        case 24: ForeignPetAptitudes(rec, id); return;
        case 25: ForeignPetSkills(rec, id); return;
        case 27: {
            if (id != 0 || m_summonedPet < 0 || m_summonedPet >= m_petCount || m_summonedPet >= kOwnPets) return;
            if (rec.U8(11) != 0xFF) return;
            for (CPetSkill& s : m_pets[m_summonedPet].skills)
                if (s.skillId != 0 && s.skillId == rec.I32(7)) {
                    int32_t seconds = rec.I16(12);
                    // A value below 1 counts from the base cooldown: with a base of 30, -5 gives
                    // 25 seconds and 0 gives the full 30.
                    if (seconds < 1) seconds += s.baseCooldown;
                    s.cooldownMs = seconds * 1000;
                    s.cooldownEnd = 0;
                    break;
                }
            return;
        }
        default: break;
    }
    if (index < 0) return;
    CPetRecord& pet = m_pets[index];
    switch (sub) {
        case 2:
            for (int k = 0; k < 8; ++k) pet.aptitude[k] = rec.I32(7 + 4 * size_t(k));
            break;
        case 3:
            pet.shown = rec.U8(7);
            if (m_page == 1) RefreshPage(1);
            break;
        case 4:
            pet.stateSeconds = rec.I32(7);
            m_petList->SetRowColor(index, RowColour(pet));
            // m_petStateTime runs parallel to m_pets and holds when the seconds arrived;
            // insertions and removals shift both arrays alike.
            m_petStateTime[index] = static_cast<int32_t>(WallTime());
            break;
        case 5: {
            // Experience is any 32-bit value the server sends: its change wraps as it does there.
            const int32_t old = pet.experience;
            pet.experience = rec.I32(7);
            AddExperienceChange(id, WrappingSub(pet.experience, old));
            break;
        }
        case 6: {
            const int32_t old = pet.experience;
            ReadValues(pet, rec, 7, false);
            AddExperienceChange(id, WrappingSub(pet.experience, old));
            if (index == m_selectedPet) ResetPetPoints();
            break;
        }
        case 7:
            pet.aptitude[5] = rec.I32(7);
            // Place 7 of the window is A8, as in FillQualityWindow. The number is taken from the
            // selected pet, which need not be the pet of this record.
            if (CPetQualityWnd* quality = QualityWindow(false); quality && quality->IsOpen())
                if (CPetRecord* selected = SelectedPet()) quality->m_values[7] = selected->aptitude[5];
            break;
        case 8: pet.value597 = rec.I32(7); break;
        case 9:
            std::memset(pet.name, 0, sizeof pet.name);
            rec.CopyText(7, pet.name, sizeof pet.name);
            ConvertTextInPlace(pet.name);
            RefreshPetRow(index);
            TellPetCompound(9, index);
            if (CExchangeWnd* ex = g_winGame ? g_winGame->m_exchangeWnd : nullptr) ex->UpdatePetEntry(9, index);
            break;
        case 10: RemovePet(index); break;
        case 11:
            pet.value583 = rec.I32(7);
            pet.value583Max = rec.I32(11);
            break;
        case 12:
            pet.value584 = rec.I32(7);
            pet.value584Max = rec.I32(11);
            break;
        case 13:
        case 14:
        case 15:
        case 16: {
            int32_t* ranges[4][2] = {{&pet.range585Min, &pet.range585Max},
                                     {&pet.range586Min, &pet.range586Max},
                                     {&pet.range587Min, &pet.range587Max},
                                     {&pet.range588Min, &pet.range588Max}};
            // Sub-types 13 to 16 share one layout: 15 gives r = 2, the range587 pair and
            // rangeReference[2].
            const int r = sub - 13;
            *ranges[r][0] = rec.I32(7);
            *ranges[r][1] = rec.I32(11);
            pet.rangeReference[r] = rec.I32(15);
            break;
        }
        case 17: pet.value590 = rec.I32(7); break;
        case 18:
            for (int k = 0; k < 5; ++k) pet.attributes[k] = rec.I32(7 + 4 * size_t(k));
            pet.freePoints = rec.I32(27);
            break;
        case 19: SetPetSkill(pet, rec); break;
        case 20: pet.growth = rec.I32(7); break;
        case 26: pet.tint = rec.I32(7); break;
        case 28: pet.mark598 = rec.I32(7); break;
        case 29:
            pet.value589 = rec.I32(7);
            pet.value590 = rec.I32(11);
            break;
        case 30:
            for (int k = 0; k < 4; ++k) pet.rangeReference[k] = rec.I32(7 + 4 * size_t(k));
            break;
        default: break;
    }
    m_dirty = 1;
}

void CPersonWnd::TogglePetCompound() {
    if (!g_winGame) return;
    CPetCompoundWnd*& w = g_winGame->m_petCompoundWnd;
    if (!w) w = new CPetCompoundWnd(0, 0, 0, 0);
    w->Show(!w->IsOpen());
}

void CPersonWnd::AddOrUpdatePet(const CRecordReader& rec, int index, int32_t id) {
    CExchangeWnd* exchange = g_winGame ? g_winGame->m_exchangeWnd : nullptr;
    if (index >= 0) {
        CPetRecord& pet = m_pets[index];
        const int32_t old = pet.experience;
        pet.sortKey = rec.I32(7);
        ReadValues(pet, rec, 11, true);
        ConvertTextInPlace(pet.name);
        RefreshPetRow(index);
        TellPetCompound(1, index);
        if (exchange) exchange->UpdatePetEntry(1, index);
        AddExperienceChange(id, WrappingSub(pet.experience, old));
        m_dirty = 1;
        return;
    }
    // A full bank takes no further pet, which also keeps the shift below from running into the
    // exchange partner's records. Id 0 would look like an empty record.
    if (m_petCount >= kOwnPets || m_petCount < 0 || id == 0) return;
    const int32_t key = rec.I32(7);
    const int32_t qualityPet = QualityOwnPetId();
    // The new pet goes before the first key that is not smaller: a key of 20 among 10, 20 and 30
    // lands at 1, ahead of the equal one.
    int at = 0;
    while (at < m_petCount && m_pets[at].sortKey < key) ++at;
    // Later records move up with their pictures; the free record at the end takes no loss.
    for (int i = m_petCount; i > at; --i) {
        // Running from the end down keeps each record from being overwritten before it has been
        // copied.
        m_pets[i] = m_pets[i - 1];
        m_petStateTime[i] = m_petStateTime[i - 1];
    }
    // A plain empty record and not Clear: after a shift the pointers left here are copies, and
    // their pictures now belong to the record one place up.
    m_pets[at] = CPetRecord{};
    m_petStateTime[at] = 0;
    CPetRecord& pet = m_pets[at];
    pet.id = id;
    pet.sortKey = key;
    ReadValues(pet, rec, 11, true);
    ConvertTextInPlace(pet.name);
    m_petList->InsertRow(pet.name, at);
    m_petList->SetRowColor(at, RowColour(pet));
    // Raised before FollowQualityPet and UpdatePetScroll: with 3 pets before, the one moved to
    // place 3 is only found once the count is 4.
    ++m_petCount;
    // The selected and the summoned pet stay on their pets.
    if (m_selectedPet >= at) ++m_selectedPet;
    if (m_summonedPet >= at) ++m_summonedPet;
    FollowQualityPet(qualityPet);
    UpdatePetScroll();
    TellPetCompound(1, at);
    if (exchange) exchange->UpdatePetEntry(1, at);
    m_dirty = 1;
}

void CPersonWnd::RemovePet(int index) {
    if (index < 0 || index >= m_petCount || index >= kOwnPets) return;
    const int32_t qualityPet = QualityOwnPetId();
    // Has to come before the shift, which overwrites the record's pointers to these pictures. It
    // also takes them out of the quality window.
    m_pets[index].FreePictures();
    for (int i = index; i + 1 < m_petCount && i + 1 < kOwnPets; ++i) {
        m_pets[i] = m_pets[i + 1];
        m_petStateTime[i] = m_petStateTime[i + 1];
    }
    // The last record's pictures moved down with it: it is only emptied.
    m_pets[m_petCount - 1] = CPetRecord{};
    m_petStateTime[m_petCount - 1] = 0;
    --m_petCount;
    UpdatePetScroll();
    // Removing the summoned pet leaves none summoned; one behind the removed pet moves down, so 3
    // becomes 2 when 1 goes.
    if (m_summonedPet == index)
        m_summonedPet = -1;
    else if (m_summonedPet > index)
        --m_summonedPet;
    m_petList->RemoveRow(index);
    // The quality window follows its pet, or closes with it, before the selection refills it.
    FollowQualityPet(qualityPet);
    // Reads the selection only after the list has dropped its row, so the number fits the shifted
    // records.
    SelectPet(m_petList->GetSelected());
    if (g_winGame) {
        TellPetCompound(10, index);
        if (CExchangeWnd* ex = g_winGame->m_exchangeWnd) ex->UpdatePetEntry(10, index);
        if (CSellWnd* stall = g_winGame->m_sellWnd) stall->RemovePet(index);
    }
    m_dirty = 1;
}

void CPersonWnd::SetPetSkill(CPetRecord& pet, const CRecordReader& rec) {
    const int32_t skillId = rec.I32(7);
    const uint8_t add = rec.U8(11);
    if (add == 0) {
        int slot = -1;
        for (int k = 0; k < CPetRecord::kSkills && slot < 0; ++k)
            if (pet.skills[k].skillId == skillId && skillId != 0) slot = k;
        if (slot >= 0) {
            if (CPicture* picture = pet.skillPictures[slot]) {
                if (CPetQualityWnd* quality = QualityWindow(false))
                    for (CPicture*& icon : quality->m_icons)
                        if (icon == picture) icon = nullptr;
                delete picture;
            }
            // Later skills close the gap together with their pictures, so the used slots stay in
            // one run from 0. With 4 skills and slot 1 removed, 2 and 3 move down and slot 3 is
            // emptied without deleting its picture, which slot 2 now owns.
            int k = slot;
            for (; k + 1 < CPetRecord::kSkills && pet.skills[k + 1].skillId != 0; ++k) {
                pet.skills[k] = pet.skills[k + 1];
                pet.skillPictures[k] = pet.skillPictures[k + 1];
            }
            pet.skills[k] = CPetSkill{};
            pet.skillPictures[k] = nullptr;
        }
    } else {
        // A known skill is left as it is, with its cooldown. An added id of 0 also ends here as
        // soon as there is a free slot, because free slots hold 0.
        for (const CPetSkill& s : pet.skills)
            if (s.skillId == skillId) return;
        for (int k = 0; k < CPetRecord::kSkills; ++k) {
            if (pet.skills[k].skillId != 0) continue;
            CPetSkill& s = pet.skills[k];
            s = CPetSkill{};
            s.skillId = skillId;
            s.addFlag = add;
            s.kind = rec.U8(12);
            s.baseCooldown = rec.I16(13);
            const int16_t cooldown = rec.I16(15);
            s.cooldownMs = cooldown > 0 ? cooldown * 1000 : 0;
            s.cooldownEnd = 0;
            rec.CopyBytes(17, s.name, sizeof s.name);
            if (!pet.skillPictures[k]) pet.skillPictures[k] = LoadPetSkillPicture(skillId);
            break;
        }
    }
    // The list's row is made the selected pet first, because the refill below shows SelectedPet
    // and not necessarily the pet just changed.
    const int row = m_petList->GetSelected();
    if (row >= 0 && row < m_petCount) m_selectedPet = row;
    RefillOpenQualityWindow();
    if (CPetCmdWnd* bar = g_winGame ? g_winGame->m_petCmdWnd : nullptr) bar->LoadSkillIcons();
}

void CPersonWnd::TakeSkillIds(CPetRecord& pet, const CRecordReader& rec) {
    for (int k = 0; k < CPetRecord::kSkills; ++k) {
        pet.skills[k].skillId = rec.I32(7 + 4 * size_t(k));
        if (pet.skills[k].skillId != 0 && !pet.skillPictures[k])
            pet.skillPictures[k] = LoadPetSkillPicture(pet.skills[k].skillId);
    }
}

// An open exchange takes the record alone, while a shop pet also goes on to the linked card.
// Without an exchange the card is emptied every time but filled only while a link is pending.
void CPersonWnd::ForeignPetValues(const CRecordReader& rec, int32_t id) {
    if (CExchangeWnd* ex = OpenExchange()) {
        m_exchangePetCount = ex->m_partnerPetCount;
        const int k = ex->FindPet(id);
        // A pet the exchange does not offer is ignored (an index of -1 would reach the own pets).
        if (k < 0 || k >= kOwnPets) return;
        CPetRecord& pet = m_pets[kExchangeBank + k];
        pet.id = id;
        ReadValues(pet, rec, 7, true);
        if (pet.special == 1) ex->UpdatePetEntry(23, k);
        return;
    }
    if (CBuyWnd* shop = OpenShop()) {
        m_shopPetCount = shop->m_petCount;
        const int i = shop->m_selectedPet;
        // The record does not say which shop place it is for; it goes to the one selected in the
        // shop, whose entry also takes the id.
        if (i >= 0 && i < CBuyWnd::kPets && i < kOwnPets) {
            CPetRecord& pet = m_pets[kShopBank + i];
            // Clear also frees the pictures of the pet held here before; TakeSkillIds loads one
            // only into an empty place.
            pet.Clear();
            shop->m_pets[i].petId = id;
            pet.id = id;
            ReadValues(pet, rec, 7, true);
        }
    }
    m_petCard->Clear();
    if (LinkPending()) {
        m_petCard->id = id;
        ReadValues(*m_petCard, rec, 7, true);
    }
}

void CPersonWnd::ForeignPetAptitudes(const CRecordReader& rec, int32_t id) {
    int32_t values[8];
    for (int k = 0; k < 8; ++k) values[k] = rec.I32(7 + 4 * size_t(k));
    if (CExchangeWnd* ex = OpenExchange()) {
        const int k = ex->FindPet(id);
        if (k < 0 || k >= kOwnPets) return;
        std::memcpy(m_pets[kExchangeBank + k].aptitude, values, sizeof values);
        CPetQualityWnd* quality = QualityWindow(true);
        const int shown = ex->m_lastPartnerPet;
        if (quality && ex->m_partnerPetCount > 0 && shown >= 0 && shown < kOwnPets) {
            FillQualityWindow(*quality, m_pets[kExchangeBank + shown]);
            quality->Show(true);
            ex->ShowPetQuality(shown);
        }
        return;
    }
    if (CBuyWnd* shop = OpenShop(); shop && shop->m_petCount > 0 && shop->m_selectedPet >= 0 &&
                                    shop->m_selectedPet < CBuyWnd::kPets) {
        // Searches the shop's bank by the id that ForeignPetValues stored; 0 is left out since
        // empty records hold it.
        for (int k = kShopBank; k < kPets; ++k)
            if (m_pets[k].id == id && id != 0) std::memcpy(m_pets[k].aptitude, values, sizeof values);
        if (CPetQualityWnd* quality = QualityWindow(true)) {
            quality->Show(true);
            shop->ShowPetQuality(shop->m_selectedPet);
        }
    }
    if (LinkPending()) {
        m_petCard->id = id;
        std::memcpy(m_petCard->aptitude, values, sizeof values);
        // The pictures go before the window takes the record, so that it never shows a freed one.
        m_petCard->FreePictures();
        // The window gets its numbers but no icons, because the pictures were just freed.
        // ForeignPetSkills loads them again and ShowLinkedPetCard puts them in.
        CPetQualityWnd* quality = QualityWindow(true);
        if (quality && m_petCard->id != -1) {
            FillQualityWindow(*quality, *m_petCard);
            quality->Show(true);
        }
    }
}

// Unlike the values and aptitudes, the skills go to one place only: an open shop ends the search
// even when no pet has the id.
void CPersonWnd::ForeignPetSkills(const CRecordReader& rec, int32_t id) {
    if (CExchangeWnd* ex = OpenExchange()) {
        const int k = ex->FindPet(id);
        if (k < 0 || k >= kOwnPets) return;
        TakeSkillIds(m_pets[kExchangeBank + k], rec);
        ex->ShowPetQuality(k);
        return;
    }
    if (CBuyWnd* shop = OpenShop()) {
        for (int k = kShopBank; k < kPets; ++k)
            if (m_pets[k].id == id && id != 0) {
                TakeSkillIds(m_pets[k], rec);
                // k counts from the start of m_pets and the shop from 0, so 23 becomes its pet 3.
                shop->ShowPetQuality(k - kShopBank);
                break;
            }
        return;
    }
    if (LinkPending()) TakeSkillIds(*m_petCard, rec);
}
