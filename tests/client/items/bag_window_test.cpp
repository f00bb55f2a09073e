// The bag window: sizes and tabs, what clicks on cells and tabs send, the right-click spacing,
// the warehouse and hot-key drops, pet mode, descriptions and the expiry warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "client/items/bag_actions.h"
#include "client/items/item_carry.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/character/person_wnd.h"
#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/quest/tips_wnd.h"
#include "client/ui/chat_edit.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/notice_popup.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "tests/client/items/items_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(ItemsTest, PackedSizesGiveTheTabsAndTheForbiddenCells) {
    CItemWnd& w = Window();
    w.SetBagSizes(24 + 6 * 100 + 12 * 10000);
    EXPECT_EQ(w.m_bagSizes[0], 24);
    EXPECT_EQ(w.m_bagSizes[1], 6);
    EXPECT_EQ(w.m_bagSizes[2], 12);
    EXPECT_EQ(w.m_bagSizes[3], 0);
    // Tabs 1 and 2 take their strips and handlers; tab 3 stays an empty place.
    EXPECT_EQ(w.m_tabs[1]->m_onClick, &CItemWnd::OnTab1);
    EXPECT_EQ(w.m_tabs[2]->m_onClick, &CItemWnd::OnTab2);
    EXPECT_GT(w.m_tabs[1]->m_strip.m_frameCount, 0);
    EXPECT_EQ(w.m_tabs[3]->m_onClick, nullptr);
    EXPECT_EQ(w.m_tabs[3]->m_strip.m_frameCount, 0);

    struct Case { int size, cell; bool forbidden; };
    for (const Case& c : {Case{6, 5, false}, Case{6, 6, true}, Case{6, 23, true}, Case{1, 0, true}, Case{1, 23, true},
                          Case{24, 0, false}, Case{24, 23, false}, Case{3, 0, true}, Case{12, 11, false}})
        EXPECT_EQ(BagCellForbidden(c.size, c.cell), c.forbidden) << c.size << " " << c.cell;
    EXPECT_EQ(BagCellCount(2), 12);
    EXPECT_EQ(BagCellCount(7), 0);
}

