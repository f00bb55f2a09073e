// Scene clicks and picking, the skill and item commands, the hot-key row and the hot-key bar's
// own input: what a click on the world or on a hot key sends, on a plain map around the hero.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/quest/talk_wnd.h"
#include "client/ui/answer_wnd.h"
#include "client/ui/edit_box.h"
#include "client/shell/main_window.h"
#include "platform/engine/application.h"
#include "platform/engine/messages.h"
#include "platform/win32/key_state.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/md5_text.h"
#include "tools/imgcodec/encoder.h"

namespace {

class SceneClickTest : public HeroWorldTest {
protected:
    void SetUp() override {
        HeroWorldTest::SetUp();
        g_showOtherPlayers = 1;
        m_game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
        std::snprintf(m_game->m_signText, sizeof m_game->m_signText, "sig");
    }
    void TearDown() override {
        g_showOtherPlayers = 1;
        g_selectedCharacter = g_targetCharacter = nullptr;
        g_selectedCharacterId = g_targetCharacterId = 0;
        HeroWorldTest::TearDown();
    }
    // A point on the character's body (its anchor less 30 pixels up).
    static int BodyX(int x) { return 430 + (x - 50) * 48; }
    static int BodyY(int y) { return 302 + (50 - y) * 32 - 30; }
    void Select(CCharacter* c) {
        g_selectedCharacter = g_targetCharacter = c;
        g_selectedCharacterId = g_targetCharacterId = c->id;
    }
    // Skill s of target kind k as entry `index` of the first group, on hot-key entry `entry`.
    SkillEntry& LearnSkill(int32_t s, int kind, int index, int entry) {
        CSkillWnd& w = *m_game->m_skillWnd;
        w.m_skillGroups[0].id = s / 100 * 100;
        SkillEntry& e = w.m_skillGroups[0].skills[index];
        e.id = s;
        e.targetKind = kind;
        e.values[2] = 5;   // range
        if (entry >= 0) {
            w.m_hotKeys[entry] = HotKeyPageEntry{};
            w.m_hotKeys[entry].skillId = s;
            w.m_hotKeys[entry].position = index + 1;
        }
        return e;
    }
    void PutInBag(int slot, int32_t id, const char* name, int count, int kind = 0) {
        CItemBag& bag = *m_game->m_itemBag;
        bag.m_ids[slot] = id;
        std::snprintf(bag.m_names[slot], sizeof bag.m_names[slot], "%s", name);
        bag.m_counts[slot] = count;
        bag.m_kinds[slot] = int8_t(kind);
        bag.m_templateIds[slot] = 5000 + slot;
    }
    std::string Signed(int32_t s, const std::string& target = "") const {
        const std::string clock = std::to_string(m_game->m_actionClock);
        const std::string tail = target.empty() ? "" : " " + target;
        return "pf6 " + Md5Text("pf6" + clock + " " + std::to_string(s) + tail + "sig") + " " + clock + " " +
               std::to_string(s) + tail + "\r\n";
    }
    // Record 80 taking skill `id` off the skill window's page, through the dispatcher.
    static void RecordRemovesSkill(int32_t id) {
        std::vector<uint8_t> record = {10, 80};
        for (int32_t v : {int32_t(-1), id})
            for (int k = 0; k < 4; ++k) record.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }
    // A press and release of the left button at a screen point.
    void ClickAt(int x, int y) {
        m_game->OnLButtonDown(0, MAKELPARAM(x, y));
        m_game->OnLButtonUp(0, MAKELPARAM(x, y));
    }
    static int RowX(int cell) { return 374 + 37 * cell + 5; }
    static constexpr int kRowY = 560;
    // The hero walked the steps of its last walk; the auto-pilot's next frame comes: what it sent.
    const std::vector<std::string>& NextWalkArrives() {
        m_hero->x = m_hero->cur_x = m_hero->end_x;
        m_hero->ClearSteps();
        m_clock->Advance(521);
        m_sent.clear();
        m_hero->UpdateAutoPilot(m_canvas);
        return m_sent;
    }

};

using Lines = std::vector<std::string>;

TEST_F(SceneClickTest, PickingPrefersTheLowestRowThenTheLeftmostAndAltFindsTheHerosHead) {
    // Two figures overlap under the point: the one on the lower row (smaller cell y) wins.
    CCharacter* front = Place(0x10, 52, 50);
    Place(0x11, 52, 51);
    EXPECT_EQ(m_game->PickActor(BodyX(52), 260), front);
    // Two wide NPC figures side by side on one row: the left one wins.
    CCharacter* left = Place(0x12, 55, 45);
    CCharacter* right = Place(0x13, 56, 45);
    left->cType = right->cType = 128;
    EXPECT_EQ(m_game->PickActor(BodyX(55) + 25, BodyY(45)), left);
    // Alt over the hero's head picks the hero itself.
    NoteKeyState(VK_MENU, true);
    EXPECT_EQ(m_game->PickActor(430, 260), m_hero);
    NoteKeyState(VK_MENU, false);
    EXPECT_EQ(m_game->PickActor(430, 260), nullptr);
}

TEST_F(SceneClickTest, AHiddenPlayerIsPassedOverForTheItemOnItsCell) {
    CCharacter* player = Place(0x20, 51, 50);
    player->is_player = 1;
    player->real_id = 77;
    Place(0x21, 51, 50, CCharacter::kGroundItem, true);
    g_showOtherPlayers = 0;
    EXPECT_EQ(m_game->PickActor(478, 300), nullptr);
    EXPECT_TRUE(m_game->SceneClick(478, 300));
    EXPECT_EQ(m_sent, Lines{"get 51 50\r\n"});
    // Shown, the player is picked and looked at.
    g_showOtherPlayers = 1;
    m_game->m_cursor->m_mode = 0;
    m_sent.clear();
    EXPECT_TRUE(m_game->SceneClick(478, 300));
    EXPECT_EQ(m_sent, Lines{"look 77\r\n"});
}

TEST_F(SceneClickTest, AClickOnAStealthedCharacterOnlyCancelsTheModeAndModeTwentyEightLeavesTheChatLine) {
    CCharacter* hidden = Place(0x22, 52, 50);
    hidden->m_stealthed = 1;
    ASSERT_NE(m_game->m_chatEdit, nullptr);
    m_game->m_chatEdit->m_focused = 1;
    m_game->m_cursor->m_mode = 28;
    EXPECT_TRUE(m_game->SceneClick(BodyX(52), BodyY(50)));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->m_chatEdit->m_focused, 0);
    EXPECT_NE(m_game->m_cursor->m_mode, 28);
    EXPECT_EQ(g_selectedCharacter, nullptr);
}

TEST_F(SceneClickTest, AGiveClickOpensTheGiveWindowWithTheBagNeverOpenedBefore) {
    CCharacter* player = Place(0x23, 52, 50);
    player->is_player = 1;
    player->real_id = 88;
    // Through the left button's actor modes and through the scene click alike.
    for (bool actorMode : {true, false}) {
        delete m_game->m_itemWnd;
        m_game->m_itemWnd = nullptr;
        m_game->m_cursor->m_mode = 3;
        EXPECT_TRUE(actorMode ? m_game->ActorModeClick(BodyX(52), BodyY(50)) : m_game->SceneClick(BodyX(52), BodyY(50)));
        ASSERT_NE(m_game->m_giveWnd, nullptr);
        EXPECT_TRUE(m_game->m_giveWnd->IsOpen());
        ASSERT_NE(m_game->m_itemWnd, nullptr) << actorMode;
        EXPECT_TRUE(m_game->m_itemWnd->IsOpen()) << actorMode;
        EXPECT_TRUE(m_sent.empty());
        m_game->m_giveWnd->Show(false);
    }
    // An item lying on the ground is no one to give to: no give window opens on it, the press
    // goes on to the scene, which picks the item up.
    CCharacter* item = Place(0x24, 53, 50, CCharacter::kGroundItem);
    item->m_itemId = 4242;
    const std::vector<uint8_t> art =
        imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(imgcodec::IndexedImage::LabelledBox(
                                                              32, 32, imgcodec::kWhite, imgcodec::kWhite, "")));
    ASSERT_EQ(GetItemBagImage(item->m_itemId)->LoadTcbBytes(art.data(), art.size()), 0);
    ASSERT_EQ(m_game->PickActor(BodyX(53) + 10, BodyY(50) + 30), item);
    m_game->m_cursor->m_mode = 3;
    EXPECT_FALSE(m_game->ActorModeClick(BodyX(53) + 10, BodyY(50) + 30));
    EXPECT_FALSE(m_game->m_giveWnd->IsOpen());
    EXPECT_TRUE(m_game->SceneClick(BodyX(53) + 10, BodyY(50) + 30));
    EXPECT_FALSE(m_game->m_giveWnd->IsOpen());
    EXPECT_EQ(m_sent, Lines{"get 53 50\r\n"});
}

