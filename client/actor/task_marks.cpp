// States, task marks, dodge marks and groups of a scene character.
#include "client/actor/perform_cache.h"
#include "client/actor/task_marks.h"

#include <cstring>

#include "client/actor/hero.h"
#include "client/actor/state_icons.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"

TaskTableEntry g_taskTable[kTaskTableSize];

namespace {

constexpr int kNpcType = 128;
constexpr int kMarkLayer = 2;
constexpr int kMarkTicks = 3;
constexpr int kMarkMode = 2;

// Without a hero no flag counts as set and the level is 0, so offers with a higher minimum level
// are passed over.
bool HeroHasFlag(int32_t quest) { return g_hero && g_hero->QuestFlag(quest); }
int HeroLevel() { return g_hero ? g_hero->m_level : 0; }

bool IsMark(int32_t slotValue) {
    // An empty slot is ruled out first, so it can't pass for a mark should a lookup give 0.
    return slotValue != 0 && (slotValue == GetPerformAnimation(kOwnTaskMark) ||
                              slotValue == GetPerformAnimation(kTableTaskMark) ||
                              slotValue == GetPerformAnimation(kSpecialTaskMark));
}

// Mark kind of one offer: 1 an open quest, 2 the special value 32, 3 the special value 31,
// 0 none. The first number that decides wins.
int OfferMarkKind(const TaskOffer& offer) {
    // With quests 0, 5, 32 the result is 1 while flag 5 is unset and 2 once it is set. 32 and 31
    // are tested first, so they never count as ordinary quests.
    for (int32_t n : offer.quests) {
        if (n == 0) continue;
        if (n == 32) return 2;
        if (n == 31) return 3;
        if (IsQuestNumber(n) && !HeroHasFlag(n)) return 1;
    }
    return 0;
}

}  // namespace

// The upper bound is the last bit of the hero's flag bytes; 0 is excluded because it stands for an
// empty place in an offer.
bool IsQuestNumber(int32_t quest) { return quest >= 1 && quest <= CHero::kQuestFlagBytes * 8 - 1; }

void UpdateNpcTaskMark(CCharacter* npc) {
    if (!npc || npc->cType != kNpcType || npc->m_taskOfferCount < 1) return;
    const int count = npc->m_taskOfferCount < CCharacter::kTaskOffers ? npc->m_taskOfferCount : CCharacter::kTaskOffers;
    for (int o = 0; o < count; ++o) {
        const TaskOffer& offer = npc->m_taskOffers[o];
        if (offer.minLevel > HeroLevel()) continue;
        const int kind = OfferMarkKind(offer);
        // Old marks go before a slot is sought, even when this offer has none to show. As this
        // repeats for each offer within the hero's level, the last of them settles what remains.
        for (int s = 0; s < CCharacter::kEffects; ++s)
            if (IsMark(npc->magic[s])) npc->ClearEffect(s);
        if (kind == 0) continue;
        const int slot = npc->FreeEffectSlot();
        if (slot < 0) continue;
        const int32_t mark = kind == 1 ? kOwnTaskMark : kind == 2 ? kTableTaskMark : kSpecialTaskMark;
        npc->SetEffect(slot, GetPerformAnimation(mark), kMarkTicks, kMarkMode, kMarkLayer);
    }
}

bool IsTableTaskOpen(int index) {
    if (index < 0 || index >= kTaskTableSize) return false;
    const TaskTableEntry& entry = g_taskTable[index];
    if (entry.minLevel > HeroLevel()) return false;
    const int count = entry.offerCount < CCharacter::kTaskOffers ? entry.offerCount : CCharacter::kTaskOffers;
    for (int o = 0; o < count; ++o) {
        const TaskOffer& offer = entry.offers[o];
        if (offer.minLevel > HeroLevel()) continue;
        // A quest is open when its own flag is unset and the one before it is set: 12 needs flag
        // 11 but not 12.
        for (int32_t n : offer.quests)
            if (IsQuestNumber(n) && !HeroHasFlag(n) && HeroHasFlag(n - 1)) return true;
    }
    return false;
}

// Age 0 means a free place and 1 starts a mark; when no place is free, the new dodge is dropped.
void CCharacter::ShowDodge() {
    for (int32_t& age : m_dodgeAge)
        if (age == 0) {
            age = 1;
            return;
        }
}

void CCharacter::MoveTaskOfferToFront(int quest) {
    const int count = m_taskOfferCount < kTaskOffers ? m_taskOfferCount : kTaskOffers;
    int found = -1, at = -1;
    // The break leaves only the inner loop, so if several offers hold the quest, the last one is
    // taken.
    for (int o = 0; o < count; ++o)
        for (int q = 0; q < kOfferQuests; ++q)
            if (m_taskOffers[o].quests[q] == quest) {
                found = o;
                at = q;
                break;
            }
    if (found < 0) return;
    // The copy must come before the shift, which overwrites the found place. With offers A, B, C
    // and quest 9 in C's 7, 8, 9, the order becomes C, A, B and C's quests 9, 7, 8.
    TaskOffer offer = m_taskOffers[found];
    std::memmove(&m_taskOffers[1], &m_taskOffers[0], sizeof(TaskOffer) * static_cast<size_t>(found));
    std::memmove(&offer.quests[1], &offer.quests[0], sizeof(int32_t) * static_cast<size_t>(at));
    offer.quests[0] = quest;
    m_taskOffers[0] = offer;
}

void CCharacter::UpdateTaskMarkFromTable(int32_t npcId) {
    if (cType != kNpcType) return;
    int index = -1;
    for (int i = 0; i < kTaskTableSize; ++i)
        if (g_taskTable[i].npcId == npcId) {
            index = i;
            break;
        }
    if (index < 0 || g_taskTable[index].offerCount < 1) return;
    const int32_t mark = GetPerformAnimation(kTableTaskMark);
    // Only the table mark is cleared here; the other two kinds stay in their slots.
    for (int s = 0; s < kEffects; ++s)
        if (magic[s] == mark) ClearEffect(s);
    const int slot = FreeEffectSlot();
    if (slot < 0) return;
    SetEffect(slot, IsTableTaskOpen(index) ? mark : 0, kMarkTicks, kMarkMode, kMarkLayer);
}

// Compares only as many characters as the label has, so "ab" matches a group "abc" and an empty
// label matches any group; null gives 0.
void CCharacter::UpdateSameGroup(const char* label) {
    m_sameGroup = label && std::strncmp(m_groupLabel, label, std::strlen(label)) == 0 ? 1 : 0;
}

void CCharacter::DrawStateIcons(WCanvas& canvas, int x, int y, int step, int rowGap) const {
    // Each row has its own x, so neither leaves gaps for the other, and skipped icons take no
    // room. From x 100 with step 20, row flags 1, 0, 1 draw at 100, 100 and 120.
    int x1 = x, x2 = x;
    const int count = m_stateCount < kStates ? m_stateCount : kStates;
    for (int i = 0; i < count; ++i) {
        const StateEntry& state = m_states[i];
        if (state.index < 0 || state.index >= kStateIcons) continue;
        CPicture* icon = g_stateIcons[state.index].big;
        if (!icon || !icon->m_data) continue;
        if (state.rowFlag) {
            canvas.SetPos(x1, y).Draw(icon->m_sprite, kDrawOpaque);
            x1 += step;
        } else {
            canvas.SetPos(x2, y + rowGap).Draw(icon->m_sprite, kDrawOpaque);
            x2 += step;
        }
    }
}