TEST_F(ItemsTest, DraggingBetweenCellsAndTabsSendsMoves) {
    CItemWnd& w = Window();
    w.SetBagSizes(24 + 24 * 100 + 24 * 10000);
    GiveItem(0, 0x1a2b, 500, 3, 5, "Herb");
    GiveItem(48, 0x77, 501, 1, 5, "Rope");   // bag 2, cell 0

    // Pick up cell 0: the carry hand-over.
    w.OnLButtonDown(0, AtCell(w, 0));
    EXPECT_EQ(Cursor().m_mode, kCarryItemMode);
    EXPECT_EQ(Cursor().m_dragValue, 500);
    EXPECT_STREQ(Cursor().m_label, "500 6699 Herb");
    EXPECT_EQ(Bag().m_windowSlot1, 0);
    // Dropped on its own cell: nothing sent, the carry ends.
    w.OnLButtonDown(0, AtCell(w, 0));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, 0);
    // To cell 5: the target slot + 1.
    w.OnLButtonDown(0, AtCell(w, 0));
    w.OnLButtonDown(0, AtCell(w, 5));
    EXPECT_EQ(TakeSent(), (Lines{"move 1a2b# 6\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);
    // Bag 0's item on tab 0: the carry ends, nothing sent, the tab does not open anything.
    w.OnLButtonDown(0, AtCell(w, 0));
    w.OnLButtonDown(0, At(w, 34 + 20, 240 + 10));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, 0);

    // An item of bag 2 (picked up elsewhere) dropped on bag 0 and on tab 2.
    ASSERT_TRUE(StartItemCarry(48));
    w.OnLButtonDown(0, AtCell(w, 3));
    EXPECT_EQ(TakeSent(), (Lines{"move 77# to 1\r\n"}));
    ASSERT_TRUE(StartItemCarry(48));
    w.OnLButtonDown(0, At(w, 34 + 100 + 20, 240 + 10));
    EXPECT_EQ(TakeSent(), (Lines{"move 77# to 3\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(g_winGame->m_itemExtBagWnds[1], nullptr);   // the tab took the drop, it did not open

    // A busy hero neither picks up nor drops.
    g_heroCharacter->iBusy = 1;
    w.OnLButtonDown(0, AtCell(w, 0));
    EXPECT_EQ(Cursor().m_mode, 0);
    ASSERT_TRUE(StartItemCarry(0));
    w.OnLButtonDown(0, AtCell(w, 7));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, kCarryItemMode);
}

TEST_F(ItemsTest, RightClickUsesAtMostOncePerSecondAndClosesOutsideTheGrid) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(2, 0x40, 600, 1, 5, "Tonic");
    w.OnRButtonDown(0, AtCell(w, 2));
    EXPECT_EQ(TakeSent(), (Lines{"use 40#\r\n"}));
    m_clock->Advance(900);
    w.OnRButtonDown(0, AtCell(w, 2));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(100);
    w.OnRButtonDown(0, AtCell(w, 2));
    EXPECT_EQ(TakeSent(), (Lines{"use 40#\r\n"}));

    // A busy hero: not handled, nothing sent.
    m_clock->Advance(2000);
    g_heroCharacter->iBusy = 1;
    EXPECT_EQ(w.OnRButtonDown(0, AtCell(w, 2)), 0);
    g_heroCharacter->iBusy = 0;
    EXPECT_TRUE(TakeSent().empty());

    // Outside the grid the window closes, also while an item is carried.
    ASSERT_TRUE(StartItemCarry(2));
    w.OnRButtonDown(0, At(w, 5, 5));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ItemsTest, RightClickSellsToTheOpenShopAndTargetsTheSelectedCharacter) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(0, 0xabc, 700, 1, 3, "Pelt");
    GiveItem(1, 0xdef, 701, 1, 24, "Charm");
    // The game screen makes its shop window at construction.
    if (!g_winGame->m_buyWnd) g_winGame->m_buyWnd = new CBuyWnd(nullptr, 0, 0, 0, 0);
    CBuyWnd& shop = *g_winGame->m_buyWnd;
    shop.Show(true);
    // The id of a shop of kind 1 is a plain number, every other kind's an object id, as an item
    // dropped on the shop sells; the sign shop and the shop -2 buy nothing.
    const struct {
        int kind, id;
        Lines sent;
    } shops[] = {{0, 0x5d, {"sell 5d# abc# 1\r\n"}}, {1, 12, {"sell 12 abc# 1\r\n"}}, {2, 0x33, {"sell 33# abc# 1\r\n"}},
                 {1, CBuyWnd::kSpecialShopId, {}}, {0, CBuyWnd::kSignShopId, {}}};
    for (const auto& c : shops) {
        shop.m_shopKind = c.kind;
        shop.m_shopId = c.id;
        m_clock->Advance(1000);
        w.OnRButtonDown(0, AtCell(w, 0));
        EXPECT_EQ(TakeSent(), c.sent) << "kind " << c.kind << ", shop " << c.id;
    }

    // Kind 24: no selection, a dead one, then a live player and a live monster.
    CCharacter target(2);
    target.id = 321;
    m_clock->Advance(1000);
    w.OnRButtonDown(0, AtCell(w, 1));
    g_selectedCharacter = &target;
    g_selectedCharacterId = 321;
    target.if_die = 1;
    m_clock->Advance(1000);
    w.OnRButtonDown(0, AtCell(w, 1));
    EXPECT_TRUE(TakeSent().empty());
    target.if_die = 0;
    target.is_player = 1;
    target.real_id = 9001;
    m_clock->Advance(1000);
    w.OnRButtonDown(0, AtCell(w, 1));
    target.is_player = 0;
    m_clock->Advance(1000);
    w.OnRButtonDown(0, AtCell(w, 1));
    EXPECT_EQ(TakeSent(), (Lines{"use def# for 9001\r\n", "use def# for 141#\r\n"}));
    g_selectedCharacter = nullptr;
    g_selectedCharacterId = 0;
}

TEST_F(ItemsTest, ShiftClickInsertsTheItemLinkEvenWhileBusy) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(4, 0x99, 800, 1, 5, "Blade");
    g_heroCharacter->iBusy = 1;
    g_heroCharacter->real_id = 4242;
    w.OnLButtonDown(MK_SHIFT, AtCell(w, 4));
    const std::string text = g_winGame->m_chatEdit->m_text;
    EXPECT_EQ(text, "\t*" + std::to_string(Bag().GetNameColour(4)) + ",[Blade]=4242,153,0\t/");
    EXPECT_EQ(g_winGame->m_chatEdit->m_focused, 1);
    EXPECT_EQ(Cursor().m_mode, 0);   // not picked up
}

