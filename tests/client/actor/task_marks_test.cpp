// Dodge marks, task offers and marks, the task table and the group label.
#include <cstring>
#include <initializer_list>

#include "client/actor/perform_cache.h"
#include "client/actor/character.h"
#include "client/actor/task_marks.h"
#include "tests/client/actor/actor_fixture.h"

namespace {

// Holds one NPC and drives its marks from two sources: the offers stored on the NPC itself, and
// the global g_taskTable, which is blanked before and after each test so that entries do not leak
// into the next one.
class TaskMarks : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        for (TaskTableEntry& e : g_taskTable) e = TaskTableEntry{};
        npc.id = 77;
        npc.cType = 128;
        // Level 10 is the limit the cases are built around: an offer with minLevel 9 counts, one
        // with 11 does not.
        g_hero->m_level = 10;
    }
    void TearDown() override {
        for (TaskTableEntry& e : g_taskTable) e = TaskTableEntry{};
        ActorTest::TearDown();
    }
    // Resets the whole offer first, so numbers from an earlier use do not remain behind a shorter
    // list. The list must fit the quests array, as nothing checks its length.
    static void Offer(TaskOffer& o, int level, std::initializer_list<int> quests) {
        o = TaskOffer{};
        o.minLevel = level;
        int i = 0;
        for (int q : quests) o.quests[i++] = q;
    }
    void AddOffer(int level, std::initializer_list<int> quests) {
        Offer(npc.m_taskOffers[npc.m_taskOfferCount++], level, quests);
    }
    // The marks the NPC shows, as perform ids.
    std::vector<int32_t> Marks() const {
        // Collected in slot order without removing duplicates, so a mark set twice would appear
        // twice and fail the comparison. The non-zero test keeps an empty slot from matching an id
        // whose animation is 0.
        std::vector<int32_t> out;
        for (int s = 0; s < CCharacter::kEffects; ++s)
            for (int32_t id : {kOwnTaskMark, kTableTaskMark, kSpecialTaskMark})
                if (npc.magic[s] != 0 && npc.magic[s] == GetPerformAnimation(id)) out.push_back(id);
        return out;
    }
    std::vector<int> Quests(int offer, int n) const {
        return std::vector<int>(npc.m_taskOffers[offer].quests, npc.m_taskOffers[offer].quests + n);
    }
    CCharacter npc;
};

}  // namespace

TEST_F(TaskMarks, AnEleventhDodgeShowsNothingMore) {
    for (int i = 0; i < 10; ++i) npc.ShowDodge();
    for (int age : npc.m_dodgeAge) EXPECT_EQ(age, 1);
    npc.m_dodgeAge[4] = 0;   // a finished mark frees its entry
    npc.m_dodgeAge[7] = 0;
    // Two entries are free for three calls: the first two calls restart entries 4 and 7 at age 1,
    // and the third finds no room and changes nothing.
    npc.ShowDodge();
    npc.ShowDodge();
    npc.ShowDodge();
    for (int age : npc.m_dodgeAge) EXPECT_EQ(age, 1);
}

TEST_F(TaskMarks, TheLastOfferWithinTheHerosLevelDecidesTheMark) {
    struct Case {
        const char* what;
        // Each offer is its minimum level followed by its quest numbers.
        std::vector<std::pair<int, std::vector<int>>> offers;
        std::vector<int> heroFlags;
        std::vector<int32_t> marks;
    };
    const Case cases[] = {
        {"an open quest", {{5, {0, 12}}}, {}, {kOwnTaskMark}},
        {"a quest already done", {{5, {12}}}, {12}, {}},
        {"0 then 32 even with every flag", {{5, {0, 32}}}, {12, 31, 32}, {kTableTaskMark}},
        {"31", {{5, {31, 12}}}, {}, {kSpecialTaskMark}},
        {"the first deciding number wins", {{5, {12, 32}}}, {}, {kOwnTaskMark}},
        {"a later offer overrides", {{5, {12}}, {9, {32}}}, {}, {kTableTaskMark}},
        {"an offer above the level is passed over", {{5, {12}}, {11, {32}}}, {}, {kOwnTaskMark}},
        {"numbers outside the flags are no quest", {{5, {-3, 8000, 100000}}}, {}, {}},
    };
    for (const Case& c : cases) {
        // Effects outlive an update in which no offer applies, so a mark left by the previous case
        // would show up in this one.
        npc.ClearEffects();
        npc.m_taskOfferCount = 0;
        std::memset(g_hero->m_questFlags, 0, sizeof g_hero->m_questFlags);
        for (int f : c.heroFlags) g_hero->SetQuestFlag(f, true);
        for (const auto& o : c.offers) {
            // Offer takes an initializer list and the case holds a vector, so the offer is made
            // empty here and its numbers are copied in afterwards, at count - 1 because the count
            // has already moved on.
            Offer(npc.m_taskOffers[npc.m_taskOfferCount++], o.first, {});
            for (size_t i = 0; i < o.second.size(); ++i) npc.m_taskOffers[npc.m_taskOfferCount - 1].quests[i] = o.second[i];
        }
        UpdateNpcTaskMark(&npc);
        EXPECT_EQ(Marks(), c.marks) << c.what;
    }
}

