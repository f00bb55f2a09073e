// The scene records: a table of records and the calls they make on a small scene, then the
// rules that a table cannot show (deferral, the hero entering the game, the map change).
#include <cstdlib>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/actor/screen_effect_list.h"
#include "client/dispatch/scene_dispatch.h"
#include "client/login/licence_wnd.h"
#include "tests/support/call_log.h"
#include "client/game/setting_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include "tests/client/dispatch/routing_table.h"
#include "tests/client/dispatch/scene_fixture.h"
#include "client/actor/task_marks.h"
#include "tests/support/chat_lines.h"

namespace {

TEST_F(SceneTest, EveryRowOfTheSceneTableMakesItsCalls) {
    const bool print = std::getenv("DISPATCH_TABLE_PRINT") != nullptr;
    CheckRoutingRows(LoadRoutingTable("scene_table.txt"), print, [this](const RoutingRow& row) {
        TearDown();
        SetUp();
        Feed(row.record);
        return Effects();
    });
}

// A busy character keeps the record and shows it once its action ends: the copy replayed
// through the main dispatcher makes the change then, and nothing before.
bool OnTileList(const MapSlot& slot, const CCharacter* c) {
    if (slot.main == c) return true;
    for (const OccupantNode* n = slot.occupants; n; n = n->next)
        if (n->character == c) return true;
    return false;
}

// A person who leaves the scene leaves the list of the tile it stood on, not of its cell.
TEST_F(SceneTest, APersonWhoLeavesIsTakenOffItsTileList) {
    CCharacter* person = g_characters[0];
    const int tileX = person->cur_x2, tileY = person->cur_y2;
    ASSERT_NE(tileX, person->x);
    ASSERT_TRUE(OnTileList(g_winGame->m_map.TileSlot(tileX, tileY), person));
    Feed(ShortRecord(120, Bytes().I32(2001)));
    EXPECT_FALSE(OnTileList(g_winGame->m_map.TileSlot(tileX, tileY), person));
}

TEST_F(SceneTest, AWanderingCharacterKeepsTheRecordUntilItIsReplayed) {
    CCharacter* busy = At(1);
    Feed(ShortRecord(42, Bytes().I32(2002).U8(25)));
    EXPECT_EQ(busy->m_lifeBar, 50);
    ASSERT_EQ(busy->m_deferred.size(), 1u);
    EXPECT_EQ(busy->m_deferred[0].size(), static_cast<size_t>(CCharacter::kDeferredBytes));
    EXPECT_EQ(busy->m_serverActive, 1);

    // Home again, a later record still waits behind the first.
    busy->m_wanderStep = 0;
    Feed(ShortRecord(42, Bytes().I32(2002).U8(51)));
    EXPECT_EQ(busy->m_deferred.size(), 2u);

    std::vector<uint8_t> replay(kRecordBufferSize, 0);
    std::copy(busy->m_deferred[0].begin(), busy->m_deferred[0].end(), replay.begin());
    busy->m_replaying = 1;
    Feed(replay);
    EXPECT_EQ(busy->m_lifeBar, 25);   // the head bar now shows half
    EXPECT_EQ(busy->m_serverActive, 0);
}

// The hero is never deferred (except for record 74), and the mount record defers nobody.
TEST_F(SceneTest, TheHeroAndMountsAreNotDeferred) {
    g_heroCharacter->m_wanderStep = '1';
    Feed(ShortRecord(42, Bytes().I32(1000).U8(9)));
    EXPECT_EQ(g_heroCharacter->m_lifeBar, 9);
    Feed(ShortRecord(98, Bytes().I32(2002).I32(77).I16(0).I32(3).I16(0)));
    EXPECT_EQ(At(1)->m_mountId, 77);
    Feed(ShortRecord(74, Bytes().I32(1000).I16(5)));
    EXPECT_EQ(g_heroCharacter->m_deferred.size(), 1u);
}

// A person record for the hero. `id` is the person's id.
std::vector<uint8_t> HeroArrives(int32_t id, int x = 40, int y = 41, int32_t teamKey = 0, int marker = 0) {
    return ShortRecord(105, Bytes().U8(0).I32(id).I16(x).I16(y).U8(3).U8(marker).U8(1).I32(210).I16(0).U8(60).Zeros(4)
                                .U8(0).I32(teamKey).Raw(std::string("Hero") + std::string(12, '\0')).Str(""));
}

class HeroEntersTheGame : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
        g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
        g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
        g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
        g_staffWnd = new CStaffWnd(nullptr, 0, 0, 0, 0);
        g_licenceWnd = new CLicenceWnd(nullptr, 0, 0, 0, 0);
        std::strcpy(g_winGame->m_accountName, "player");
        std::strcpy(g_winGame->m_password, "secret");
        g_heroCharacter->id = -1;   // as after login
        call_log::Clear();
    }
    void TearDown() override {
        delete g_staffWnd;
        g_staffWnd = nullptr;
        delete g_licenceWnd;
        g_licenceWnd = nullptr;
        SceneTest::TearDown();
    }
    bool PagesGone() const {
        return !g_serverWnd && !g_loginWnd && !g_newLoginWnd && !g_selPersonWnd && !g_staffWnd && !g_licenceWnd;
    }
};