TEST_F(ItemsTest, HoverAsksForTheDescriptionOnceAndAgainAfterTenSeconds) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(9, 0x3c, 900, 1, 5, "Map");
    w.OnMouseMove(0, AtCell(w, 9));
    EXPECT_EQ(TakeSent(), (Lines{"desc 3c#\r\n"}));
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 10);
    EXPECT_EQ(Cursor().m_mode, 43);
    m_clock->Advance(10000);
    w.OnMouseMove(0, AtCell(w, 9));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1000);
    w.OnMouseMove(0, AtCell(w, 9));
    EXPECT_EQ(TakeSent(), (Lines{"desc 3c#\r\n"}));

    // A tab of an existing bag asks for the bag's description.
    w.SetBagSizes(24 + 12 * 100);
    w.OnMouseMove(0, At(w, 34 + 50 + 20, 240 + 10));
    EXPECT_EQ(TakeSent(), (Lines{"desc 25\r\n"}));
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 1001);
}

TEST_F(ItemsTest, TheGameScreensHoverRowsIncludeTheBagsRow) {
    CItemWnd& w = Window();
    GiveItem(9, 0x3c, 900, 1, 5, "Map");
    CHoverBox& box = *g_winGame->m_hoverBox;
    RecordingTarget target;
    ASSERT_NE(g_dialogServices.hoverRows, nullptr);
    // The bag's entry 10 (slot 9) belongs to the bag's row, which ends the search while the
    // description is on its way; another owner's entry does not.
    box.m_owner = &w;
    box.m_index = 10;
    EXPECT_TRUE(g_dialogServices.hoverRows(box, target));
    CWidget other(0, 0, 10, 10);
    box.m_owner = &other;
    EXPECT_FALSE(g_dialogServices.hoverRows(box, target));
    box.m_owner = nullptr;
}

TEST_F(ItemsTest, WarehouseItemsDroppedOnEmptyCells) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    g_winGame->m_pawnWnd = new CPawnWnd(nullptr, 0, 0, 0, 0);
    CPawnWnd& pawn = *g_winGame->m_pawnWnd;
    pawn.Show(true);   // items come out of an open warehouse only
    pawn.m_keeperId = 0x4d2;
    pawn.m_carriedSlot = 7;
    pawn.m_slots[7].count = 5;
    pawn.m_slots[7].number = 8;
    Cursor().m_mode = 23;
    w.OnLButtonDown(0, AtCell(w, 10));
    CInputCountWnd* count = g_winGame->m_inputCountWnd;
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->IsOpen());
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(Bag().m_windowSlot2, 10);
    EXPECT_EQ(pawn.m_countSlot, 7);
    count->SetValue(9);                 // clamped to the stack
    EXPECT_EQ(count->FieldValue(0), 5);
    count->SetValue(3);
    count->Ok();
    EXPECT_EQ(TakeSent(), (Lines{"pawn - 4d2# 8#3 11\r\n"}));
    EXPECT_EQ(pawn.m_carriedSlot, -1) << "the count window's close ends the carry";

    pawn.m_carriedSlot = 2;
    pawn.m_slots[2].count = 1;
    pawn.m_slots[2].number = 3;
    Cursor().m_mode = 23;
    w.OnLButtonDown(0, AtCell(w, 11));
    EXPECT_EQ(TakeSent(), (Lines{"pawn - 4d2# 3#1 12\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);

    // An empty warehouse slot carried over: nothing to take out, the carry just ends.
    pawn.m_carriedSlot = 4;
    Cursor().m_mode = 23;
    w.OnLButtonDown(0, AtCell(w, 13));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, 0);
}

TEST_F(ItemsTest, HotKeysDroppedOnTheBagAreCleared) {
    CItemWnd& w = Window();
    Cursor().m_mode = 19;
    std::strcpy(Cursor().m_label, "12");
    w.OnLButtonDown(0, At(w, 100, 150));
    Cursor().m_mode = 33;
    Cursor().m_dragValue = 4;
    w.OnLButtonDown(0, At(w, 100, 150));
    EXPECT_EQ(TakeSent(), (Lines{"key 12 0\r\n", "key 45 0\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_EQ(Cursor().m_dragValue, 0);
}

TEST_F(ItemsTest, PetModeShowsAndUsesOnlyPetItems) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(0, 0x10, 1000, 1, 9, "Pet food");
    GiveItem(1, 0x11, 1001, 1, 5, "Sword");
    g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_personWnd->m_selectedPet = 1;
    g_winGame->m_personWnd->m_pets[1].id = 0x2222;
    w.OpenForPet();
    EXPECT_TRUE(w.CanUseSlot(0));
    EXPECT_FALSE(w.CanUseSlot(1));
    w.OnRButtonDown(0, AtCell(w, 1));
    w.OnLButtonDown(0, AtCell(w, 1));
    EXPECT_EQ(Cursor().m_mode, 0);
    w.OnRButtonDown(0, AtCell(w, 0));
    EXPECT_EQ(TakeSent(), (Lines{"use 10# pet 2222#\r\n"}));
    w.Show(false);
    EXPECT_EQ(w.m_petMode, 0);
    EXPECT_TRUE(w.CanUseSlot(1));
}

TEST_F(ItemsTest, ExpiryWarningsFollowTheRemainingTime) {
    CItemWnd& w = Window();
    g_winGame->m_tipsWnd = new CTipsWnd(nullptr, 0, 0, 0, 0);
    CTipsWnd& tips = *g_winGame->m_tipsWnd;
    // A warning is a text given to the banner: each check takes the text away again.
    auto warnings = [&tips] {
        const int n = tips.m_text[0] != 0;
        tips.m_text[0] = 0;
        return n;
    };
    const int64_t now = WallTime();
    w.m_bagExpiry[2] = static_cast<int32_t>(now + 250);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(tips.IsOpen());
    tips.Show(false);
    warnings();
    m_clock->Advance(59000);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 0);
    m_clock->Advance(1000);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 1);
    // While the banner shows, nothing.
    m_clock->Advance(60000);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 0);

    // 1,000 seconds left: every 300 seconds; 1,801 or an expiry in the past: never.
    tips.Show(false);
    w.m_bagExpiry[2] = 0;
    for (int64_t& t : CItemWnd::s_lastExpiryWarning) t = 0;
    w.m_bagExpiry[1] = static_cast<int32_t>(WallTime() + 1000);
    w.CheckBagExpiry();
    tips.Show(false);
    warnings();
    m_clock->Advance(299000);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 0);
    m_clock->Advance(1000);
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 1);
    tips.Show(false);
    for (int64_t& t : CItemWnd::s_lastExpiryWarning) t = 0;
    w.m_bagExpiry[1] = static_cast<int32_t>(WallTime() + 1801);
    w.m_bagExpiry[3] = static_cast<int32_t>(WallTime() - 5);
    warnings();
    w.CheckBagExpiry();
    EXPECT_EQ(warnings(), 0);
}

