// The progress bar and the three drop windows (decompose, proficiency transfer, spar compound),
// fed with the server's records through the dispatcher and driven by carried bag items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/items/decompound_wnd.h"
#include "client/items/item_carry.h"
#include "client/items/item_pair_wnd.h"
#include "client/items/progress_wnd.h"
#include "platform/engine/canvas.h"
#include "tests/client/items/items_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using items_test::Rec;

class CraftTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        items_test::WritePicture("menu/progress/back.tcb", 140, 20);
        items_test::WritePicture("menu/progress/bar.tcb", 1, 8);
        items_test::WriteStrip("menu/progress/ball.tca", 10, 10, 1);
        items_test::WriteStrip("menu/progress/succeed.tca", 140, 20, 3);
        items_test::WriteStrip("menu/progress/fail.tca", 140, 20, 2);
        items_test::WritePicture("menu/decompoundwnd/back.tcb", 200, 160);
        items_test::WritePicture("menu/equipproficiency/back.tcb", 150, 170);
        items_test::WritePicture("menu/sparcompound/back.tcb", 150, 130);
        items_test::WriteStrip("menu/sparcompound/close.tca", 16, 16, 4);
        items_test::WriteStrip("menu/sparcompound/compound.tca", 60, 20, 4);
        CProgressWnd::s_succeedCounter = CProgressWnd::s_failCounter = 0;
        g_winGame->m_cursor->m_mode = 0;
        GiveItem(0, 0x2a01, 500, 3, 1, "Herb");
        GiveItem(1, 0x2a02, 800, 1, 5, "Blade");
        GiveItem(101, 0x2a03, 810, 1, 5, "Helm");   // equipment slot 97
    }
    static void Progress(int sub, int value, const std::string& caption = "") {
        Rec r(90);
        r.U8(sub);
        if (sub == 0) r.I16(value).Str(caption);
        else r.U8(value);
        r.Send();
    }
    CProgressWnd& Bar() { return *g_winGame->m_progressWnd; }
    void DrawBar(int times) {
        for (int i = 0; i < times; ++i) Bar().Draw(m_canvas);
    }
    // Carries the item of bag slot `slot` and clicks a window-relative point.
    void Drop(CWidget& w, int slot, int x, int y) {
        ASSERT_TRUE(StartItemCarry(slot));
        w.OnLButtonDown(0, At(w, x, y));
    }
    static void Press(CWidget& w, const CImageButton* b) { w.OnLButtonDown(0, At(w, b->m_x + 5, b->m_y + 5)); }

    WCanvas m_canvas{800, 600};
};

// ---- progress --------------------------------------------------------------------------------

TEST_F(CraftTest, ZeroSecondsRunsAOneSecondBarThatStaysFullUntilTheResult) {
    Progress(0, 0, "Mixing");
    ASSERT_NE(g_winGame->m_progressWnd, nullptr);
    EXPECT_TRUE(Bar().IsOpen());
    EXPECT_EQ(Bar().m_state, CProgressWnd::kRunning);
    EXPECT_EQ(Bar().m_duration, 1000u);
    EXPECT_STREQ(Bar().m_caption, "Mixing");
    EXPECT_EQ(Bar().m_x, (800 - 140) / 2);
    EXPECT_EQ(Bar().m_y, 480);
    m_clock->Advance(500);
    EXPECT_EQ(Bar().FillNow(), 54u);
    m_clock->Advance(5000);
    EXPECT_EQ(Bar().FillNow(), 108u);
    DrawBar(50);
    // Only 0 and 1 are results.
    Progress(1, 7);
    EXPECT_EQ(Bar().m_state, CProgressWnd::kRunning);
    EXPECT_TRUE(Bar().IsOpen());
    // Success: three frames of eight draws each, then closed.
    Progress(1, 1);
    EXPECT_EQ(Bar().m_state, CProgressWnd::kSucceeded);
    DrawBar(23);
    EXPECT_TRUE(Bar().IsOpen());
    DrawBar(1);
    EXPECT_FALSE(Bar().IsOpen());
    EXPECT_EQ(Bar().m_state, CProgressWnd::kIdle);
    EXPECT_EQ(CProgressWnd::s_succeedCounter, 0);
    // 255 closes and forgets; a caption is cut to 20 characters.
    Progress(0, 3, "A caption longer than twenty");
    EXPECT_EQ(Bar().m_duration, 3000u);
    EXPECT_STREQ(Bar().m_caption, "A caption longer tha");
    Progress(255, 0);
    EXPECT_FALSE(Bar().IsOpen());
    EXPECT_STREQ(Bar().m_caption, "");
}

