// The pet capture window: the bar's two rounds, the throw by click or by itself, the capture
// item that is used up, and the close three seconds after the server's answer (a fake clock).
#include "client/character/catch_pet_wnd.h"
#include "client/items/item_links.h"
#include "platform/engine/canvas.h"
#include "tests/client/character/person_fixture.h"

namespace {

using person_test::g_notices;
using person_test::PersonWindow;
using Lines = std::vector<std::string>;

class CatchPet : public PersonWindow {
protected:
    void SetUp() override {
        PersonWindow::SetUp();
        m_monster.id = 0x7001;
        g_selectedCharacter = &m_monster;
        g_selectedCharacterId = m_monster.id;
        CCatchPetWnd::s_tick = 0;
    }
    void TearDown() override {
        g_selectedCharacter = nullptr;
        PersonWindow::TearDown();
    }
    static void PutCaptureItem(int slot, int32_t id, int count) {
        CItemBag* bag = g_winGame->m_itemBag;
        bag->m_ids[slot] = id;
        bag->m_templateIds[slot] = CCatchPetWnd::kCaptureTemplate;
        bag->m_counts[slot] = count;
    }
    // The window as the capture item's use leaves it.
    CCatchPetWnd& Use(int32_t itemId) {
        item_links::OpenPetCapture(itemId);
        return *g_winGame->m_catchPetWnd;
    }
    void Frames(CCatchPetWnd& w, int n) {
        for (int i = 0; i < n; ++i) w.Draw(m_canvas);
    }

    CCharacter m_monster;
    WCanvas m_canvas{1000, 800};
};

TEST_F(CatchPet, WithoutAClickTheThrowComesAfterTwoRoundsAndTheWindowClosesThreeSecondsAfterTheAnswer) {
    PutCaptureItem(3, 0x51, 2);
    CCatchPetWnd& w = Use(0x51);
    ASSERT_TRUE(w.IsOpen());
    ASSERT_GT(g_winGame->m_openWindowCount, 0);
    EXPECT_EQ(g_winGame->m_openWindows[0], &w);
    EXPECT_EQ(w.m_x, (800 - w.m_width) / 2);
    EXPECT_GT(w.m_width, 0);
    Frames(w, 23);
    EXPECT_TRUE(TakeSent().empty());
    Frames(w, 1);
    EXPECT_EQ(TakeSent(), Lines{"use 51# for 7001#\r\n"});
    // After the throw the capture area takes no click.
    Click(w, 50, 80);
    EXPECT_TRUE(TakeSent().empty());
    // Waiting for the answer keeps it open past three seconds; the close counts from the answer.
    m_clock->Advance(5000);
    Frames(w, 1);
    EXPECT_TRUE(w.IsOpen());
    Feed(161, {31, 1});
    EXPECT_EQ(w.m_result, 1);
    m_clock->Advance(2999);
    Frames(w, 1);
    EXPECT_TRUE(w.IsOpen());
    m_clock->Advance(1);
    Frames(w, 1);
    EXPECT_FALSE(w.IsOpen());
    // Closed, it leaves the open-window stack: the window behind it is the front one again.
    for (int i = 0; i < g_winGame->m_openWindowCount; ++i) EXPECT_NE(g_winGame->m_openWindows[i], &w) << i;
}

TEST_F(CatchPet, AClickThrowsAndAUsedUpItemGivesWayToTheNextInTheBag) {
    PutCaptureItem(2, 0x51, 0);   // used up
    PutCaptureItem(7, 0x52, 1);
    CCatchPetWnd& w = Use(0x51);
    Frames(w, 2);
    Click(w, 50, 80);
    EXPECT_EQ(TakeSent(), Lines{"use 52# for 7001#\r\n"});
    EXPECT_EQ(w.m_phase, 3);
    // A failure answer: the failure animation, then the close.
    Feed(161, {31, 0});
    EXPECT_EQ(w.m_result, 0);
    Frames(w, 5);
    // A right click closes in any phase.
    w.OnRButtonDown(0, At(w, 5, 5));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_itemId, 0);
}

TEST_F(CatchPet, WithNoCaptureItemLeftTheThrowClosesWithTheNoticeAndSendsNothing) {
    PutCaptureItem(2, 0x51, 0);
    CCatchPetWnd& w = Use(0x51);
    Click(w, 50, 80);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(w.IsOpen());
    ASSERT_FALSE(g_notices.empty());
    EXPECT_EQ(g_notices.back(), LanguageLine(72));
    // Without a target nothing is thrown either.
    PutCaptureItem(4, 0x53, 1);
    g_selectedCharacter = nullptr;
    g_notices.clear();
    Use(0x53);
    Click(w, 50, 80);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(g_notices.size(), 1u);
}

// The throw goes to the creature the item was used on: not to one selected since, nor to it once
// it has died, nor with no selection; the notice then names that reason, not a missing item.
TEST_F(CatchPet, TheThrowGoesOnlyToTheCreatureTheItemWasUsedOn) {
    PutCaptureItem(2, 0x51, 3);
    CCharacter other;
    other.id = 0x7002;
    for (const char* change : {"another selected", "died", "nothing selected"}) {
        SCOPED_TRACE(change);
        g_selectedCharacter = &m_monster;
        g_selectedCharacterId = m_monster.id;
        CCatchPetWnd& w = Use(0x51);
        const std::string what = change;
        if (what == "died") {
            m_monster.if_die = 1;
        } else {
            g_selectedCharacter = what == "nothing selected" ? nullptr : &other;
            g_selectedCharacterId = what == "nothing selected" ? 0 : other.id;
        }
        g_notices.clear();
        Click(w, 50, 80);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_FALSE(w.IsOpen());
        EXPECT_EQ(g_notices, Lines{CCatchPetWnd::kTargetGoneText});
        w.OnRButtonDown(0, At(w, 5, 5));
        m_monster.if_die = 0;
        TakeSent();
    }
}

}  // namespace