TEST_F(SceneClickTest, ShiftOnBareGroundTurnsTheStandingHeroWithoutWalking) {
    NoteKeyState(VK_SHIFT, true);
    EXPECT_TRUE(m_game->SceneClick(574, 302));
    EXPECT_EQ(m_sent, (Lines{"go >1\r\n", "act 11\r\n"}));
    EXPECT_EQ(m_hero->begin, m_hero->end);
    // Up and to the left: digit 4 (slope 100).
    m_sent.clear();
    EXPECT_TRUE(m_game->SceneClick(430 - 96, 302 - 64));
    EXPECT_EQ(m_sent[0], "go >6\r\n");
    // Without Shift the click declines, so that the caller walks.
    NoteKeyState(VK_SHIFT, false);
    EXPECT_FALSE(m_game->SceneClick(574, 302));
}

TEST_F(SceneClickTest, AnNpcIsTalkedToAndAPickUpFourCellsAwayWalksInstead) {
    CCharacter* npc = Place(0x2f1, 52, 50);
    npc->cType = 128;
    npc->hair = 12;
    EXPECT_TRUE(m_game->SceneClick(BodyX(52), BodyY(50)));
    EXPECT_EQ(m_sent, Lines{"look 2f1#\r\n"});
    ASSERT_NE(m_game->m_talkWnd, nullptr);
    m_game->m_talkWnd->Show(false);
    // Pick-up mode: an item three cells away is taken, four cells away it is walked to.
    m_sent.clear();
    Place(0x30, 53, 47, CCharacter::kGroundItem, true);
    Place(0x31, 54, 47, CCharacter::kGroundItem, true);
    m_game->m_cursor->m_mode = 7;
    m_game->m_cursor->m_frame[46] = 5;   // where the last pick-up's leaving animation ended
    EXPECT_TRUE(m_game->SceneClick(BodyX(53), 302 + 3 * 32 - 2));
    EXPECT_EQ(m_sent, Lines{"get 53 47\r\n"});
    EXPECT_EQ(m_game->m_cursor->m_mode, 46);
    EXPECT_EQ(m_game->m_cursor->m_frame[46], 0);
    m_sent.clear();
    m_game->m_cursor->m_mode = 7;
    EXPECT_TRUE(m_game->SceneClick(BodyX(54), 302 + 3 * 32 - 2));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(g_hero->m_pickupCellX, 54);
    EXPECT_EQ(g_hero->m_pickupCellY, 47);
}

TEST_F(SceneClickTest, AttackingACharacterOnTheHerosOwnCellSetsUpTheLoopAndSendsNothing) {
    CCharacter* monster = Place(0x40, 50, 50);
    m_game->m_cursor->m_mode = 1;
    EXPECT_TRUE(m_game->SceneClick(430, 290));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_hero->m_autoAttackPending, 1);
    EXPECT_EQ(m_hero->m_autoAttackTarget, monster);
    // Two cells away the hero walks toward it.
    CCharacter* far = Place(0x41, 52, 50);
    m_hero->m_autoAttackPending = 0;
    EXPECT_TRUE(m_game->SceneClick(BodyX(52), BodyY(50)));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 11 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(g_hero->m_attackTarget, far);
}

// The hero's attack target, and the figure its automatic attack strikes, are records of the scene
// table, which the next arrival takes once the figure has left: with the Boar gone and Mira come
// into its record, the hero neither walks to Mira nor strikes her. The click goes through the
// scene; the Boar and Mira come and go through the dispatcher.
TEST_F(SceneClickTest, AFigureWhoseRecordTheNextArrivalTakesIsNoTarget) {
    auto find = [](int32_t id) -> CCharacter* {
        for (CCharacter* c : g_characters)
            if (c && c->id == id) return c;
        return nullptr;
    };
    struct Case {
        const char* what;
        int x;
        bool shift;
    } const cases[] = {
        {"chased with Shift four cells away", 54, true},
        {"struck beside the hero", 51, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_clock->Advance(3000);
        m_hero->m_actionBusyUntil = 0;
        Arrives(0x1a2c, c.x, 50, 129, "Boar");
        CCharacter* boar = find(0x1a2c);
        ASSERT_NE(boar, nullptr);
        m_game->m_cursor->m_mode = 1;
        NoteKeyState(VK_SHIFT, c.shift);
        EXPECT_TRUE(m_game->SceneClick(BodyX(c.x), BodyY(50)));
        NoteKeyState(VK_SHIFT, false);
        if (c.shift) {
            ASSERT_EQ(g_hero->m_attackTarget, boar);
        } else {
            ASSERT_EQ(m_hero->m_autoAttackPending, 1);
            ASSERT_EQ(m_hero->m_autoAttackTarget, boar);
        }
        Leaves(0x1a2c);
        Arrives(0x2f3, c.x, 50, 128, "Mira");
        ASSERT_EQ(find(0x2f3), boar) << "Mira takes the Boar's record";
        m_sent.clear();
        for (int frame = 0; frame < 4; ++frame) {
            m_hero->x = m_hero->cur_x = m_hero->end_x;
            m_hero->y = m_hero->cur_y = m_hero->end_y;
            m_hero->ClearSteps();
            g_hero->m_walkOutstanding = 0;
            m_clock->Advance(1000);
            m_hero->UpdateAutoPilot(m_canvas);
        }
        for (const std::string& line : m_sent) {
            EXPECT_EQ(line.find("2f3#"), std::string::npos) << line;
            EXPECT_NE(line.rfind("go", 0), 0u) << line;
        }
        Leaves(0x2f3);
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->y = m_hero->end_y = m_hero->cur_y = 50;
        m_hero->m_autoAttackPending = 0;
        m_hero->m_autoAttackTarget = nullptr;
        g_hero->m_attackTargetId = g_hero->m_autoAttack = g_hero->m_pendingAction = 0;
        g_hero->m_attackTarget = nullptr;
    }
}

// An attack click on a character one cell away walks once toward it and attacks: the walk's
// own steps do not make the hero seem to stand on the character's cell, so no second walk
// steps off it.
TEST_F(SceneClickTest, AnAttackOnACharacterOneCellAwayWalksOnce) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    Place(0x2b, 50, 49);
    m_game->m_cursor->m_mode = 1;
    ClickAt(BodyX(50), BodyY(49));
    ASSERT_EQ(m_sent.size(), 2u) << m_sent.back();
    EXPECT_EQ(m_sent[0].rfind("go 50,50 3", 0), 0u) << m_sent[0];
    EXPECT_EQ(m_sent[1], "kill 2b#\r\n");
}

TEST_F(SceneClickTest, TheLabelledSkillOnAPlayerWaitsForTheMoveTime) {
    CCharacter* player = Place(0x50, 52, 50);
    player->is_player = 1;
    player->real_id = 901;
    m_game->m_cursor->SetMode(2, "550140");
    m_game->m_nextMoveTime = m_clock->Now() + 1000;
    EXPECT_TRUE(m_game->SceneClick(BodyX(52), BodyY(50)));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->m_cursor->m_mode, 0);
    // Other labels go out with the player's id, and without local actions the label too.
    m_game->m_cursor->SetMode(2, "pf 3100");
    EXPECT_TRUE(m_game->SceneClick(BodyX(52), BodyY(50)));
    EXPECT_EQ(m_sent, Lines{"pf 3100 901\r\n"});
}