TEST_F(HeroEntersTheGame, TheFirstPersonAfterLoginIsTheHero) {
    Feed(HeroArrives(777));
    CCharacter* hero = g_heroCharacter;
    EXPECT_EQ(hero->id, 777);
    EXPECT_EQ(hero->iFlag, 1);
    EXPECT_EQ(hero->is_player, 2);
    EXPECT_STREQ(hero->charname, "Hero");
    EXPECT_TRUE(PagesGone());
    EXPECT_TRUE(g_winGame->IsOpen());
    EXPECT_EQ(std::string(g_winGame->m_accountName, sizeof g_winGame->m_accountName), std::string(41, '\0'));
    EXPECT_EQ(std::string(g_winGame->m_password, sizeof g_winGame->m_password), std::string(20, '\0'));
    EXPECT_EQ(CallsOf("PlaySoundEffect"), std::vector<std::string>{"PlaySoundEffect(810010)"});
    // Everybody else left the scene; the NPC's cell is free again.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(i)->id, -1) << i;
    EXPECT_EQ(CallsOf("CMapGrid::ClearBlock"), std::vector<std::string>{"CMapGrid::ClearBlock(20,20)"});
    EXPECT_EQ(g_characterCount, 0);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 50);
    // The ground is rendered at once around the new view, which the canvas is then kept for.
    const CMapGrid& grid = g_winGame->m_map;
    EXPECT_EQ(g_winGame->m_groundRenderTile[0].load(), grid.m_viewTileX - 10);
    EXPECT_EQ(g_winGame->m_groundRenderTile[1].load(), grid.m_viewTileY);
    EXPECT_EQ(g_winGame->m_groundRequest.load(), 0);
}

TEST_F(HeroEntersTheGame, LaterRecordsForTheHeroPlaceItAgainAndOthersOnlyJoin) {
    Feed(HeroArrives(777));
    g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);   // a page that came back meanwhile
    call_log::Clear();
    Feed(HeroArrives(888, 50, 51));   // somebody else
    EXPECT_EQ(g_heroCharacter->id, 777);
    EXPECT_NE(g_serverWnd, nullptr);
    EXPECT_EQ(g_characterCount, 1);
    EXPECT_TRUE(CallsOf("PlaySoundEffect").empty());
    call_log::Clear();
    Feed(HeroArrives(777, 60, 61));   // the hero again: no start sound, its old cell left
    EXPECT_EQ(g_serverWnd, nullptr);
    EXPECT_TRUE(CallsOf("PlaySoundEffect").empty());
    EXPECT_EQ(CallsOf("CMapGrid::RemoveFromTile"), std::vector<std::string>{"CMapGrid::RemoveFromTile(-1,61,777)"});
    EXPECT_EQ(g_heroCharacter->x, 60);
}

