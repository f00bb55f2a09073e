/*
 * Feeds server records and direct calls to the hero and checks the state they leave in g_hero. The
 * pet tests send record 44, whose leading sub-type byte adds, removes or changes a pet looked up
 * by its id; record 162 works in a similar way on the named entries. Each feed builds on what the
 * earlier ones left behind, so the order inside a test matters. The last two tests call the hero
 * directly, for the recent ids and for Reset.
 */
#include <cstring>

#include "client/character/person_wnd.h"
#include "tests/client/actor/actor_fixture.h"

namespace {

using Hero = ActorTest;

// Sends sub-type 1 of record 44. The same call serves for adding and renaming: an id the hero
// already has updates that pet and leaves the count alone.
void AddPet(ActorTest& t, int32_t id, const char* name) {
    std::vector<uint8_t> rec = ActorTest::Record(44, Bytes().U8(1).I32(id).Str(name));
    DispatchServerMessage(rec.data(), rec.size());
}

TEST_F(Hero, PetsAreAddedRenamedAndRemovedInPlace) {
    g_hero->m_mapId = 12;
    for (int id : {11, 22, 33}) AddPet(*this, id, "pet");
    EXPECT_EQ(g_hero->m_petCount, 3);
    EXPECT_EQ(g_hero->m_selectedPet, 0);
    // The record carries just an id and a name, so the 12 was copied from m_mapId, which has to be
    // set before the pets are added.
    EXPECT_EQ(g_hero->m_pets[2].values[HeroPetRecord::kMapId], 12);
    EXPECT_EQ(g_hero->m_pets[2].values[HeroPetRecord::kHpRingAngle], -1);
    AddPet(*this, 22, std::string(60, 'r').c_str());   // a known pet is renamed, name cut at 39
    EXPECT_EQ(std::strlen(g_hero->m_pets[1].name()), 39u);
    EXPECT_EQ(g_hero->m_petCount, 3);

    // The mode byte is read as signed: 0xFE becomes -2.
    Feed(44, Bytes().U8(6).I32(33).U8(0xFE));   // sub-type 6 changes the mode only
    EXPECT_EQ(g_hero->m_pets[2].values[HeroPetRecord::kMode], -2);
    EXPECT_EQ(g_hero->m_pets[2].values[HeroPetRecord::kCellX], 0);
    Feed(44, Bytes().U8(7).I32(33).I16(40).I16(50));
    EXPECT_EQ(g_hero->m_pets[2].values[HeroPetRecord::kCellY], 50);
    Feed(44, Bytes().U8(7).I32(99).I16(1).I16(1));   // an unknown pet is ignored

    Feed(44, Bytes().U8(0).I32(11));   // removing pet 1 of 3 moves the others up
    EXPECT_EQ(g_hero->m_pets[0].id(), 22);
    EXPECT_EQ(g_hero->m_pets[1].id(), 33);
    EXPECT_EQ(g_hero->m_pets[1].values[HeroPetRecord::kCellX], 40);
    EXPECT_EQ(g_hero->m_pets[2].id(), 0);
    EXPECT_EQ(g_hero->m_petCount, 2);
    EXPECT_EQ(g_hero->FindPet(33), 1);
    EXPECT_EQ(g_hero->FindPet(11), -1);
    Feed(44, Bytes().U8(0).I32(11));   // removing an absent pet changes nothing
    EXPECT_EQ(g_hero->m_petCount, 2);
    ASSERT_NE(g_winGame->m_personWnd, nullptr);
}

TEST_F(Hero, RemovingTheOnlyPetLeavesNoneSelected) {
    AddPet(*this, 5, "only");
    Feed(44, Bytes().U8(0).I32(5));
    EXPECT_EQ(g_hero->m_petCount, 0);
    EXPECT_EQ(g_hero->m_selectedPet, -1);
    EXPECT_FALSE(g_hero->HasSelectedPet());
}

TEST_F(Hero, PetsThePersonWindowKnowsBecomeItsCurrentPet) {
    CPersonWnd* person = g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    // The window must hold id 77 before the record arrives, as the match is made when the pet is
    // added. Afterwards m_summonedPet is the place in the window's list (4) and m_personPetIndex
    // the place in the hero's (0).
    person->m_pets[4].id = 77;
    AddPet(*this, 77, "known");
    EXPECT_EQ(g_hero->m_pets[0].known(), 1);
    EXPECT_EQ(person->m_summonedPet, 4);
    EXPECT_EQ(g_hero->m_personPetIndex, 0);
    Feed(44, Bytes().U8(3).I32(77).U8(9));   // a known pet keeps its seventh code
    EXPECT_EQ(g_hero->m_pets[0].values[HeroPetRecord::kSeventhCode], 0);
    Feed(44, Bytes().U8(0).I32(77));
    EXPECT_EQ(person->m_summonedPet, -1);
    EXPECT_EQ(g_hero->m_personPetIndex, -1);
}

TEST_F(Hero, NamedEntriesAreKeyedByTheirIdAsText) {
    // The key's four bytes, lowest first, are read as text: 'a' | 'b' << 8 is 0x6261, stored as 61
    // 62 00 00, which gives "ab".
    auto set = [&](int32_t key, const std::string& name) { Feed(162, Bytes().U8(1).I32(key).Str(name)); };
    set('a' | 'b' << 8, "first");
    set('a' | 'b' << 8, "renamed");
    EXPECT_EQ(g_hero->m_namedEntryCount, 1);
    EXPECT_STREQ(g_hero->m_namedEntries[0].key, "ab");
    EXPECT_STREQ(g_hero->m_namedEntries[0].name, "renamed");
    // A key whose first byte is 0 is the empty text: it matches every other such key.
    set(0x100, "empty one");
    set(0x200, "empty two");
    EXPECT_EQ(g_hero->m_namedEntryCount, 2);
    EXPECT_STREQ(g_hero->m_namedEntries[1].name, "empty two");
    // Two entries plus the 18 keys 'c' to 't' make 20, the full table.
    for (int i = 0; i < 18; ++i) set('c' + i, "more");
    EXPECT_EQ(g_hero->m_namedEntryCount, 20);
    set('a' | 'b' << 8, "refused");   // full: even an existing key keeps its name
    EXPECT_STREQ(g_hero->m_namedEntries[0].name, "renamed");
    Feed(162, Bytes().U8(2).I32('a' | 'b' << 8));
    EXPECT_EQ(g_hero->m_namedEntryCount, 19);
    // The entries behind the removed one move up, so place 0 now holds the entry with the empty
    // key.
    EXPECT_STREQ(g_hero->m_namedEntries[0].key, "");
    EXPECT_STREQ(g_hero->m_namedEntries[19].name, "");
    Feed(162, Bytes().U8(2).I32('z'));   // absent: nothing
    EXPECT_EQ(g_hero->m_namedEntryCount, 19);
}

TEST_F(Hero, RecentIdsKeepTheTenNewest) {
    g_hero->OnAnswerIdEntered("5");
    g_hero->OnAnswerIdEntered("7");
    g_hero->OnAnswerIdEntered("5");
    // An id entered again moves to the back instead of appearing twice.
    EXPECT_EQ(g_hero->m_recentIds, (std::deque<int32_t>{7, 5}));
    g_hero->OnAnswerIdEntered("no number");
    for (int id = 100; id < 110; ++id) g_hero->OnAnswerIdEntered(std::to_string(id).c_str());
    EXPECT_EQ(g_hero->m_recentIds.size(), 10u);
    // The ids 100 to 109 push out 7 and 5; the front is the oldest one kept.
    EXPECT_EQ(g_hero->m_recentIds.front(), 100);
}

TEST_F(Hero, ResetKeepsWhatSurvivesANewLogin) {
    g_hero->m_money = 900;
    g_hero->m_stamina = 40;
    std::strcpy(g_hero->m_mapName, "town");
    g_hero->m_id = 3;
    g_hero->m_level = 30;
    g_hero->m_nextLevelExp = 500;
    g_hero->m_stats200[0] = 1;
    g_hero->m_stats200[1] = 2;
    g_hero->m_recentIds.push_back(4);
    g_hero->SetQuestFlag(9, true);
    g_hero->Reset();
    EXPECT_EQ(g_hero->m_money, 900);
    EXPECT_EQ(g_hero->m_stamina, 40);
    EXPECT_STREQ(g_hero->m_mapName, "town");
    // Of these two values Reset clears the first and keeps the second.
    EXPECT_EQ(g_hero->m_stats200[0], 0);
    EXPECT_EQ(g_hero->m_stats200[1], 2);
    EXPECT_EQ(g_hero->m_id, 0);
    EXPECT_EQ(g_hero->m_level, 0);
    EXPECT_EQ(g_hero->m_nextLevelExp, 1u);
    EXPECT_EQ(g_hero->m_stepsPerRequest, 2);
    EXPECT_EQ(g_hero->m_selectedPet, -1);
    EXPECT_TRUE(g_hero->m_recentIds.empty());
    EXPECT_FALSE(g_hero->QuestFlag(9));
}

}  // namespace