TEST_F(CraftTest, ResultAnimationsKeepTheirCounterAndANewStartReplacesThem) {
    Progress(0, 2, "Forge");
    Progress(1, 0);
    DrawBar(5);
    EXPECT_EQ(CProgressWnd::s_failCounter, 5);
    // Closed in the middle: the counter stays for the next failure.
    Progress(255, 0);
    EXPECT_EQ(CProgressWnd::s_failCounter, 5);
    Progress(0, 2, "Forge");
    Progress(1, 0);
    DrawBar(10);
    EXPECT_TRUE(Bar().IsOpen());
    DrawBar(1);
    EXPECT_FALSE(Bar().IsOpen());   // 5 + 11 = 16 = 8 x 2 frames ends it
    EXPECT_EQ(CProgressWnd::s_failCounter, 0);
    // A start during a result replaces it at once.
    Progress(0, 2, "Again");
    Progress(1, 1);
    DrawBar(3);
    Progress(0, 4, "Next");
    EXPECT_EQ(Bar().m_state, CProgressWnd::kRunning);
    EXPECT_EQ(Bar().m_duration, 4000u);
    EXPECT_EQ(CProgressWnd::s_succeedCounter, 3);
}

TEST_F(CraftTest, AStartWhileFollowingTheLeaderDropsTheFollowTarget) {
    g_hero->m_followId = 77;
    Progress(0, 1, "Dig");
    EXPECT_EQ(g_hero->m_followId, 77);
    g_winGame->m_followOption = 1;
    Progress(0, 1, "Dig");
    EXPECT_EQ(g_hero->m_followId, 0);
    EXPECT_EQ(g_hero->m_followTarget, nullptr);
}

// ---- decompose -------------------------------------------------------------------------------

TEST_F(CraftTest, TheDecomposeWindowSendsTheDroppedItemOnceAndCancelSendsNothing) {
    Rec(96).U8(10).I32(0x7b).Send();
    CDecompoundWnd* w = g_winGame->m_decompoundWnd;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->m_npcId, 0x7b);
    EXPECT_EQ(w->m_x, 800 - 200);
    EXPECT_EQ(w->m_y, (600 - 160) / 2 - 12);
    EXPECT_EQ(w->m_okButton->m_state, kButtonDisabled);
    // A drop anywhere in the window, not only over the picture.
    Drop(*w, 1, 180, 150);
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(w->m_itemId, 0x2a02);
    EXPECT_NE(w->m_okButton->m_state, kButtonDisabled);
    TakeSent();
    Press(*w, w->m_okButton);
    EXPECT_EQ(TakeSent(), Lines{"pf4 7b# 6502 2a02#\r\n"});
    EXPECT_EQ(w->m_placed, 0);
    EXPECT_EQ(w->m_okButton->m_state, kButtonDisabled);
    Press(*w, w->m_okButton);
    EXPECT_TRUE(TakeSent().empty());
    // Cancel empties without a word.
    Drop(*w, 0, 20, 20);
    Press(*w, w->m_cancelButton);
    EXPECT_EQ(w->m_placed, 0);
    Press(*w, w->m_okButton);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(CraftTest, ADropThatIsNoBagItemEmptiesTheDecomposeWindow) {
    Rec(96).U8(10).I32(0x7b).Send();
    CDecompoundWnd* w = g_winGame->m_decompoundWnd;
    Drop(*w, 1, 20, 20);
    // The helmet comes from the equipment, not the bag: the blade must not be sent instead.
    Drop(*w, 97, 20, 20);
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(w->m_placed, 0);
    EXPECT_EQ(w->m_itemId, 0);
    EXPECT_EQ(w->m_okButton->m_state, kButtonDisabled);
    EXPECT_EQ(w->m_cancelButton->m_state, kButtonDisabled);
    TakeSent();
    Press(*w, w->m_okButton);
    EXPECT_TRUE(TakeSent().empty());
    // A right click closes and takes the item off.
    Drop(*w, 0, 20, 20);
    w->OnRButtonDown(0, At(*w, 20, 20));
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(w->m_placed, 0);
}