TEST_F(TaskMarks, AnOfferAboveTheLevelKeepsTheMarkAndOtherEffectsStay) {
    AddOffer(5, {12});
    UpdateNpcTaskMark(&npc);
    ASSERT_EQ(Marks(), std::vector<int32_t>{kOwnTaskMark});
    const int slot = 0;
    EXPECT_EQ(npc.mcount[slot], 3);
    EXPECT_EQ(npc.mflag[slot], 2);
    EXPECT_EQ(npc.m_magicLayer[slot], 2);

    npc.SetEffect(3, 4444, 1, 1, 1);   // an effect that is no mark
    // With minLevel 50 against hero level 10 no offer decides, so the present mark is kept. Once
    // the offer applies again and its quest 12 is done, the mark is removed, while effect 4444 in
    // slot 3 stays.
    npc.m_taskOffers[0].minLevel = 50;
    UpdateNpcTaskMark(&npc);
    EXPECT_EQ(Marks(), std::vector<int32_t>{kOwnTaskMark});
    npc.m_taskOffers[0].minLevel = 5;
    g_hero->SetQuestFlag(12, true);
    UpdateNpcTaskMark(&npc);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(npc.magic[3], 4444);

    npc.cType = 0;   // not an NPC: nothing
    // Quest 12 is open again and would earn a mark, so the empty result comes from cType alone.
    g_hero->SetQuestFlag(12, false);
    UpdateNpcTaskMark(&npc);
    EXPECT_TRUE(Marks().empty());
}

// Quest q in a table entry is open when flag q - 1 is set and flag q is not. IsTableTaskOpen takes
// the table index, 3 here, while UpdateTaskMarkFromTable takes the NPC id, 77.
TEST_F(TaskMarks, ATableTaskIsOpenWhenItsStepBeforeIsDone) {
    TaskTableEntry& e = g_taskTable[3];
    e.npcId = 77;
    e.offerCount = 1;
    Offer(e.offers[0], 1, {5, 9});
    g_hero->SetQuestFlag(4, true);
    g_hero->SetQuestFlag(5, true);
    EXPECT_FALSE(IsTableTaskOpen(3));   // 5 done, 9 waits for 8
    npc.UpdateTaskMarkFromTable(77);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(npc.mcount[0], 3);        // the slot is prepared all the same

    // Flag 4 is set and 5 no longer is, so quest 5 alone opens the entry although 9 still waits.
    g_hero->SetQuestFlag(5, false);
    EXPECT_TRUE(IsTableTaskOpen(3));
    npc.UpdateTaskMarkFromTable(77);
    EXPECT_EQ(Marks(), std::vector<int32_t>{kTableTaskMark});
    npc.UpdateTaskMarkFromTable(77);    // asked again: still one mark
    EXPECT_EQ(Marks(), std::vector<int32_t>{kTableTaskMark});

    e.offers[0].minLevel = 11;          // above the hero's level
    EXPECT_FALSE(IsTableTaskOpen(3));
    e.offers[0].minLevel = 1;
    e.offers[0].quests[0] = 8000;       // no flag number: never open, reads no flag
    e.offers[0].quests[1] = 0;
    EXPECT_FALSE(IsTableTaskOpen(3));
    EXPECT_FALSE(IsTableTaskOpen(-1));
    // The table size is one past the last index; like -1, it gives false.
    EXPECT_FALSE(IsTableTaskOpen(kTaskTableSize));

    // Quest 1 needs flag 0, the first flag.
    e.offers[0].quests[0] = 1;
    g_hero->SetQuestFlag(0, true);
    EXPECT_TRUE(IsTableTaskOpen(3));
}

// The offer holding the number moves to the front and the ones before it shift back by one; inside
// that offer the number moves to the front in the same way.
TEST_F(TaskMarks, MovingAQuestToTheFrontReordersOffersAndNumbers) {
    AddOffer(1, {1, 2});
    AddOffer(1, {3, 5, 7, 9});
    AddOffer(1, {4});
    AddOffer(1, {7, 8});   // the last offer holding 7 moves
    npc.MoveTaskOfferToFront(5);
    EXPECT_EQ(Quests(0, 4), (std::vector<int>{5, 3, 7, 9}));
    EXPECT_EQ(Quests(1, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Quests(2, 1), (std::vector<int>{4}));
    EXPECT_EQ(Quests(3, 2), (std::vector<int>{7, 8}));

    // Both offer 0 and offer 3 hold 7. Offer 3 is taken, and 5, 3, 7, 9 keeps its inner order as
    // it shifts to place 1.
    npc.MoveTaskOfferToFront(7);
    EXPECT_EQ(Quests(0, 2), (std::vector<int>{7, 8}));
    EXPECT_EQ(Quests(1, 4), (std::vector<int>{5, 3, 7, 9}));

    npc.m_taskOfferCount = 1;
    npc.m_taskOffers[0] = TaskOffer{};
    AddOffer(1, {});
    // Setting the count back makes the next AddOffer write to place 0, leaving one counted offer;
    // the move then changes only the order of its numbers.
    npc.m_taskOfferCount = 0;
    AddOffer(1, {3, 5, 7, 9});
    npc.MoveTaskOfferToFront(7);
    EXPECT_EQ(Quests(0, 4), (std::vector<int>{7, 3, 5, 9}));
    npc.MoveTaskOfferToFront(42);       // nobody holds it
    EXPECT_EQ(Quests(0, 4), (std::vector<int>{7, 3, 5, 9}));
}

// The argument must be a prefix of the stored label: the empty string matches, while a longer
// string or null does not. UpdateSameGroup has to run first, since IsSameGroup takes no text and
// reports the outcome of that comparison.
TEST_F(TaskMarks, TheGroupLabelComparesItsPrefix) {
    std::strcpy(npc.m_groupLabel, "ABCD");
    const std::pair<const char*, int> cases[] = {{"AB", 1}, {"", 1}, {"ABCD", 1}, {"ABCDE", 0}, {"B", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        npc.UpdateSameGroup(c.first);
        EXPECT_EQ(npc.IsSameGroup(), c.second) << (c.first ? c.first : "(none)");
    }
}