TEST_F(SceneClickTest, AGroundTargetSendsTheLabelWithTheCellAndSwitchesTheMarkerOff) {
    m_game->m_areaTarget.SetActive(1);
    m_game->m_cursor->SetMode(14, "pf2 4500");
    EXPECT_TRUE(m_game->SceneClick(574, 302));
    EXPECT_EQ(m_sent, Lines{"pf2 4500 53,50\r\n"});
    EXPECT_EQ(m_game->m_areaTarget.m_active, 0);
    m_sent.clear();
    m_game->m_cursor->SetMode(14, "# use 1a# for 12");
    EXPECT_TRUE(m_game->SceneClick(574, 302));
    EXPECT_EQ(m_sent, Lines{"use 1a# for 12 53 50\r\n"});
    // An area skill of the local actions clicked before the next move: the hero keeps the cell
    // for it, and the auto-pilot casts it there later; the cell is no pick-up.
    m_sent.clear();
    LearnSkill(530010, 4, 0, 0);
    m_game->UseSkillSlot(0);
    ASSERT_EQ(m_game->m_cursor->m_mode, 14);
    m_game->m_nextMoveTime = m_clock->Now() + 1000;
    EXPECT_TRUE(m_game->SceneClick(574, 302));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_hero->m_skillCellX, 53);
    EXPECT_EQ(m_hero->m_skillCellY, 50);
    EXPECT_EQ(g_hero->m_pickupCellX, 0);
    for (int frame = 0; frame < 5; ++frame) {
        m_clock->Advance(1500);
        m_hero->UpdateAutoPilot(m_canvas);
    }
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0], "pf6 " + std::to_string(m_game->m_actionClock) + " 530010 53,50\r\n");
    EXPECT_EQ(m_sent.size(), 1u) << m_sent.back();
    // In time, the click casts it at once, in the same form.
    m_sent.clear();
    m_game->UseSkillSlot(0);
    ASSERT_EQ(m_game->m_cursor->m_mode, 14);
    EXPECT_TRUE(m_game->SceneClick(574, 302 + 64));
    EXPECT_EQ(m_sent, Lines{"pf6 " + std::to_string(m_game->m_actionClock) + " 530010 53,48\r\n"});
}

TEST_F(SceneClickTest, ABagStackDroppedOnTheGroundAsksHowMany) {
    PutInBag(4, 0x77, "Stone", 1);
    PutInBag(5, 0x78, "Arrow", 20);
    m_game->m_cursor->SetMode(16, "5004 119 Stone");
    EXPECT_TRUE(m_game->DropBagItemOnScene());
    EXPECT_EQ(m_sent, Lines{"drop 77#1\r\n"});
    m_sent.clear();
    m_game->m_cursor->SetMode(16, "5005 120 Arrow");
    EXPECT_TRUE(m_game->DropBagItemOnScene());
    EXPECT_TRUE(m_sent.empty());
    ASSERT_NE(m_game->m_inputCountWnd, nullptr);
    EXPECT_TRUE(m_game->m_inputCountWnd->IsOpen());
    // A count of 0 (Esc in the field, then Enter) drops nothing.
    m_game->m_inputCountWnd->m_onResult(0);
    EXPECT_TRUE(m_sent.empty());
    m_game->m_inputCountWnd->m_onResult(7);
    EXPECT_EQ(m_sent, Lines{"drop 78#7\r\n"});
    // A handle the bag does not hold lets the routing go on.
    m_game->m_cursor->SetMode(16, "1 999 Ghost");
    EXPECT_FALSE(m_game->DropBagItemOnScene());
}