// A carried item and an item put on a drop window are the item, not its cell: records that
// move it (92), put another item where it stood (43) or take it away (45) before the drop or
// before OK leave the windows naming only the item the player carried, or nothing.
TEST_F(CraftTest, TheDropWindowsActOnTheItemCarriedWhateverRecordsDoToItsCell) {
    Rec(96).U8(10).I32(0x7b).Send();
    Rec(37).U8(2).Send();
    CDecompoundWnd& decompose = *g_winGame->m_decompoundWnd;
    CSparCompoundWnd& spar = *g_winGame->m_sparCompoundWnd;
    CItemWnd& bag = Window();
    // The decompose window dragged off the bag it opens over.
    decompose.m_x = 100;
    decompose.m_y = 300;
    // Everything through the game screen's own routing, as the mouse does.
    auto click = [](LPARAM at) { g_winGame->OnLButtonDown(0, at); };
    auto pickUp = [&](int cell) {
        click(AtCell(bag, cell));
        ASSERT_EQ(Cursor().m_mode, kCarryItemMode);
    };
    auto onDecompose = At(decompose, 20, 20);
    auto okDecompose = At(decompose, decompose.m_okButton->m_x + 5, decompose.m_okButton->m_y + 5);

    // The Blade is carried from cell 1; a swap puts the Herb there: the Blade is decomposed.
    pickUp(1);
    Rec(92).U8(1).U8(2).Send();
    click(onDecompose);
    EXPECT_EQ(Cursor().m_mode, 0);
    TakeSent();
    click(okDecompose);
    EXPECT_EQ(TakeSent(), Lines{"pf4 7b# 6502 2a02#\r\n"});

    // The Blade (now in cell 0) is carried; a record puts a Sword into cell 0 (the Blade went
    // to cell 9): the Blade is decomposed.
    pickUp(0);
    GiveItem(9, 0x2a02, 800, 1, 5, "Blade");
    GiveItem(0, 0x2a09, 801, 1, 5, "Sword");
    click(onDecompose);
    TakeSent();
    click(okDecompose);
    EXPECT_EQ(TakeSent(), Lines{"pf4 7b# 6502 2a02#\r\n"});

    // The Sword put on the window, then taken from the bag by the server: OK sends nothing.
    pickUp(0);
    click(onDecompose);
    Rec(45).I32(0x2a09).Send();
    TakeSent();
    click(okDecompose);
    EXPECT_TRUE(TakeSent().empty());

    // A carried item the server takes away ends the carry: the drop fills nothing.
    GiveItem(0, 0x2a09, 801, 1, 5, "Sword");
    pickUp(0);
    Rec(45).I32(0x2a09).Send();
    click(onDecompose);
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(decompose.m_placed, 0);

    // The spar window: both items in, one taken away: no rate, and compound sends nothing.
    auto onSpar = [&](int slot) { return At(spar, spar.m_slots[slot].x + 5, 50); };
    pickUp(1);
    click(onSpar(0));
    pickUp(9);
    click(onSpar(1));
    EXPECT_EQ(spar.m_rate, 100);
    Rec(45).I32(0x2a01).Send();
    TakeSent();
    click(At(spar, spar.m_confirmButton->m_x + 5, spar.m_confirmButton->m_y + 5));
    EXPECT_TRUE(TakeSent().empty());
    click(At(spar, 120, 110));
    EXPECT_EQ(spar.m_rate, 0);
}

// ---- proficiency and spar --------------------------------------------------------------------

TEST_F(CraftTest, TheProficiencyWindowAsksTheRateAndTransfers) {
    // The rate arrives before the window was ever opened, and is kept for its opening.
    Rec(37).U8(0).U8(35).Send();
    CEquipProficiencyWnd* w = g_winGame->m_equipProficiencyWnd;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsOpen());
    Rec(37).U8(3).Send();
    EXPECT_TRUE(w->IsOpen());
    EXPECT_TRUE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(w->m_rate, 35);
    TakeSent();
    Drop(*w, 0, 14, 45);
    EXPECT_EQ(w->m_rate, 0);   // one slot filled
    EXPECT_TRUE(TakeSent().empty());
    Drop(*w, 1, 74 + 28, 77);
    EXPECT_EQ(TakeSent(), Lines{"mix3 ? XX# 2a01# 2a02#\r\n"});
    Rec(37).U8(0).U8(60).Send();
    EXPECT_EQ(w->m_rate, 60);
    // A click on the background asks again.
    w->OnLButtonDown(0, At(*w, 130, 100));
    EXPECT_EQ(TakeSent(), Lines{"mix3 ? XX# 2a01# 2a02#\r\n"});
    Press(*w, w->m_confirmButton);
    EXPECT_EQ(TakeSent(), Lines{"mix3 XX# 2a01# 2a02#\r\n"});
    EXPECT_EQ(w->m_slots[0].itemId, 0);
    EXPECT_EQ(w->m_slots[1].itemId, 0);
    Drop(*w, 0, 20, 60);
    Press(*w, w->m_confirmButton);
    EXPECT_TRUE(TakeSent().empty());
    // An equipment drop empties its slot rather than keeping the old item.
    Drop(*w, 97, 20, 60);
    EXPECT_EQ(w->m_slots[0].itemId, 0);
    // Outside the slots a carried item stays carried.
    ASSERT_TRUE(StartItemCarry(0));
    w->OnLButtonDown(0, At(*w, 130, 100));
    EXPECT_EQ(Cursor().m_mode, kCarryItemMode);
}

TEST_F(CraftTest, TheSparWindowShowsAHundredAtOnceAndCompounds) {
    Rec(37).U8(2).Send();
    CSparCompoundWnd* w = g_winGame->m_sparCompoundWnd;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsOpen());
    Drop(*w, 0, 14, 45);
    EXPECT_EQ(w->m_rate, 0);
    Drop(*w, 1, 80, 50);
    EXPECT_EQ(w->m_rate, 100);
    TakeSent();
    Press(*w, w->m_confirmButton);
    EXPECT_EQ(TakeSent(), Lines{"mix2 XX# 2a01# 2a02#\r\n"});
    // Closing and opening again forgets the rate.
    Drop(*w, 0, 14, 45);
    Drop(*w, 1, 80, 50);
    w->OnRButtonDown(0, At(*w, 5, 5));
    EXPECT_FALSE(w->IsOpen());
    Rec(37).U8(2).Send();
    EXPECT_EQ(w->m_rate, 0);
    EXPECT_EQ(w->m_slots[0].itemId, 0);
}

}  // namespace