// A player's team key is its player number (what "team +", "exchange" and the roster use); the
// hero's own record takes it too, a marked character (an NPC) does not.
TEST_F(HeroEntersTheGame, APlayersTeamKeyIsItsPlayerNumber) {
    Feed(HeroArrives(777, 40, 41, 1201));
    EXPECT_EQ(g_heroCharacter->real_id, 1201);
    Feed(HeroArrives(888, 50, 51, 1202));
    Feed(HeroArrives(999, 52, 53, 1203, 129));
    const CCharacter* player = nullptr;
    const CCharacter* marked = nullptr;
    for (CCharacter* c : g_characters) {
        if (c && c->id == 888) player = c;
        if (c && c->id == 999) marked = c;
    }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(player->real_id, 1202);
    EXPECT_EQ(marked->real_id, 0);
}

// With WriteLog on, the hero's entry leaves its steps in log.txt.
TEST_F(HeroEntersTheGame, TheEntryIsLoggedStepByStepWhileWriteLogIsOn) {
    test_support::TempDir folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const uint8_t savedWriteLog = g_writeLog;
    g_writeLog = 1;
    Feed(HeroArrives(777));
    g_writeLog = 0;
    Feed(HeroArrives(888));   // not logged
    g_writeLog = savedWriteLog;
    std::ifstream in("log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::current_path(previous);
    const std::vector<std::string> expected = {
        " *** cmd in ***", "a new person", " ---- is main role ----- ", "clear charactor pet", "Clear Magic",
        "Clear up  magic", "set world pos", "delete selperson menu", "delete server menu", "delete staff menu",
        "delete login menu", "delete newlogin menu", "game set active", "find person", "init person", "insert person",
        "load person img", "*** cmd exit ***"};
    EXPECT_EQ(lines, expected);
}

TEST_F(HeroEntersTheGame, NegativeCellsAreRefusedAndChangeNothing) {
    Feed(HeroArrives(777, 0x8000, 5));
    EXPECT_EQ(g_heroCharacter->id, -1);
    EXPECT_FALSE(PagesGone());
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]).size(), 1u);
}

TEST_F(SceneTest, AFullSceneShowsNoNewPersonsItemsOrFigures) {
    for (int i = 5; i < kMaxCharacters; ++i) {
        g_characters[i] = new CCharacter();
        g_characters[i]->id = 10000 + i;
    }
    Feed(HeroArrives(888));
    Feed(ShortRecord(46, Bytes().I32(4001).I16(3).I16(4).I32(777).U8(1).I32(5).Str("Sword")));
    Feed(ShortRecord(136, Bytes().I16(3).I16(4).Zeros(4).I16(6).I16(7).U8(1).I32(10002)));
    EXPECT_TRUE(CallsOf("CMapGrid::AddToCell").empty());
    EXPECT_TRUE(CallsOf("CMapGrid::MoveToTile").empty());
    EXPECT_EQ(g_characterCount, 4);
    // A freed slot is used again.
    g_characters[100]->id = -1;
    Feed(HeroArrives(888));
    EXPECT_EQ(g_characters[100]->id, 888);
}

TEST_F(SceneTest, AnAttackOnTheHeroSelectsTheAttackerUnlessASelectionStands) {
    Feed(ShortRecord(66, Bytes().I32(2001).I32(9).U8(3).U8(4).U8(2).I32(1000)));
    EXPECT_EQ(g_selectedCharacter, At(0));
    EXPECT_EQ(g_targetCharacter, At(0));
    EXPECT_EQ(g_hero->m_lastAttackerId, 2001);
    // The monster's attack leaves the standing selection alone.
    Feed(ShortRecord(65, Bytes().I32(2004).I32(9).U8(3).U8(4).U8(2).I32(1000)));
    EXPECT_EQ(g_selectedCharacter, At(0));
    // Once the selected one is ending, the next attacker takes its place.
    At(0)->m_ending = 1;
    Feed(ShortRecord(65, Bytes().I32(2004).I32(9).U8(3).U8(4).U8(2).I32(1000)));
    EXPECT_EQ(g_selectedCharacter, At(3));
    EXPECT_EQ(g_winGame->m_attackPairCount, 2);
}