TEST_F(SceneClickTest, AKindOneSkillIsPlainWithoutLocalActionsAndSignedWithThem) {
    LearnSkill(1234, 1, 0, 0);
    g_localAction = 0;
    m_game->UseSkillSlot(0);
    EXPECT_EQ(m_sent, Lines{"pf 1234\r\n"});
    m_sent.clear();
    g_localAction = 1;
    m_clock->Advance(3000);
    const int before = m_game->m_actionClock;
    m_game->UseSkillSlot(0);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_GT(m_game->m_actionClock, before);
    EXPECT_EQ(m_sent[0], Signed(1234));
    // The skill is not ready again for two seconds.
    m_sent.clear();
    m_clock->Advance(1000);
    m_hero->m_actionBusyUntil = 0;
    m_game->UseSkillSlot(0);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(SceneClickTest, ASkillWithoutItsTargetOrPowerWaitsOrStops) {
    SkillEntry& e = LearnSkill(1300, 3, 1, 1);
    m_game->UseSkillSlot(1);   // no target
    e.values[0] = 50;          // MP cost
    m_game->UseSkillSlot(1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->PendingSkill(), nullptr);
    // A target out of range becomes the auto-pilot's pending skill, bound to that target.
    e.values[0] = 0;
    CCharacter* far = Place(0x60, 58, 50);
    Select(far);
    m_game->UseSkillSlot(1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->PendingSkill(), &e);
    EXPECT_EQ(m_game->m_pendingSkillTarget, 0x60);
}

TEST_F(SceneClickTest, AltMakesASelfCastSkillTargetTheHeroOnly) {
    m_hero->real_id = 4242;
    CCharacter* far = Place(0x61, 58, 50);
    Select(far);
    LearnSkill(520110, 3, 0, 0);
    LearnSkill(520130, 3, 1, 1);
    NoteKeyState(VK_MENU, true);
    m_game->UseSkillSlot(0);
    EXPECT_EQ(m_sent, Lines{Signed(520110, "4242")});
    // Another skill still measures the range to the selection: too far, nothing goes out.
    m_sent.clear();
    m_hero->m_actionBusyUntil = 0;
    m_game->UseSkillSlot(1);
    EXPECT_TRUE(m_sent.empty());
}

// The area marker's target follows the pointer within four cells of the hero, where the skill
// placed it and after every move.
TEST_F(SceneClickTest, TheAreaMarkerIsHeldFourCellsFromTheHero) {
    m_game->m_cursor->m_mouseX = 790;
    m_game->m_cursor->m_mouseY = 20;
    m_game->SendPerform(510070, 4);
    EXPECT_EQ(m_game->m_areaTarget.m_active, 1);
    EXPECT_EQ(m_game->m_areaTarget.m_centreX, 50);
    EXPECT_EQ(m_game->m_areaTarget.m_cornerX, 54);
    EXPECT_EQ(m_game->m_areaTarget.m_cornerY, 54);
    EXPECT_EQ(m_game->m_cursor->m_mode, 14);
    EXPECT_TRUE(m_sent.empty());
    const struct {
        int x, y, cornerX, cornerY;
    } moves[] = {
        {430 + 3 * 48, 302 - 2 * 32, 53, 52},   // three cells right, two up
        {430 - 3 * 48, 302 + 3 * 32, 47, 47},   // three left, three down
        {790, 20, 54, 54},                       // far off: held at four
        {10, 590, 46, 46},
    };
    for (const auto& m : moves) {
        m_game->OnMouseMove(0, LPARAM(m.x | (m.y << 16)));
        EXPECT_EQ(m_game->m_areaTarget.m_cornerX, m.cornerX) << m.x << "," << m.y;
        EXPECT_EQ(m_game->m_areaTarget.m_cornerY, m.cornerY) << m.x << "," << m.y;
    }
}

// A click reads the cursor's mode as it stands after the carry of an equipped item (which the
// bag does not hold) ends: the click is a plain one, a look at the NPC (her talk window) or the
// player, or with Alt a pick-up.
// Meteor clicked six cells right of the hero goes to the cell its marker holds, four cells out:
// at once, later by the auto-pilot (the hero busy), and in the plain form without local actions.
TEST_F(SceneClickTest, TheAreaSkillIsCastWhereItsMarkerStands) {
    LearnSkill(510070, 4, 0, 0);
    const int x = 430 + 6 * 48, y = 302;
    for (const char* how : {"at once", "by the auto-pilot", "plain"}) {
        SCOPED_TRACE(how);
        const std::string way = how;
        g_localAction = way == "plain" ? 0 : 1;
        m_sent.clear();
        m_hero->m_actionBusyUntil = 0;
        m_game->m_nextMoveTime = 0;
        m_game->UseSkillSlot(0);
        ASSERT_EQ(m_game->m_cursor->m_mode, 14);
        m_game->OnMouseMove(0, LPARAM(x | (y << 16)));
        ASSERT_EQ(m_game->m_areaTarget.m_cornerX, 54);
        if (way == "by the auto-pilot") m_game->m_nextMoveTime = m_clock->Now() + 1000;
        EXPECT_TRUE(m_game->SceneClick(x, y));
        if (way == "by the auto-pilot") {
            EXPECT_TRUE(m_sent.empty());
            for (int frame = 0; frame < 5 && m_sent.empty(); ++frame) {
                m_clock->Advance(1500);
                m_hero->UpdateAutoPilot(m_canvas);
            }
        }
        const std::string cast = way == "plain" ? "pf 510070 54,50\r\n"
                                                : "pf6 " + std::to_string(m_game->m_actionClock) + " 510070 54,50\r\n";
        EXPECT_EQ(m_sent, Lines{cast});
        EXPECT_EQ(m_game->m_areaTarget.m_active, 0);
        m_clock->Advance(3000);
    }
    g_localAction = 1;
}

TEST_F(SceneClickTest, AClickThatEndsTheCarryOfAnEquippedItemLooksAndPicksUp) {
    PutInBag(100, 0x88, "Blade", 1, 1);
    CCharacter* npc = Place(0x2f1, 52, 50);
    npc->cType = 128;
    CCharacter* player = Place(0x20, 48, 50);
    player->is_player = 1;
    player->real_id = 77;
    Place(0x30, 51, 47, CCharacter::kGroundItem, true);
    const struct {
        const char* what;
        int x, y;
        bool alt;
        const char* sent;
    } clicks[] = {
        {"the NPC", BodyX(52), BodyY(50), false, "look 2f1#\r\n"},
        {"the player", BodyX(48), BodyY(50), false, "look 77\r\n"},
        {"Alt on the item", BodyX(51), 302 + 3 * 32 - 2, true, "get 51 47\r\n"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        if (m_game->m_talkWnd) m_game->m_talkWnd->Show(false);
        m_game->m_cursor->SetMode(16, "5100 136 Blade");
        NoteKeyState(VK_MENU, c.alt);
        EXPECT_FALSE(m_game->DropBagItemOnScene());
        EXPECT_TRUE(m_game->SceneClick(c.x, c.y));
        NoteKeyState(VK_MENU, false);
        EXPECT_EQ(m_sent, Lines{c.sent});
        EXPECT_EQ(m_game->m_cursor->m_mode == 16, false);
        m_sent.clear();
    }
    ASSERT_NE(m_game->m_talkWnd, nullptr);
}

TEST_F(SceneClickTest, TheTargetKindsChooseTheirForms) {
    g_localAction = 0;
    CCharacter* monster = Place(0x2a, 52, 50);
    struct Case {
        int kind;
        bool selected;
        const char* line;   // null: the cursor is armed with `label`
        const char* label;
    } cases[] = {
        {11, false, "pf2 700\r\n", nullptr},  {3, true, "pf 700 2a#\r\n", nullptr},
        {13, true, "pf2 700 2a#\r\n", nullptr}, {4, true, "pf 700 52,50\r\n", nullptr},
        {3, false, nullptr, "pf 700"},        {14, false, nullptr, "pf2 700"},
        {6, false, nullptr, "pf 700"},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        m_game->m_cursor->m_mode = 0;
        if (c.selected)
            Select(monster);
        else
            g_selectedCharacter = nullptr;
        m_game->SendPerform(700, c.kind);
        if (c.line) {
            EXPECT_EQ(m_sent, Lines{c.line}) << c.kind;
        } else {
            EXPECT_TRUE(m_sent.empty()) << c.kind;
            EXPECT_STREQ(m_game->m_cursor->m_label, c.label) << c.kind;
        }
    }
}

TEST_F(SceneClickTest, AnItemIsUsedFromTheSmallerStackAndByItsKind) {
    PutInBag(10, 0x1010, "Herb", 40);
    PutInBag(3, 0x1003, "Herb", 5);
    m_game->UseItem("Herb");
    EXPECT_EQ(m_sent, Lines{"use 1003#\r\n"});
    // Kind 24 goes to the selection; without one nothing is sent.
    PutInBag(7, 0x1007, "Salve", 1, 24);
    m_sent.clear();
    m_game->UseItem("Salve");
    EXPECT_TRUE(m_sent.empty());
    CCharacter* player = Place(0x62, 51, 50);
    player->is_player = 1;
    player->real_id = 55;
    Select(player);
    m_game->UseItem("Salve");
    EXPECT_EQ(m_sent, Lines{"use 1007# for 55\r\n"});
    // Kind 31 waits for a ground click.
    PutInBag(8, 0x1008, "Seed", 1, 31);
    g_hero->m_mapId = 12;
    m_sent.clear();
    m_game->UseItem("Seed");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->m_cursor->m_mode, 14);
    EXPECT_STREQ(m_game->m_cursor->m_label, "# use 1008# for 12");
}

TEST_F(SceneClickTest, AHotKeyIsUsedAtMostOncePerSecond) {
    g_localAction = 0;
    LearnSkill(1234, 1, 0, 0);
    EXPECT_EQ(m_game->HotKeyRowLButtonDown(RowX(0), kRowY), 1);
    EXPECT_EQ(m_sent, Lines{"pf 1234\r\n"});
    EXPECT_EQ(m_game->m_pendingHotkey.on, 1);
    EXPECT_EQ(m_game->m_pendingHotkey.entry, 0);
    m_clock->Advance(999);
    EXPECT_EQ(m_game->HotKeyRowLButtonDown(RowX(0), kRowY), 0);
    EXPECT_EQ(m_sent.size(), 1u);
    m_clock->Advance(1);
    m_game->HotKeyRowLButtonDown(RowX(0), kRowY);
    EXPECT_EQ(m_sent.size(), 2u);
    // The second page: cell 0 is entry 10.
    m_game->m_quickBarPage = 1;
    LearnSkill(1235, 1, 1, 10);
    m_game->HotKeyRowLButtonDown(RowX(0), kRowY);
    EXPECT_EQ(m_sent.back(), "pf 1235\r\n");
}

TEST_F(SceneClickTest, TheSkillThatAsksForAPlayerIdTakesANumberEvenAfterAPasswordQuestion) {
    // The server's last question through the same box asked for a password in free text.
    m_game->m_answerWnd = new CAnswerWnd(g_hInstance, 0, 0, 0, 0);
    CEditBox* edit = m_game->m_answerWnd->m_edit;
    ASSERT_NE(edit, nullptr);
    edit->m_password = 1;
    edit->SetNumeric(0);
    g_localAction = 0;
    LearnSkill(4091, 3, 0, 0);
    m_game->UseSkillSlot(0);
    EXPECT_TRUE(m_sent.empty());
    ASSERT_TRUE(m_game->m_answerWnd->IsOpen());
    EXPECT_STREQ(m_game->m_answerWnd->m_template, "pf 4091.%s");
    EXPECT_EQ(edit->m_password, 0);
    // Letters are refused; a number is held to 100000000.
    for (const char* c = "7a999999999"; *c; ++c) edit->InsertChar(uint8_t(*c));
    EXPECT_STREQ(edit->m_text, "100000000");
    g_localAction = 1;
}

// The player-id prompt takes the answer window from the server's count question (record 63): a
// price question's unit price is not multiplied by the id typed, and an amount question's
// earlier amounts do not come up under Up and Down.
TEST_F(SceneClickTest, ThePlayerIdPromptKeepsNothingOfTheServerQuestionItReplaces) {
    m_game->m_answerWnd = new CAnswerWnd(g_hInstance, 0, 0, 0, 0);
    CAnswerWnd& w = *m_game->m_answerWnd;
    g_localAction = 0;
    LearnSkill(4091, 3, 0, 0);
    // Record 63's payloads: sub-type 2 (maximum 99, unit price 30) and sub-type 3 (maximum 99,
    // amount 55), each with its prompt and template.
    const std::vector<uint8_t> questions[] = {
        {2, 99, 0, 0, 0, 30, 0, 0, 0, 'H', 'o', 'w', '?', 0x1b, 'b', 'u', 'y', ' ', '%', 's', 0},
        {3, 99, 0, 0, 0, 55, 0, 0, 0, 'H', 'o', 'w', '?', 0x1b, 'p', 'u', 't', ' ', '%', 's', 0},
    };
    for (const std::vector<uint8_t>& q : questions) {
        SCOPED_TRACE(int(q[0]));
        w.OnPromptMessage(CRecordReader(q.data(), q.size()));
        ASSERT_TRUE(w.IsOpen());
        m_clock->Advance(2000);
        EXPECT_EQ(m_game->HotKeyRowLButtonDown(RowX(0), kRowY), 1);
        ASSERT_STREQ(w.m_template, "pf 4091.%s");
        w.m_edit->SetText("123");
        EXPECT_EQ(w.PromptLine(), std::string(w.m_prompt));
        w.OnKeyDown(38, 0);   // Up
        EXPECT_STREQ(w.m_edit->m_text, "123");
        w.Show(false);
    }
    g_localAction = 1;
}

TEST_F(SceneClickTest, CtrlOnASkillHotKeyTogglesTheAutomaticSkill) {
    LearnSkill(1234, 1, 0, 4);
    NoteKeyState(VK_CONTROL, true);
    m_game->HotKeyRowLButtonDown(RowX(4), kRowY);
    EXPECT_EQ(m_sent, Lines{"key 100 4\r\n"});
    EXPECT_EQ(m_game->m_autoSkillOn, 1);
    EXPECT_EQ(m_game->m_autoSkillSlot, 4);
    m_game->HotKeyRowLButtonDown(RowX(4), kRowY);
    EXPECT_EQ(m_game->m_autoSkillOn, 0);
    EXPECT_EQ(m_game->m_autoSkillSlot, -1);
    // The right button switches the same state and sends nothing.
    m_sent.clear();
    m_game->HotKeyRowRButtonDown(RowX(4), kRowY);
    EXPECT_EQ(m_game->m_autoSkillSlot, 4);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(SceneClickTest, ShiftDragsAHotKeyOntoAnotherAndTheNextPlainClickOnlyClearsTheSwap) {
    LearnSkill(1234, 1, 0, 2);
    NoteKeyState(VK_SHIFT, true);
    m_game->HotKeyRowLButtonDown(RowX(5), kRowY);   // empty: nothing starts
    EXPECT_EQ(m_game->m_cursor->m_mode, 0);
    m_game->HotKeyRowLButtonDown(RowX(2), kRowY);
    EXPECT_EQ(m_game->m_cursor->m_mode, 20);
    EXPECT_STREQ(m_game->m_cursor->m_label, "3");
    NoteKeyState(VK_SHIFT, false);
    m_game->HotKeyRowLButtonDown(RowX(6), kRowY);
    EXPECT_EQ(m_game->m_skillWnd->m_hotKeys[6].skillId, 1234);
    EXPECT_EQ(m_game->m_skillWnd->m_hotKeys[2].skillId, 0);
    EXPECT_EQ(m_game->m_hotkeySwapped, 1);
    EXPECT_EQ(m_game->m_cursor->m_mode, 0);
    // The next plain click uses nothing and only clears the mark.
    m_sent.clear();
    PutInBag(1, 0x501, "Herb", 3);
    SetHotKeySlot(1, "Herb");
    m_game->HotKeyRowLButtonDown(RowX(0), kRowY);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->m_hotkeySwapped, 0);
    m_game->HotKeyRowLButtonDown(RowX(0), kRowY);
    EXPECT_EQ(m_sent, Lines{"use 501#\r\n"});
}

TEST_F(SceneClickTest, HotKeysDroppedOnTheSceneAreCleared) {
    LearnSkill(1234, 1, 0, 4);
    m_game->m_cursor->SetMode(19, "41");
    EXPECT_FALSE(m_game->DropHotKeyOnScene());
    EXPECT_TRUE(m_sent.empty());
    m_game->m_cursor->SetMode(20, "5");
    EXPECT_TRUE(m_game->DropHotKeyOnScene());
    EXPECT_EQ(m_sent, Lines{"key 5 0\r\n"});
    EXPECT_EQ(m_game->m_skillWnd->m_hotKeys[4].skillId, 0);
    // A bar slot dragged off the bar.
    m_sent.clear();
    m_game->m_hotkeyBar.SetSkillSlotById(12, 1234);
    m_game->m_cursor->SetMode(34, nullptr);
    m_game->m_cursor->m_dragValue = 12;
    EXPECT_TRUE(m_game->DropHotKeyOnScene());
    EXPECT_EQ(m_sent, Lines{"key 53 0\r\n"});
    EXPECT_EQ(m_game->m_hotkeyBar.m_kinds[12], CHotKeyBar::kEmpty);
}

TEST_F(SceneClickTest, ACloseCombatSkillWalksTowardATargetTwoCellsAway) {
    g_localAction = 0;
    CCharacter* monster = Place(0x2b, 52, 50);
    Select(monster);
    LearnSkill(2110, 3, 0, 0);
    m_game->HotKeyRowRButtonDown(RowX(0), kRowY);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0], "pf 2110 2b#\r\n");
    EXPECT_EQ(m_sent[1].rfind("go 50,50 11", 0), 0u) << m_sent[1];
    // Next to it, the skill attacks.
    monster->x = monster->end_x = 51;
    m_sent.clear();
    m_clock->Advance(1000);
    m_game->HotKeyRowRButtonDown(RowX(0), kRowY);
    EXPECT_EQ(m_sent, (Lines{"pf 2110 2b#\r\n", "kill 2b#\r\n"}));
}