TEST_F(ItemsTest, TheWarningTextNamesTheBagAndTheMinutes) {
    CItemWnd& w = Window();
    g_winGame->m_tipsWnd = new CTipsWnd(nullptr, 0, 0, 0, 0);
    w.m_bagExpiry[3] = static_cast<int32_t>(WallTime() + 250);
    w.CheckBagExpiry();
    EXPECT_STREQ(g_winGame->m_tipsWnd->m_text, "\x1bR3\x1bN in your backpack will expire in 4 minutes.");
    EXPECT_TRUE(g_winGame->m_tipsWnd->IsOpen());
}

// The split path, which no button reaches yet: a single piece shows language line 324; a stack
// opens the count dialog at 1 of its count, whose OK sends "split <n>" for n above 0 only.
TEST_F(ItemsTest, SplittingAStackAsksTheCountAndSendsOnlyAPositiveOne) {
    GiveItem(0, 0x51, 500, 1, 1, "Herb");
    GiveItem(1, 0x52, 501, 6, 1, "Rope");
    const char* saved = g_languageText[324];
    g_languageText[324] = "One piece cannot be split.";
    CItemWnd& w = Window();
    EXPECT_EQ(std::count(w.m_buttons.begin(), w.m_buttons.end(), w.m_splitButton), 0);
    w.m_selectedCell = 0;
    CItemWnd::OnSplitButton();
    ASSERT_NE(g_winGame->m_noticePopup, nullptr);
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "One piece cannot be split.");
    g_languageText[324] = saved;
    w.m_selectedCell = 1;
    CItemWnd::OnSplitButton();
    CInputCountWnd* dialog = g_winGame->m_inputCountWnd;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->FieldValue(-1), 1);
    dialog->SetValue(9);   // clamped to the stack
    EXPECT_EQ(dialog->FieldValue(-1), 6);
    dialog->SetValue(4);
    dialog->Ok();
    CItemWnd::OnSplitCount(0);
    CItemWnd::OnSplitCount(-3);
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"split 4\r\n"});
}

}  // namespace