TEST_F(SceneTest, TheHerosOwnMovesAreNotRepeatedWhileShownLocally) {
    g_localAction = 1;
    Feed(ShortRecord(64, Bytes().I32(1000).I32(0).U8(94)));
    Feed(ShortRecord(64, Bytes().I32(1000).I32(0).U8(7)));
    Feed(ShortRecord(65, Bytes().I32(1000).I32(9).U8(3).U8(4).U8(2).I32(2001)));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(g_heroCharacter->QueuedSteps(), 0);
    EXPECT_EQ(g_heroCharacter->status, 11);
    g_playMode = 1;   // a replay shows them all
    Feed(ShortRecord(64, Bytes().I32(1000).I32(0).U8(7)));
    EXPECT_EQ(Effects(), std::vector<std::string>{"ring 1000: 67"});
}

std::vector<uint8_t> MapChange(int map, int x, int y, const std::string& name) {
    return ShortRecord(60, Bytes().I16(map).I16(x).I16(y).Str(name));
}

// After a character's creation the first map change sends the two hot-key lines; the next one
// sends nothing.
TEST_F(SceneTest, TheFirstMapChangeAfterACreationSetsTheHotKeysOnce) {
    g_winGame->m_createPending = 1;
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[4] = 9;
    bag.m_templateIds[4] = 300;
    std::strcpy(bag.m_names[4], "\xd0\xd0\xbe\xfc\xc9\xa2");
    Feed(MapChange(101, 30, 31, "Harbour"));
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0], "key 1 \xd0\xd0\xbe\xfc\xc9\xa2\r\n");
    EXPECT_EQ(m_sent[1], "key 2 \xbb\xd8\xb3\xc7\xb7\xfb\r\n");
    // The hot keys hold them too: the first from the bag, the second (not in the bag) empty.
    ASSERT_NE(g_winGame->m_skillWnd, nullptr);
    EXPECT_EQ(g_winGame->m_skillWnd->m_hotKeys[0].templateId, 300);
    EXPECT_EQ(g_winGame->m_skillWnd->m_hotKeys[0].position, 4);
    EXPECT_EQ(g_winGame->m_skillWnd->m_hotKeys[1].templateId, 0);
    EXPECT_EQ(g_hero->m_mapId, 101);
    EXPECT_STREQ(g_hero->m_mapName, "Harbour");
    EXPECT_EQ(CallsOf("CMapGrid::Load"), std::vector<std::string>{"CMapGrid::Load(\"map/0101\")"});
    m_sent.clear();
    Feed(MapChange(102, 30, 31, "Hills"));
    EXPECT_TRUE(m_sent.empty());
}

// A screen effect the server started on a cell of the map ends when the hero changes map; one at
// a screen point plays on.
TEST_F(SceneTest, AMapChangeEndsTheScreenEffectsOnTheCellsOfTheMapLeft) {
    Feed(ShortRecord(162, Bytes().U8(19).I32(7001).I32(-1).I32(30).I32(31)));  // on cell (30, 31)
    Feed(ShortRecord(162, Bytes().U8(19).I32(7002).I32(-1).I32(0).I32(0)));    // at the screen's middle
    ASSERT_NE(g_winGame->m_screenEffects, nullptr);
    ASSERT_EQ(g_winGame->m_screenEffects->m_effectEntries.size(), 2u);
    Feed(MapChange(102, 30, 31, "Hills"));
    ASSERT_EQ(g_winGame->m_screenEffects->m_effectEntries.size(), 1u);
    EXPECT_EQ(g_winGame->m_screenEffects->m_effectEntries[0].id, 7002);
}

// The world map is made on its first use: a map change does not make it (nor load its pack).
TEST_F(SceneTest, AMapChangeLeavesTheWorldMapToItsFirstUse) {
    ASSERT_EQ(g_winGame->m_worldMapWnd, nullptr);
    Feed(MapChange(101, 30, 31, "Harbour"));
    EXPECT_EQ(g_winGame->m_worldMapWnd, nullptr);
    EXPECT_EQ(g_hero->m_mapId, 101);
}