// A melee skill pressed on a target out of reach goes out at once (its plain form) and walks
// toward it; the walk that ends next to the target uses the skill once more, then attacks. The
// hot key's and the digit key's uses wait alike; one on a clicked character that died, or a
// skill that cools down, is not used; another skill than a melee one does not wait.
TEST_F(SceneClickTest, AMeleeSkillOnAFarTargetIsUsedWhenTheApproachArrives) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    CCharacter* monster = Place(0x2b, 54, 50);
    struct Case {
        const char* what;
        int32_t skill;
        bool digitKey, clickedDies, coolsDown;
        std::vector<std::string> onArrival;
    };
    const Case cases[] = {
        {"a melee hot key", 510020, false, false, false, {"pf 510020 2b#\r\n", "kill 2b#\r\n"}},
        {"a melee digit key", 510060, true, false, false, {"pf 510060 2b#\r\n", "kill 2b#\r\n"}},
        {"the clicked character died", 510020, false, true, false, {"kill 2b#\r\n"}},
        {"the skill cools down", 510020, true, false, true, {"kill 2b#\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->ClearSteps();
        g_hero->m_walkOutstanding = 0;
        m_clock->Advance(2000);
        Select(monster);
        CCharacter dead;
        dead.id = 0x2c;
        dead.if_die = 1;
        m_game->m_clickedCharacter = c.clickedDies ? &dead : monster;
        SkillEntry& e = LearnSkill(c.skill, 3, 0, 0);
        m_sent.clear();
        if (c.digitKey) {
            EXPECT_EQ(m_game->OnSysChar('1'), 1);
        } else {
            EXPECT_EQ(m_game->HotKeyRowLButtonDown(RowX(0), kRowY), 1);
        }
        ASSERT_EQ(m_sent.size(), 2u);
        EXPECT_EQ(m_sent[0], "pf " + std::to_string(c.skill) + " 2b#\r\n");
        EXPECT_EQ(m_sent[1].rfind("go 50,50 11 ", 0), 0u) << m_sent[1];
        e.cooldownLength = c.coolsDown ? 3 : 0;
        // The hero walks the two steps; the next walk ends beside the target.
        NextWalkArrives();
        ASSERT_EQ(m_sent.size(), c.onArrival.size() + 1);
        EXPECT_EQ(m_sent[0].rfind("go 52,50 11 ", 0), 0u) << m_sent[0];
        for (size_t i = 0; i < c.onArrival.size(); ++i) EXPECT_EQ(m_sent[i + 1], c.onArrival[i]);
        EXPECT_EQ(m_game->m_pendingHotkey.on + m_game->m_clickSkill.on, 0);
        // Nothing is used twice.
        m_hero->x = m_hero->cur_x = m_hero->end_x;
        m_hero->ClearSteps();
        m_clock->Advance(521);
        m_sent.clear();
        m_hero->UpdateAutoPilot(m_canvas);
        EXPECT_TRUE(m_sent.empty()) << m_sent[0];
        m_game->m_clickedCharacter = nullptr;
    }
    // A skill that is not a melee one is not used again on arrival.
    m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
    m_clock->Advance(2000);
    m_game->m_clickedCharacter = monster;
    LearnSkill(570140, 3, 0, 0);
    m_game->HotKeyRowLButtonDown(RowX(0), kRowY);
    m_hero->x = m_hero->cur_x = m_hero->end_x;
    m_hero->ClearSteps();
    m_clock->Advance(521);
    m_sent.clear();
    m_hero->UpdateAutoPilot(m_canvas);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1], "kill 2b#\r\n");
    m_game->m_clickedCharacter = nullptr;
}