TEST_F(SceneTest, AnInstanceMapIsMarkedByLanguageLine405) {
    SetLanguageLine(405, "INS:");
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 55;
    g_hero->m_pets[0].values[HeroPetRecord::kState] = 2;
    g_hero->m_pets[1].values[HeroPetRecord::kId] = 56;
    g_hero->m_pets[1].values[HeroPetRecord::kState] = 1;
    Feed(ShortRecord(60, Bytes().I16(10001).I16(9).I16(203).I16(4).I16(5).Raw("INS:").Str("A very long instance name")));
    EXPECT_EQ(g_hero->m_instanceFlag, 1);
    EXPECT_EQ(g_hero->m_mapValue, 9);
    EXPECT_EQ(g_hero->m_mapId, 203);
    EXPECT_STREQ(g_hero->m_mapName, "A very long instanc");   // 19 bytes
    EXPECT_EQ(g_hero->m_pets[0].values[HeroPetRecord::kMapId], 203);   // it follows the hero
    EXPECT_EQ(g_hero->m_pets[1].values[HeroPetRecord::kMapId], 0);
    Feed(MapChange(101, 1, 1, "INS-Plain"));
    EXPECT_EQ(g_hero->m_instanceFlag, 0);
    EXPECT_STREQ(g_hero->m_mapName, "INS-Plain");
}

// Looks of a full person form: colours converted from RGB565, the headwear rule, and a posture
// of 50 chosen by the body.
TEST_F(SceneTest, AFullPersonFormFillsLooksAndColours) {
    Bytes look;
    look.I16(0xF800).I16(3).I16(0x07E0).I16(11).I16(0).I16(12).I16(0).I16(1001).I16(0x001F).I16(14)
        .I16(0).I16(15).I16(0).I16(16).I16(0).I16(17).I16(0).U8(50).U8(2).I16(0).I16(0);
    Bytes rec;
    rec.U8(10).I32(5001).I16(8).I16(9).U8(1).U8(0).U8(1).I16(0).I32(10102);
    for (uint8_t b : look.Get()) rec.U8(b);
    rec.U8(1).U8(2).U8(3).U8(0).I32(0).Raw(std::string(16, '\0')).Str("");
    Feed(ShortRecord(105, rec));
    CCharacter* c = g_characters[5];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, 5001);
    EXPECT_EQ(c->cloth, 10102);
    EXPECT_EQ(c->hair, 6);    // headwear 1001 becomes hair 6
    EXPECT_EQ(c->m_faceId, 0);    // look 3
    EXPECT_EQ(c->m_equipId, 11);  // look 1
    EXPECT_EQ(c->m_equip2Id, 12); // look 2
    EXPECT_EQ(c->m_portraitId, 14);
    EXPECT_EQ(c->m_bodyOverride, 15);
    EXPECT_EQ(c->m_mPartId, 16);
    EXPECT_EQ(c->m_tPartId, 17);
    EXPECT_EQ(c->m_partColours[0], 0xF80000);
    EXPECT_EQ(c->m_partColours[6], 0xF80000);
    EXPECT_EQ(c->m_partColours[5], 0x0000F8);   // exchanged with part 9 by the rule
    EXPECT_EQ(c->m_partColours[9], 0x00FC00);
    EXPECT_EQ(c->weapon, 70);   // 101 is odd
    EXPECT_EQ(c->m_lifeBar, 3);
    EXPECT_EQ(g_characterCount, 5);
}

TEST_F(SceneTest, StateListsFillUpdateAndClearTheStateSlots) {
    auto states = [&](int mode, std::initializer_list<std::pair<int32_t, int>> entries) {
        Bytes b;
        b.I32(2001);
        for (auto [id, level] : entries) b.I32(id).U8(level).U8(0);
        b.U8(mode);
        Feed(ShortRecord(111, b));
    };
    CCharacter* c = At(0);
    states(1, {{50105, 1}, {32541, 2}});
    // An effect slot per state: the level becomes its ticks, the mode its flag.
    EXPECT_EQ(c->magic[0], GetPerformAnimation(50105));
    EXPECT_EQ(c->mcount[1], 2);
    EXPECT_EQ(c->mflag[1], 1);
    states(1, {{32549, 7}});   // the same family: an update
    EXPECT_EQ(c->mcount[1], 7);
    EXPECT_EQ(c->magic[2], 0);
    states(0, {{50105, 0}, {77777, 0}});   // removal; an unknown state changes nothing
    EXPECT_EQ(c->magic[0], 0);
    EXPECT_NE(c->magic[1], 0);
    states(2, {{840013, 0}});
    EXPECT_EQ(g_winGame->m_state840013, 1);
    states(1, {{810021, 0}});
    EXPECT_EQ(g_winGame->m_screenShake.m_framesLeft, 60u);
    g_winGame->m_screenShake.m_framesLeft = 5;   // a shake that still runs is not restarted
    states(1, {{810021, 0}});
    EXPECT_EQ(g_winGame->m_screenShake.m_framesLeft, 5u);
    EXPECT_EQ(g_heroCharacter->m_shaking, 1);
}

TEST_F(SceneTest, StealthEndsTheHoverOfAnotherCharacter) {
    g_hoverCharacter = At(0);
    Feed(ShortRecord(111, Bytes().I32(2001).I32(9000).U8(0).U8(0).U8(1)));
    EXPECT_EQ(g_hoverCharacter, nullptr);
    EXPECT_EQ(At(0)->m_stealthed, 1);
}

TEST_F(SceneTest, TaskOffersMoveKnownQuestsToTheFrontAndStopAtTheFirstUnknown) {
    g_hero->m_questFlags[100 >> 3] |= 1 << (100 & 7);
    Feed(ShortRecord(113, Bytes().I32(2003).U8(5).I16(0).I16(100).I16(101).I16(100)));
    CCharacter* npc = At(2);
    EXPECT_EQ(npc->m_taskOfferCount, 1);
    // 100 is done and moves to the front; 101 is open and stops the scan.
    EXPECT_EQ(std::vector<int32_t>(npc->m_taskOffers[0].quests, npc->m_taskOffers[0].quests + 4),
              (std::vector<int32_t>{100, 0, 101, 100}));
    // An offer above the hero's level is not scanned; more than 30 ids are cut.
    Bytes many;
    many.I32(2003).U8(50);
    for (int i = 0; i < 40; ++i) many.I16(100);
    call_log::Clear();
    Feed(ShortRecord(113, many));
    EXPECT_EQ(npc->m_taskOfferCount, 2);
    // The first offer's known 100 moves the last offer that holds 100, the new one, to the front.
    EXPECT_EQ(npc->m_taskOffers[0].minLevel, 50);
    EXPECT_EQ(npc->m_taskOffers[0].quests[29], 100);
    EXPECT_EQ(npc->m_taskOffers[1].minLevel, 5);
    // The task table keeps offers of NPCs out of view as well.
    Feed(ShortRecord(114, Bytes().I32(4242).U8(3).I16(7)));
    EXPECT_EQ(g_taskTable[0].npcId, 4242);
    EXPECT_EQ(g_taskTable[0].offers[0].quests[0], 7);
}

// The scan walks the offers as the record found them: a known quest moving its offer to the
// front does not hand the rest of the scan another offer's ids, whose moves would put the
// offers in another order and make the NPC show the mark of the wrong one.
TEST_F(SceneTest, TaskOffersAreScannedAsTheyStoodWhenTheRecordCame) {
    for (int known : {11, 20}) g_hero->m_questFlags[known >> 3] |= 1 << (known & 7);
    Feed(ShortRecord(113, Bytes().I32(2003).U8(1).I16(10).I16(11)));
    Feed(ShortRecord(113, Bytes().I32(2003).U8(1).I16(20).I16(32)));
    const CCharacter* npc = At(2);
    ASSERT_EQ(npc->m_taskOfferCount, 2);
    auto quests = [&](int offer) {
        return std::vector<int32_t>(npc->m_taskOffers[offer].quests, npc->m_taskOffers[offer].quests + 3);
    };
    // 20 is known and moves its offer to the front; 32 ends that offer's scan.
    EXPECT_EQ(quests(0), (std::vector<int32_t>{20, 32, 0}));
    EXPECT_EQ(quests(1), (std::vector<int32_t>{10, 11, 0}));
    // The last offer decides the mark: 10 is open, the NPC has a task for the hero.
    std::vector<int32_t> marks;
    for (int s = 0; s < CCharacter::kEffects; ++s)
        for (int32_t id : {kOwnTaskMark, kTableTaskMark, kSpecialTaskMark})
            if (npc->magic[s] != 0 && npc->magic[s] == GetPerformAnimation(id)) marks.push_back(id);
    EXPECT_EQ(marks, (std::vector<int32_t>{kOwnTaskMark}));
}