// A melee skill's use waits for the approach to the character it was pressed on. Pressed next
// to that character (no approach), or with its approach given up for a walk, it is not used when
// a later attack click on another character arrives there: that click asked for an attack.
// An attack click on the same character again still brings its use.
TEST_F(SceneClickTest, AWaitingMeleeUseActsOnlyOnTheCharacterItWasPressedOn) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    CCharacter* near = Place(0x2a, 51, 50);
    CCharacter* far = Place(0x2b, 54, 50);
    CCharacter* other = Place(0x2c, 46, 50);
    LearnSkill(510020, 3, 0, 0);
    struct Case {
        const char* what;
        bool pressNextToIt;    // else pressed on `far` and the approach given up for a walk
        bool attackThePressedOne;
        std::vector<std::string> onArrival;
    };
    const Case cases[] = {
        {"pressed next to another character", true, false, {"kill 2b#\r\n"}},
        {"its approach given up, another attacked", false, false, {"kill 2c#\r\n"}},
        {"its approach given up, the same attacked", false, true, {"pf 510020 2b#\r\n", "kill 2b#\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->ClearSteps();
        g_hero->m_walkOutstanding = 0;
        g_hero->m_attackTargetId = 0;
        g_hero->m_attackTarget = nullptr;
        m_clock->Advance(2000);
        CCharacter* pressedOn = c.pressNextToIt ? near : far;
        Select(pressedOn);
        m_game->m_clickedCharacter = pressedOn;   // locked by the picking button
        m_sent.clear();
        EXPECT_EQ(m_game->OnLButtonDown(0, MAKELPARAM(RowX(0), kRowY)), 1);
        m_game->OnLButtonUp(0, MAKELPARAM(RowX(0), kRowY));
        ASSERT_FALSE(m_sent.empty());
        EXPECT_EQ(m_sent[0], "pf 510020 " + std::string(c.pressNextToIt ? "2a#" : "2b#") + "\r\n");
        if (!c.pressNextToIt) {
            // The player walks off instead (a press on bare ground) and stands still again.
            m_clock->Advance(1000);
            m_game->OnLButtonDown(0, MAKELPARAM(430, 302 + 3 * 32));
            m_game->OnLButtonUp(0, MAKELPARAM(430, 302 + 3 * 32));
            m_hero->y = m_hero->end_y = m_hero->cur_y = 50;
            m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
            m_hero->ClearSteps();
            g_hero->m_walkOutstanding = 0;
            g_hero->m_attackTargetId = 0;
            g_hero->m_attackTarget = nullptr;
        }
        // An attack click (the pointer over a character puts the cursor in attack mode).
        CCharacter* attacked = c.attackThePressedOne ? pressedOn : c.pressNextToIt ? far : other;
        m_clock->Advance(2000);
        m_sent.clear();
        m_game->m_cursor->m_mode = 1;
        const int ax = attacked->x;
        EXPECT_EQ(m_game->OnLButtonDown(0, MAKELPARAM(BodyX(ax), BodyY(50))), 1);
        m_game->OnLButtonUp(0, MAKELPARAM(BodyX(ax), BodyY(50)));
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0].rfind("go 50,50 ", 0), 0u) << m_sent[0];
        // The hero walks the first steps; the next walk ends beside the attacked character.
        NextWalkArrives();
        ASSERT_EQ(m_sent.size(), c.onArrival.size() + 1);
        for (size_t i = 0; i < c.onArrival.size(); ++i) EXPECT_EQ(m_sent[i + 1], c.onArrival[i]);
        m_game->m_clickedCharacter = nullptr;
    }
}

// A melee use pressed on a character out of reach waits for the hero's arrival beside it: when the
// server's record 75 has put another skill on the key meanwhile, the arrival uses nothing, not
// the skill now on the key. Pressed on the hot-key row and with the digit alike.
TEST_F(SceneClickTest, AWaitingMeleeUseIsTheSkillPressedNotTheOneNowOnItsKey) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    CCharacter* far = Place(0x2b, 54, 50);
    LearnSkill(510020, 3, 0, 0);    // Strike on key 1
    LearnSkill(510030, 3, 1, -1);   // Kick, on no key
    for (const bool digit : {false, true}) {
        SCOPED_TRACE(digit ? "the digit" : "the row");
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->ClearSteps();
        g_hero->m_walkOutstanding = 0;
        g_hero->m_attackTargetId = 0;
        g_hero->m_attackTarget = nullptr;
        Feed(75, {1, '5', '1', '0', '0', '2', '0', 0});
        m_clock->Advance(2000);
        Select(far);
        m_game->m_clickedCharacter = far;
        m_sent.clear();
        if (digit) {
            EXPECT_EQ(m_game->OnSysChar('1'), 1);
        } else {
            m_game->OnLButtonDown(0, MAKELPARAM(RowX(0), kRowY));
            m_game->OnLButtonUp(0, MAKELPARAM(RowX(0), kRowY));
        }
        ASSERT_EQ(m_sent.size(), 2u);
        EXPECT_EQ(m_sent[0], "pf 510020 2b#\r\n");
        EXPECT_EQ(m_sent[1].rfind("go 50,50 ", 0), 0u) << m_sent[1];
        Feed(75, {1, '5', '1', '0', '0', '3', '0', 0});   // Kick on key 1
        // The walk that ends beside the Boar, then the attack alone.
        NextWalkArrives();
        ASSERT_FALSE(m_sent.empty());
        EXPECT_EQ(m_sent[0].rfind("go ", 0), 0u) << m_sent[0];
        EXPECT_EQ(Lines(m_sent.begin() + 1, m_sent.end()), Lines{"kill 2b#\r\n"});
        m_game->m_clickedCharacter = nullptr;
    }
}

// A melee digit pressed while the hero is too busy to walk, its target away, starts no approach
// and leaves the use that waits for the approach under way: that one still comes on arrival.
TEST_F(SceneClickTest, ABusyHerosMeleeDigitLeavesTheUseWaitingForTheApproachUnderWay) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    CCharacter* monster = Place(0x2b, 54, 50);
    Select(monster);
    m_game->m_clickedCharacter = monster;
    LearnSkill(510020, 3, 0, 0);
    LearnSkill(510060, 3, 1, 1);
    ClickAt(RowX(0), kRowY);   // hot key 1: its use, and the walk toward the monster
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1].rfind("go 50,50 11 ", 0), 0u) << m_sent[1];
    m_hero->iBusy = 1;   // the hero is held: digit 2 cannot walk
    m_sent.clear();
    EXPECT_EQ(m_game->OnSysChar('2'), 1);
    EXPECT_EQ(m_sent, Lines{"pf 510060 2b#\r\n"});
    m_hero->iBusy = 0;
    // The hero walks the two steps; the next walk ends beside the monster.
    NextWalkArrives();
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0].rfind("go 52,50 11 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(m_sent[1], "pf 510020 2b#\r\n");
    EXPECT_EQ(m_sent[2], "kill 2b#\r\n");
    m_game->m_clickedCharacter = nullptr;
}

// A skill pressed on a character out of its reach waits for the hero to come in reach; when the
// session ends first, it ends with it: the next session's first attack casts no skill.
TEST_F(SceneClickTest, ASkillWaitingForItsTargetEndsWithTheSession) {
    CCharacter* far = Place(0x2d, 57, 50);
    Select(far);
    LearnSkill(520010, 3, 0, 0);
    m_game->OnLButtonDown(0, MAKELPARAM(RowX(0), kRowY));
    m_game->OnLButtonUp(0, MAKELPARAM(RowX(0), kRowY));
    ASSERT_NE(m_game->PendingSkill(), nullptr);
    m_game->ResetScreen();
    // The same character enters again with the same skills, and attacks a monster on its cell.
    m_game->Show(true);
    m_hero->Reset();
    m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
    m_hero->y = m_hero->end_y = m_hero->cur_y = 50;
    m_hero->weapon = 60;
    m_hero->iFlag = CCharacter::kOwn;
    LearnSkill(520010, 3, 0, 0);
    CCharacter* monster = Place(0x2e, 50, 50);
    m_clock->Advance(5000);
    m_sent.clear();
    m_game->m_cursor->m_mode = 1;
    m_game->OnLButtonDown(0, MAKELPARAM(430, 290));
    m_game->OnLButtonUp(0, MAKELPARAM(430, 290));
    ASSERT_EQ(m_hero->m_autoAttackTarget, monster);
    m_clock->Advance(1000);
    m_hero->UpdateAutoPilot(m_canvas);
    ASSERT_FALSE(m_sent.empty());
    for (const std::string& line : m_sent) EXPECT_NE(line.rfind("pf", 0), 0u) << line;
}

// An aimed or a waiting skill is found again by its id when it goes out: a record 80 that takes
// another skill off the page (the later entries move up) changes nothing of which skill is cast,
// and one that takes the skill itself away ends it: nothing is sent.
TEST_F(SceneClickTest, AnAimedOrWaitingSkillIsTheOneChosenAfterAnotherLeavesThePage) {
    CCharacter* wolf = Place(0x2b, 51, 50);
    struct Case {
        const char* what;
        bool waiting;        // else aimed at the ground
        bool removeItself;   // else the skill before it on the page
    };
    const Case cases[] = {
        {"aimed, another removed", false, false},
        {"aimed, itself removed", false, true},
        {"waiting, another removed", true, false},
        {"waiting, itself removed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->m_skillWnd->m_skillGroups[0] = SkillGroup{};
        m_clock->Advance(2000);
        m_game->m_cursor->SetMode(0, nullptr);
        m_hero->m_autoAttackPending = 0;
        // Three skills of one group; the middle one on hot key 1.
        const int32_t first = c.waiting ? 520010 : 510050, chosen = c.waiting ? 520020 : 510090,
                      last = c.waiting ? 520030 : 510080;
        const int kind = c.waiting ? 3 : 4;
        LearnSkill(first, kind, 0, -1);
        LearnSkill(chosen, kind, 1, 0);
        LearnSkill(last, kind, 2, -1);
        if (c.waiting) {
            Select(wolf);
            m_hero->m_actionBusyUntil = m_clock->Now() + 1000;   // the skill waits for the hero
        } else {
            g_selectedCharacter = g_targetCharacter = nullptr;
            g_selectedCharacterId = g_targetCharacterId = 0;
        }
        m_sent.clear();
        ClickAt(RowX(0), kRowY);
        ASSERT_TRUE(m_sent.empty()) << m_sent[0];
        ASSERT_EQ(m_game->m_cursor->m_mode, c.waiting ? 0 : 14);
        RecordRemovesSkill(c.removeItself ? chosen : first);
        m_clock->Advance(1500);
        if (c.waiting)
            m_hero->UpdateAutoPilot(m_canvas);
        else
            ClickAt(574, 302);   // the ground three cells right of the hero
        if (c.removeItself) {
            EXPECT_TRUE(m_sent.empty()) << m_sent[0];
        } else if (c.waiting) {
            EXPECT_EQ(m_sent, Lines{Signed(chosen, "2b#")});
        } else {
            EXPECT_EQ(m_sent, Lines{"pf6 " + std::to_string(m_game->m_actionClock) + " 510090 53,50\r\n"});
        }
        EXPECT_EQ(m_game->m_cursor->m_mode, 0);
        EXPECT_EQ(m_game->PendingSkill(), nullptr);
    }
}

// A skill pressed on a character out of its reach waits for that character alone: an attack on
// another, or another character chosen since, ends it (the attack is a plain one); an attack on
// the same one casts it there.
TEST_F(SceneClickTest, ASkillPressedOnAFarCharacterWaitsForThatCharacterOnly) {
    g_hero->m_toggle145 = 1;   // the hero attacks from where it stands
    CCharacter* boar = Place(0x2e, 57, 50);
    CCharacter* wolf = Place(0x2b, 52, 50);
    CCharacter* player = Place(0x70, 47, 50);
    player->is_player = 1;
    player->real_id = 900;
    LearnSkill(520020, 3, 0, 0);   // range 5
    struct Case {
        const char* what;
        bool lookAtPlayerFirst;
        CCharacter* attacked;
        std::string target;
        bool skillCast;
    };
    const Case cases[] = {
        {"another attacked", false, wolf, "2b#", false},
        {"another chosen, then it attacked", true, boar, "2e#", false},
        {"the same one attacked", false, boar, "2e#", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_clock->Advance(3000);
        m_hero->m_autoAttackPending = 0;
        m_hero->m_actionBusyUntil = 0;
        Select(boar);
        m_sent.clear();
        ClickAt(RowX(0), kRowY);
        ASSERT_TRUE(m_sent.empty()) << m_sent[0];
        ASSERT_NE(m_game->PendingSkill(), nullptr);
        if (c.lookAtPlayerFirst) {
            m_game->m_cursor->m_mode = 0;
            ClickAt(BodyX(player->x), BodyY(50));
            ASSERT_EQ(m_sent, Lines{"look 900\r\n"});
        }
        m_game->m_cursor->m_mode = 1;
        ClickAt(BodyX(c.attacked->x), BodyY(50));
        ASSERT_EQ(m_hero->m_autoAttackTarget, c.attacked);
        m_sent.clear();
        m_clock->Advance(1000);
        m_hero->UpdateAutoPilot(m_canvas);
        ASSERT_EQ(m_sent.size(), 1u);
        if (c.skillCast) {
            EXPECT_EQ(m_sent[0], Signed(520020, c.target));
        } else {
            EXPECT_EQ(m_sent[0].rfind("kill2 ", 0), 0u) << m_sent[0];
            EXPECT_EQ(m_sent[0].substr(m_sent[0].size() - c.target.size() - 2), c.target + "\r\n");
        }
        EXPECT_EQ(m_game->PendingSkill(), nullptr);
    }
    g_hero->m_toggle145 = 0;
}

// An area skill aimed from the skill window is cast at the ground click, not the area skill a
// hot key aimed earlier and the player called off; a signed skill of the assistant page goes
// out in the signed form too.
TEST_F(SceneClickTest, AnAreaSkillAimedFromTheSkillWindowIsTheOneCastAtTheGround) {
    LearnSkill(530010, 4, 0, 0);
    SkillEntry& windowSkill = LearnSkill(530030, 4, 1, -1);
    windowSkill.icon = 1;
    CSkillWnd& w = *m_game->m_skillWnd;
    SkillEntry& assistant = w.m_assistantGroups[0].skills[0];
    w.m_assistantGroups[0].id = 550100;
    assistant.id = 550150;
    assistant.targetKind = 6;
    assistant.icon = 1;
    w.m_width = 262;   // as its back picture makes it
    w.m_height = 480;
    w.m_selected[CSkillWnd::kSkillPage] = 0;
    w.m_selected[CSkillWnd::kAssistantPage] = 0;
    const LPARAM ground = MAKELPARAM(574, 302);
    for (int page : {CSkillWnd::kSkillPage, CSkillWnd::kAssistantPage}) {
        SCOPED_TRACE(page);
        const int cell = page == CSkillWnd::kSkillPage ? 1 : 0;
        const std::string skill = page == CSkillWnd::kSkillPage ? "530030" : "550150";
        // Hot key 1 aims its area skill; a right click on the ground calls it off.
        m_clock->Advance(2000);
        m_game->OnLButtonDown(0, MAKELPARAM(RowX(0), kRowY));
        m_game->OnLButtonUp(0, MAKELPARAM(RowX(0), kRowY));
        ASSERT_EQ(m_game->m_cursor->m_mode, 14);
        m_game->OnRButtonDown(0, ground);
        m_game->OnRButtonUp(0, ground);
        ASSERT_EQ(m_game->m_cursor->m_mode, 0);
        // The skill window's right click aims another one, and the ground is clicked.
        w.m_page = page;
        w.Show(true);
        m_game->OnRButtonDown(0, MAKELPARAM(w.m_x + CSkillWnd::CellX(cell) + 10, w.m_y + CSkillWnd::CellY(cell) + 10));
        ASSERT_EQ(m_game->m_cursor->m_mode, 14);
        w.Show(false);
        m_sent.clear();
        m_game->OnLButtonDown(0, ground);
        m_game->OnLButtonUp(0, ground);
        EXPECT_EQ(m_sent, Lines{"pf6 " + std::to_string(m_game->m_actionClock) + " " + skill + " 53,50\r\n"});
    }
}

TEST_F(SceneClickTest, ThePetItemSlotsRefuseASwapWithTheLetterSlots) {
    CHotKeyBar& bar = m_game->m_hotkeyBar;
    bar.m_letterKeys = 1;
    PutInBag(2, 0x700, "Bone", 3, 9);
    bar.SetItemSlot(8, "Bone");
    ASSERT_EQ(bar.m_kinds[8], CHotKeyBar::kItem);
    m_game->m_cursor->SetMode(33, nullptr);
    m_game->m_cursor->m_dragValue = 8;
    EXPECT_TRUE(bar.OnLButtonDown(bar.m_x[3] + 5, bar.m_y[3] + 20));
    EXPECT_EQ(std::string(m_game->m_noticePopup->m_text), Utf8ToGbk("不能交换这两个快捷栏！"));
    EXPECT_EQ(bar.m_kinds[8], CHotKeyBar::kItem);
    EXPECT_EQ(bar.m_kinds[3], CHotKeyBar::kEmpty);
    EXPECT_TRUE(m_sent.empty());
    // Without the letter switch slot 3 is not there to press.
    bar.m_letterKeys = 0;
    EXPECT_FALSE(bar.OnLButtonDown(bar.m_x[3] + 5, bar.m_y[3] + 20));
}

// A pet slot picked up with Shift is the slot's content as the player picked it: a record that
// puts another item there (its own key, or the other slot's taking the same item) ends the
// carry as it comes, and the click on the other slot moves no key (it is a plain click: it uses
// what that slot shows); a record for the other slot only leaves the carry on, and the drop
// swaps. Through the game screen's own routing.
TEST_F(SceneClickTest, APetSlotCarriedWithShiftIsWhatWasPickedUp) {
    CHotKeyBar& bar = m_game->m_hotkeyBar;
    g_hero->m_petCount = 1;
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 0x99;
    g_hero->m_selectedPet = 0;
    m_game->m_petPanelState[0] = 1;
    PutInBag(2, 0x700, "Bone", 3, 9);
    PutInBag(3, 0x701, "Meat", 2, 9);
    PutInBag(4, 0x702, "Fish", 2, 9);
    auto key = [](int k, const std::string& text) {
        std::vector<uint8_t> rec = {0, 75, uint8_t(k)};
        rec.insert(rec.end(), text.begin(), text.end());
        rec.push_back(0);
        rec[0] = uint8_t(rec.size() - 1);
        DispatchServerMessage(rec.data(), rec.size());
    };
    auto at = [&](int slot) { return MAKELPARAM(bar.m_x[slot] + 5, bar.m_y[slot] + 20); };
    struct Case {
        const char* what;
        int key;
        const char* text;   // the record that comes while the Bone is carried
        bool carried;       // the carry goes on
        Lines sent;         // by the click on slot 9
    } const cases[] = {
        {"another item on its key", 49, "Meat", false, {}},
        {"the other slot takes the Bone", 50, "Bone", false, {"use 700# pet 99#\r\n"}},
        {"the other slot only", 50, "Fish", true, {"key 49 Fish\r\n", "key 50 Bone\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.Reset();
        key(49, "Bone");
        key(50, "Meat");
        NoteKeyState(VK_SHIFT, true);
        m_game->OnLButtonDown(0, at(8));
        m_game->OnLButtonUp(0, at(8));
        NoteKeyState(VK_SHIFT, false);
        ASSERT_EQ(m_game->m_cursor->m_mode, 33);
        key(c.key, c.text);
        EXPECT_EQ(m_game->m_cursor->m_mode, c.carried ? 33 : 0);
        m_sent.clear();
        m_game->OnLButtonDown(0, at(9));
        m_game->OnLButtonUp(0, at(9));
        EXPECT_EQ(m_game->m_cursor->m_mode, 0);
        EXPECT_EQ(m_sent, c.sent);
    }
    g_hero->m_petCount = 0;
    g_hero->m_selectedPet = CHero::kNoPet;
}

// A hot-key entry picked up with Shift is carried as what it held then: a record 75 that puts
// another skill on its key, or a record 45 that takes the last of its item from the bag, ends
// the carry, and the click on another key moves no key (it is a plain click); a record 80 that
// moves the carried skill up its group leaves it carried, and the drop moves that skill. Through
// the game screen's own routing.
TEST_F(SceneClickTest, AHotKeyCarriedWithShiftIsWhatWasPickedUp) {
    auto key = [&](int k, const std::string& text) {
        std::vector<uint8_t> p = {uint8_t(k)};
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        Feed(75, p);
    };
    auto skill = [&](int32_t id) {
        std::vector<uint8_t> p = Id32(Id32(Id32(Id32({}, id), 1), 0), 0);
        p.insert(p.end(), {'s', 0});
        Feed(80, p);
    };
    auto at = [](int k) { return LPARAM(RowX(k - 1) | (kRowY << 16)); };
    struct Case {
        const char* what;
        int carried, target;   // keys
        int change;            // 75: Jab on the carried key; 45: the Herb gone; 80: Punch gone
        bool carriedOn;
        Lines keys;            // the "key" lines the click on the target sends
    } const cases[] = {
        {"another skill on its key", 1, 5, 75, false, {}},
        {"the last of its item gone", 3, 2, 45, false, {}},
        {"its skill moved up its group", 1, 5, 80, true, {"key 1 0\r\n", "key 5 2102\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed(83, {0, 0, 0, 0});
        for (HotKeyPageEntry& e : m_game->m_skillWnd->m_hotKeys) e = HotKeyPageEntry{};
        Feed(83, Id32(Id32(Id32({}, 2100), 3), 0));
        for (int32_t id : {2101, 2102, 2103}) skill(id);   // Punch, Strike, Jab
        std::vector<uint8_t> herb = Id32({}, 0x500);
        herb.insert(herb.end(), {2, 0xf4, 1, 0, 0, 1, 0, 2, 1, 1, 0, 'H', 'e', 'r', 'b', 0});
        Feed(43, herb);
        key(1, "2102");
        key(2, "2101");
        key(3, "Herb");
        NoteKeyState(VK_SHIFT, true);
        m_game->OnLButtonDown(0, at(c.carried));
        m_game->OnLButtonUp(0, at(c.carried));
        NoteKeyState(VK_SHIFT, false);
        ASSERT_NE(m_game->m_cursor->m_mode, 0);
        if (c.change == 75)
            key(1, "2103");
        else if (c.change == 45)
            Feed(45, Id32({}, 0x500));
        else
            Feed(80, Id32(Id32({}, -1), 2101));
        EXPECT_EQ(m_game->m_cursor->m_mode != 0, c.carriedOn);
        m_clock->Advance(2000);
        m_sent.clear();
        m_game->OnLButtonDown(0, at(c.target));
        m_game->OnLButtonUp(0, at(c.target));
        Lines keys;
        for (const std::string& line : m_sent)
            if (line.rfind("key ", 0) == 0) keys.push_back(line);
        EXPECT_EQ(keys, c.keys);
        m_game->m_cursor->m_mode = 0;
        m_game->m_hotkeySwapped = 0;
    }
}

TEST_F(SceneClickTest, TheBarsSkillTooltipAsksOnceInTenSeconds) {
    CHotKeyBar& bar = m_game->m_hotkeyBar;
    LearnSkill(1234, 1, 0, -1);
    bar.SetSkillSlotById(9, 1234);
    m_sent.clear();
    EXPECT_TRUE(bar.OnMouseMove(bar.m_x[9] + 5, bar.m_y[9] + 20));
    EXPECT_EQ(m_sent, Lines{"desc pf 1234\r\n"});
    EXPECT_EQ(bar.m_hoverSlot, 9);
    EXPECT_TRUE(bar.OnMouseMove(bar.m_x[9] + 6, bar.m_y[9] + 20));
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(SceneClickTest, TheCooldownOverlayOfAnEqualSecondPhaseShowsItsLastFrame) {
    const uint32_t now = 500000;
    int seconds = 0;
    bool red = false;
    // Two seconds of cooldown, all of it second phase, three seconds left: no division by zero.
    EXPECT_EQ(CHotKeyBar::CooldownFrame(2, 2000, now + 3000, now, &seconds, &red), 146);
    EXPECT_FALSE(red);
    // A first phase half over, then the second phase half over.
    EXPECT_EQ(CHotKeyBar::CooldownFrame(1, 3000, now + 2000, now, &seconds, &red), 73);
    EXPECT_EQ(seconds, 2);
    EXPECT_EQ(CHotKeyBar::CooldownFrame(1, 3000, now + 500, now, &seconds, &red), 73);
    EXPECT_TRUE(red);
    EXPECT_EQ(CHotKeyBar::CooldownFrame(1, 3000, now, now, &seconds, &red), -1);
}

}  // namespace