TEST_F(SceneTest, RemovalWithEndEffectsKeepsTheIdUntilTheAnimationEnds) {
    Feed(ShortRecord(120, Bytes().I32(2001).I32(3).U8(1).U8(2)));
    EXPECT_EQ(At(0)->id, 2001);
    EXPECT_EQ(At(0)->m_ending, 1);
    EXPECT_EQ(At(0)->m_endEffect[1], -1);
    EXPECT_EQ(g_characterCount, 3);
    Feed(ShortRecord(120, Bytes().I32(2003)));
    EXPECT_EQ(At(2)->id, -1);
}

TEST_F(SceneTest, ImageFiguresFaceTheirDigitAndDigitZeroFacesDirectionSeven) {
    const int digits[][4] = {{1, 0, 5, 7}, {3, 2, 6, 8}, {0, 7, 5, 6}, {4, 3, 6, 7}};  // digit, facing, dest x, y
    for (const auto& d : digits) {
        TearDown();
        SetUp();
        Feed(ShortRecord(136, Bytes().I16(3).I16(4).Zeros(4).I16(6).I16(7).U8(d[0]).I32(10002)));
        CCharacter* c = g_characters[5];
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->LastDir, d[1]) << d[0];
        EXPECT_EQ(c->end_x, d[2]) << d[0];
        EXPECT_EQ(c->end_y, d[3]) << d[0];
        EXPECT_EQ(c->cType, 64);
        EXPECT_EQ(c->action, 6);
    }
}

TEST_F(SceneTest, TheServerTickBaseCountsBackFromNow) {
    Feed(ShortRecord(116, Bytes().I32(10)));
    const uint32_t now = timeGetTime();
    // At least the second the server counted, give or take the time this test took.
    EXPECT_GE(now - g_mainWindow->m_serverTickBase, 1000u);
    EXPECT_LT(now - g_mainWindow->m_serverTickBase, 60000u);
}

}  // namespace

namespace {

// The hero waits for its position: record 95 puts its figure back on the server's walk end and
// drops the steps queued since, logging the remaining steps when they do not end on the end cell.
TEST_F(SceneTest, AFacingRecordWhileAWalkIsOutstandingCorrectsTheHerosPosition) {
    CCharacter* hero = g_heroCharacter;
    hero->QueueSteps("1117", 0);   // ends on (8, 6)
    hero->CountDir = 0;            // stepping: not idle
    g_hero->m_walkOutstanding = 1;
    g_hero->m_walkEndX = 7;
    g_hero->m_walkEndY = 6;
    g_hero->m_walkRingEnd = 2;
    // One step of the walk moved the committed view.
    g_mainWindow->base_canvas_x = 96 + 48;
    g_mainWindow->MoveCanvasTo(96 + 48, 64);
    Feed(ShortRecord(95, Bytes().I32(1000).U8(3).I32(0)));
    EXPECT_EQ(hero->x, 7);
    EXPECT_EQ(hero->y, 6);
    // The view is computed afresh around that cell: the committed view goes home with the canvas.
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);
    EXPECT_EQ(g_mainWindow->base_canvas_y, 64);
    EXPECT_EQ(g_mainWindow->m_viewX, 96);
    EXPECT_EQ(hero->begin, 2);
    EXPECT_EQ(hero->LastDir, 2);
    EXPECT_EQ(hero->CountDir, -2);
    EXPECT_EQ(hero->action, 6);
    const MapSlot& cell = g_winGame->m_map.CellSlot(7, 6);
    ASSERT_NE(cell.occupants, nullptr);
    EXPECT_EQ(cell.occupants->character, hero);
    // Steps 2 and 3 ('1', '7') lead from (7, 6) to (8, 7), not to (8, 6). The first line is long
    // enough to take two rows of the list.
    const std::vector<std::string> lines = ChatLines(g_winGame->m_chatLists[0]);
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0] + lines[1], "run_begin:2 now begin:2 m:4 end:4 cur_x:7 cur_y:6 end_x:8 end_y:6 x1:8 y1:7");
    EXPECT_EQ(lines[2], "\xc2\xb7\xbe\xb6" "2:0");
    EXPECT_EQ(lines[3], "\xc2\xb7\xbe\xb6" "3:6");

    // Steps that end on the end cell log nothing; direction 0 takes the running step's facing.
    hero->end_x = 8;
    hero->end_y = 7;
    hero->CountDir = 5;
    CorrectHeroPosition(0, 1);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]).size(), 4u);
    EXPECT_EQ(hero->LastDir, 5);
    EXPECT_EQ(hero->action, 1);
}

// The hero's cell from the server (record 7), other than the walk's end, computes the view
// afresh around it: the committed view, which the steps since the walk began had moved, goes back
// home with the canvas.
TEST_F(SceneTest, TheHerosCellFromTheServerBringsTheCommittedViewHome) {
    g_mainWindow->base_canvas_x = 96 + 48;
    g_mainWindow->MoveCanvasTo(96 + 48, 64);
    Feed(ShortRecord(7, Bytes().I16(20).I16(21)));
    ASSERT_EQ(g_heroCharacter->x, 20);
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);
    EXPECT_EQ(g_mainWindow->base_canvas_y, 64);
    EXPECT_EQ(g_mainWindow->m_viewX, 96);
}

// The hero's own server walks queue only in run mode.
TEST_F(SceneTest, TheHerosServerWalkQueuesOnlyInRunMode) {
    g_runMode = 0;
    Feed(ShortRecord(71, Bytes().I32(1000).I32(5).I16(5).I16(5).U8(1).U8(0).U8(1).Str("1")));
    EXPECT_EQ(g_heroCharacter->QueuedSteps(), 0);
    g_runMode = 1;
    Feed(ShortRecord(71, Bytes().I32(1000).I32(5).I16(5).I16(5).U8(1).U8(0).U8(1).Str("1")));
    EXPECT_EQ(g_heroCharacter->QueuedSteps(), 1);
}

}  // namespace

namespace {

// With the debug echo on, a player-data record shows its line after the record's bytes; the line
// is written beside the record, never into it (a replayed copy has only 300 bytes).
TEST_F(SceneTest, TheDebugEchoShowsThePlayerDataLineWithoutWritingIntoTheRecord) {
    SetLanguageLine(676, "max HP %d");
    SetLanguageLine(669, "name %d");   // a format that does not fit its value: the plain text
    g_debugEcho = 1;
    std::vector<uint8_t> record = ShortRecord(61, Bytes().U8(21).I16(120));
    const std::vector<uint8_t> before = record;
    FeedInPlace(record);
    EXPECT_EQ(record, before);
    Feed(ShortRecord(61, Bytes().U8(4).Str("Nova")));
    Feed(ShortRecord(61, Bytes().U8(29).I16(3)));   // no echo line
    g_debugEcho = 0;
    const std::vector<std::string> lines = ChatLines(g_winGame->m_chatLists[0]);
    ASSERT_EQ(lines.size(), 3u);
    const auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_EQ(lines[0].rfind("5 3d 15 78 0 ", 0), 0u) << lines[0];
    EXPECT_TRUE(endsWith(lines[0], "max HP 120")) << lines[0];
    EXPECT_TRUE(endsWith(lines[1], "Nova")) << lines[1];
    EXPECT_TRUE(endsWith(lines[2], "\x1d\x03")) << lines[2];
}

}  // namespace
