// The warehouse and the private stall: their records through the dispatcher (the warehouse list
// and its order, the open, set, remove and description records, the stall's sub-types), the
// items carried between the bag and the warehouse, the tabs and arrows, money, descriptions on
// rest, and the stall's prices, pets, name and closing.
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/shell/language_text.h"
#include "client/trade/pawn_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_box.h"
#include "client/ui/dialog_services.h"
#include "tests/client/trade/trade_records.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/chat_lines.h"
#include "tests/support/picture_files.h"

namespace {

using trade_test::FeedLong;
using trade_test::FeedShort;
using trade_test::Payload;

constexpr int32_t kKeeper = 0x5a;
constexpr int32_t kExpiry = 1700000000 + 86400 * 40;

class StoreTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        test_support::WritePicture("menu/pawn/back.tcb", 256, 340);
        test_support::WritePicture("menu/sell/tradeitems.tcb", 250, 340);
        test_support::WritePicture("menu/sell/tradepet.tcb", 250, 340);
        test_support::WritePicture("menu/items/back.tcb", 260, 300);
        for (const char* strip : {"menu/share/new_button.tca", "menu/share/newbutton.tca"})
            test_support::WriteStrip(strip, 64, 22, 4);
        for (const char* strip : {"menu/share/close.tca", "menu/pawn/left.tca", "menu/pawn/right.tca", "menu/sell/add.tca",
                                  "menu/sell/sub.tca"})
            test_support::WriteStrip(strip, 14, 14, 4);
        for (int n : {725, 728, 729, 730, 731, 732, 885}) Line(n, "line " + std::to_string(n));
        Line(886, "%cNuntil %d/%d/%d");
        g_hero->m_money = 1000;
        g_hero->m_storedMoney = 300;
        // Bag: slot 0 a single 0x1a, slot 1 a stack of 5 of 0x1b, slot 2 a single 0x1c.
        Put(0, 0x1a, 1);
        Put(1, 0x1b, 5);
        Put(2, 0x1c, 1);
    }
    void TearDown() override {
        ClearInputFocus();
        FreeItemImages();
        TearDownWorld();
        for (int n : {725, 728, 729, 730, 731, 732, 885, 886}) g_languageText[n] = "";
    }
    void Line(int n, const std::string& text) {
        m_lines[n] = text;
        g_languageText[n] = m_lines[n].c_str();
    }
    static std::string Notice() { return g_winGame->m_noticePopup->m_text; }
    static void ClearNotice() { g_winGame->m_noticePopup->m_text[0] = 0; }
    static CInputCountWnd* CountWindow() { return g_winGame->m_inputCountWnd; }
    static CMouseCursor& Cursor() { return *g_winGame->m_cursor; }

    std::string m_lines[900];
};

// ---- the warehouse -----------------------------------------------------------------------------

class WarehouseTest : public StoreTest {
protected:
    static void State(int number, int32_t state, int32_t expiry) {
        FeedShort(162, Payload().U8(22).U8(number).I32(state).I32(expiry));
    }
    static void Open(int number) { FeedShort(91, Payload().U8(number).U8(0).I32(kKeeper)); }
    static void SetItem(int number, int slot, int32_t item, int count, const char* name = "Rope") {
        FeedShort(91, Payload().U8(number).U8(slot).I32(item).I16(count).U8(0).U8(0).Field(name, 20));
    }
    // Warehouses 1 (usable, expiring), 2 and 3 (not usable), 4 (usable, free); warehouse 1 open
    // with single items in slots 2 and 3 and a stack of 5 in slot 6.
    void OpenScene() {
        State(1, 1, kExpiry);
        State(2, 0, 0);
        State(3, 0, kExpiry);
        State(4, 1, 0);
        Open(1);
        SetItem(1, 2, 0x300, 1, "Axe");
        SetItem(1, 3, 0x301, 1, "Bow");
        SetItem(1, 6, 0x302, 5, "Ore");
        TakeSent();
    }
    CPawnWnd& W() { return *g_winGame->m_pawnWnd; }
    std::vector<int> Numbers() {
        std::vector<int> out;
        for (int i = 0; i < W().m_knownCount; ++i) out.push_back(W().m_warehouses[i].number);
        return out;
    }
    LPARAM SlotPoint(int number) {
        return At(W(), 13 + 38 * ((number - 1) % 6) + 19, 73 + 38 * ((number - 1) / 6) + 19);
    }
    LPARAM TabPoint(int column) { return At(W(), 34 + 47 * column + 20, 238 + 10); }
    void Press(CImageButton* b) { W().OnLButtonDown(0, At(W(), b->m_x + b->m_width / 2, b->m_y + b->m_height / 2)); }
};

// Usable warehouses come first whatever order they arrive in; record 91 opens warehouse 1 with
// the bag beside it; set, remove and description records reach the slot of their number, and
// records for other warehouses, slot numbers outside 1..24 and numbers outside 1..20 change
// nothing.
TEST_F(WarehouseTest, TheListKeepsUsableWarehousesFirstAndRecordsFillTheOpenOne) {
    OpenScene();
    CPawnWnd& w = W();
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_keeperId, kKeeper);
    EXPECT_EQ(w.m_current, 0);
    ASSERT_NE(g_winGame->m_itemWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_itemWnd->m_x, 760 - g_winGame->m_itemWnd->m_width);
    EXPECT_EQ(w.m_slots[2].number, 3);
    EXPECT_EQ(w.m_slots[2].itemId, 0x301);
    EXPECT_STREQ(w.m_slots[2].name, "Bow");
    EXPECT_EQ(w.SlotCount(5), 5);
    EXPECT_EQ(w.SlotCode(5), 6);
    EXPECT_EQ(w.SlotCode(24), -1);

    SetItem(4, 7, 0x303, 1);   // another warehouse
    SetItem(1, 25, 0x303, 1);  // no such slot
    State(21, 1, 0);           // no such warehouse
    State(0, 1, 0);
    EXPECT_EQ(w.m_slots[6].number, 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 2, 3}));

    FeedShort(52, Payload().U8(3).Str("A short bow."));
    FeedLong(52, Payload().U8(2).Str("A sharp axe."));
    FeedShort(52, Payload().U8(9).Str("nothing there"));
    EXPECT_STREQ(w.m_slots[2].desc, "A short bow.");
    EXPECT_STREQ(w.m_slots[1].desc, "A sharp axe.");
    EXPECT_EQ(w.m_slots[8].desc[0], 0);

    FeedShort(91, Payload().U8(1).U8(3));  // removed
    EXPECT_EQ(w.m_slots[2].number, 0);
    EXPECT_EQ(w.m_slots[2].desc[0], 0);

    // A warehouse the list does not know opens at its own position, and only inside the list.
    Open(21);
    EXPECT_EQ(w.m_current, 0);
    EXPECT_EQ(w.m_slots[1].number, 2) << "an ignored open keeps the slots";
    Open(9);
    EXPECT_EQ(w.m_current, 8);
}

// Deactivating the warehouse on show moves it behind the usable ones and goes back to the first
// tab; activating one moves it in front of the unusable ones and the warehouse on show stays.
TEST_F(WarehouseTest, StateChangesReSortTheListAroundTheCurrentWarehouse) {
    OpenScene();
    CPawnWnd& w = W();
    Open(1);
    EXPECT_EQ(w.m_current, 0);
    State(1, 0, 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(w.m_current, 0);
    EXPECT_EQ(w.m_firstTab, 0);
    State(3, 2, kExpiry);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 3, 1, 2}));
    EXPECT_EQ(w.m_current, 0);
    Open(1);
    EXPECT_EQ(w.m_current, 2);
    State(2, 1, 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(w.m_current, 3) << "warehouse 1 stays on show";
    // Same state: only the expiry changes.
    State(3, 2, 7);
    EXPECT_EQ(w.m_warehouses[1].expiry, 7);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 3, 2, 1}));
}

// The drops and clicks of the list, each with the exact line it sends.
TEST_F(WarehouseTest, DropsPicksTabsAndMoneySendTheirLines) {
    OpenScene();
    CPawnWnd& w = W();
    // A single bag item onto slot 3; a stack of five asks its count, starting at five.
    Carry(0);
    w.OnLButtonDown(0, SlotPoint(3));
    EXPECT_EQ(TakeSent(), (Lines{"pawn + 5a# 1a#1 3\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);
    Carry(1);
    w.OnLButtonDown(0, SlotPoint(3));
    ASSERT_NE(CountWindow(), nullptr);
    EXPECT_TRUE(CountWindow()->IsOpen());
    EXPECT_EQ(CountWindow()->FieldValue(-1), 5);
    CountWindow()->SetValue(2);
    CountWindow()->Ok();
    EXPECT_EQ(TakeSent(), (Lines{"pawn + 5a# 1b#2 3\r\n"}));

    // Slot 2 picked up and put on slot 7; back on its own slot the carry just ends.
    w.OnLButtonDown(0, SlotPoint(2));
    EXPECT_EQ(Cursor().m_mode, 23);
    EXPECT_EQ(Cursor().m_dragValue, 0x300);
    EXPECT_EQ(w.m_carriedSlot, 1);
    w.OnLButtonDown(0, SlotPoint(7));
    EXPECT_EQ(TakeSent(), (Lines{"pawn > 5a# 2 7\r\n"}));
    w.OnLButtonDown(0, SlotPoint(2));
    w.OnLButtonDown(0, SlotPoint(2));
    EXPECT_EQ(Cursor().m_mode, 0);
    EXPECT_TRUE(TakeSent().empty());

    // Carried onto warehouse 4's tab (the second): the free-warehouse line, then the move.
    w.OnLButtonDown(0, SlotPoint(2));
    EXPECT_EQ(w.OnLButtonDown(0, TabPoint(1)), 1);
    EXPECT_EQ(Notice(), "line 885");
    EXPECT_EQ(TakeSent(), (Lines{"pawn & 5a# 2 4\r\n"}));
    EXPECT_EQ(Cursor().m_mode, 0);
    w.OnLButtonDown(0, TabPoint(1));
    EXPECT_EQ(TakeSent(), (Lines{"pawn 5a# 4\r\n"}));
    // The unusable ones say why and send nothing; the current tab does nothing.
    w.OnLButtonDown(0, TabPoint(2));
    EXPECT_EQ(Notice(), "Warehouse No.2 will automatically open when you reach Level 40.");
    w.OnLButtonDown(0, TabPoint(3));
    EXPECT_EQ(Notice(), "The Warehouse has expired.");
    ClearNotice();
    EXPECT_EQ(w.OnLButtonDown(0, TabPoint(0)), 0);
    EXPECT_TRUE(TakeSent().empty());

    // Money: deposit starts at all the hero's money, withdraw at 1 up to the savings.
    Press(w.m_deposit);
    EXPECT_EQ(CountWindow()->FieldValue(-1), 1000);
    CountWindow()->SetValue(100);
    CountWindow()->Ok();
    Press(w.m_withdraw);
    EXPECT_EQ(CountWindow()->FieldValue(-1), 1);
    CountWindow()->SetValue(500);
    EXPECT_EQ(CountWindow()->FieldValue(-1), 300);
    CountWindow()->SetValue(100);
    CountWindow()->Ok();
    EXPECT_EQ(TakeSent(), (Lines{"savings + 5a# 100\r\n", "savings - 5a# 100\r\n"}));

    // A warehouse item taken out onto bag cell 4: the bag's line names the slot's number.
    w.OnLButtonDown(0, SlotPoint(3));
    ASSERT_EQ(w.m_carriedSlot, 2);
    CItemWnd* bag = g_winGame->m_itemWnd;
    bag->SetBagSizes(24);
    bag->OnLButtonDown(0, At(*bag, CItemWnd::CellX(4) + 19, CItemWnd::CellY(4) + 19));
    EXPECT_EQ(TakeSent(), (Lines{"pawn - 5a# 3#1 5\r\n"}));
}

// Resting on an item asks for its description once per more than ten seconds; the tab of a
// warehouse with an expiry shows the date line; closing sends "pawn close", and a right click
// outside the grid closes the warehouse and the bag.
TEST_F(WarehouseTest, RestingAsksForDescriptionsAndTabsShowTheirExpiry) {
    OpenScene();
    CPawnWnd& w = W();
    w.OnMouseMove(0, SlotPoint(3));
    w.OnMouseMove(0, SlotPoint(3));
    EXPECT_EQ(TakeSent(), (Lines{"desc 5a# 3\r\n"}));
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 3);
    m_clock->Advance(10000);
    w.OnMouseMove(0, SlotPoint(3));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1000);
    w.OnMouseMove(0, SlotPoint(3));
    EXPECT_EQ(TakeSent(), (Lines{"desc 5a# 3\r\n"}));
    w.OnMouseMove(0, SlotPoint(4));  // empty
    EXPECT_TRUE(TakeSent().empty());

    w.OnMouseMove(0, TabPoint(0));
    const time_t when = kExpiry;
    std::tm local{};
    localtime_r(&when, &local);
    char expected[64];
    std::snprintf(expected, sizeof expected, "\x1bNuntil %d/%d/%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, CPawnWnd::kSpecialItem);
    EXPECT_STREQ(g_winGame->m_hoverBox->m_text, expected);
    EXPECT_TRUE(CPawnWnd::IsPawnSpecialItem(g_winGame->m_hoverBox->m_index));

    Press(w.m_close);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_FALSE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(TakeSent(), (Lines{"pawn close\r\n"}));
    Open(1);
    w.OnRButtonDown(0, At(w, 120, 300));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_FALSE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(TakeSent(), (Lines{"pawn close\r\n"}));
}

// A count asked for the warehouse goes with it: closing the warehouse closes a deposit's count,
// and another warehouse opening closes a take-out's count (its slot is another item there) but
// keeps an amount of money; an OK after them sends nothing.
TEST_F(WarehouseTest, ACountAskedForTheWarehouseEndsWithIt) {
    OpenScene();
    CPawnWnd& w = W();
    CItemWnd* bag = g_winGame->m_itemWnd;
    bag->SetBagSizes(24);
    const auto takeOutOre = [&] {
        w.OnLButtonDown(0, SlotPoint(6));
        bag->OnLButtonDown(0, At(*bag, CItemWnd::CellX(4) + 19, CItemWnd::CellY(4) + 19));
    };
    Press(w.m_deposit);
    ASSERT_TRUE(CountWindow()->IsOpen());
    Press(w.m_close);
    EXPECT_FALSE(CountWindow()->IsOpen());
    CountWindow()->Ok();
    EXPECT_EQ(TakeSent(), (Lines{"pawn close\r\n"}));

    Open(1);
    SetItem(1, 6, 0x302, 5, "Ore");
    takeOutOre();
    ASSERT_TRUE(CountWindow()->IsOpen()) << "a stack of five asks how many";
    Open(4);
    EXPECT_FALSE(CountWindow()->IsOpen());
    EXPECT_EQ(w.m_carriedSlot, -1);
    CountWindow()->Ok();
    EXPECT_TRUE(TakeSent().empty());

    Press(w.m_withdraw);
    Open(1);
    EXPECT_TRUE(CountWindow()->IsOpen()) << "the savings are the keeper's, whichever warehouse is shown";
    CountWindow()->Ok();
    EXPECT_EQ(TakeSent(), (Lines{"savings - 5a# 1\r\n"}));
}

// Esc in "How many?" empties its field; Enter then answers a count of 0, which stores, takes
// out, deposits and withdraws nothing.
TEST_F(WarehouseTest, ACountOfNoneMovesNothing) {
    OpenScene();
    CPawnWnd& w = W();
    CItemWnd* bag = g_winGame->m_itemWnd;
    bag->SetBagSizes(24);
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"store", [&] { Carry(1); w.OnLButtonDown(0, SlotPoint(3)); }},
        {"take out",
         [&] {
             w.OnLButtonDown(0, SlotPoint(6));
             bag->OnLButtonDown(0, At(*bag, CItemWnd::CellX(4) + 19, CItemWnd::CellY(4) + 19));
         }},
        {"deposit", [&] { Press(w.m_deposit); }},
        {"withdraw", [&] { Press(w.m_withdraw); }},
    };
    for (const auto& [name, ask] : asks) {
        SCOPED_TRACE(name);
        ask();
        ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
        CountWindow()->OnKeyDown(VK_ESCAPE, 0);
        CountWindow()->OnKeyDown(13, 0);
        EXPECT_FALSE(CountWindow()->IsOpen());
        EXPECT_EQ(TakeSent(), Lines{});
    }
}

// An amount asked to deposit or withdraw belongs to its keeper: another warehouse of the same
// keeper keeps it, another keeper's warehouse closes it with nothing moved. The buttons are
// pressed through the game screen.
TEST_F(WarehouseTest, AnAmountAskedAtOneKeeperMovesNothingAtAnother) {
    OpenScene();
    g_hero->m_storedMoney = 300;
    const struct {
        const char* name;
        CImageButton* CPawnWnd::*button;
        int32_t keeper;
        const char* sent;  // on OK, null: nothing
    } cases[] = {
        {"deposit, same keeper", &CPawnWnd::m_deposit, kKeeper, "savings + 5a# 40\r\n"},
        {"withdraw, same keeper", &CPawnWnd::m_withdraw, kKeeper, "savings - 5a# 40\r\n"},
        {"deposit, another keeper", &CPawnWnd::m_deposit, 0x77, nullptr},
        {"withdraw, another keeper", &CPawnWnd::m_withdraw, 0x77, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1);
        const CImageButton* b = W().*c.button;
        const LPARAM at = At(W(), b->m_x + b->m_width / 2, b->m_y + b->m_height / 2);
        g_winGame->OnLButtonDown(0, at);
        g_winGame->OnLButtonUp(0, at);
        ASSERT_TRUE(CountWindow() && CountWindow()->IsOpen());
        FeedShort(91, Payload().U8(4).U8(0).I32(c.keeper));
        TakeSent();
        EXPECT_EQ(CountWindow()->IsOpen(), c.sent != nullptr);
        CountWindow()->SetValue(40);
        CountWindow()->Ok();
        EXPECT_EQ(TakeSent(), c.sent ? Lines{c.sent} : Lines{});
    }
}

// A warehouse item on the pointer goes back when its warehouse closes (its X) or another one is
// shown (record 91): a drop on the bag then takes nothing out, neither at the keeper the player
// left nor from the same slot of the other warehouse.
TEST_F(WarehouseTest, AWarehouseItemCarriedGoesBackWithItsWarehouse) {
    OpenScene();
    CPawnWnd& w = W();
    CItemWnd* bag = g_winGame->m_itemWnd;
    bag->SetBagSizes(24);
    for (const bool closed : {true, false}) {
        Open(1);
        SetItem(1, 2, 0x300, 1, "Axe");
        TakeSent();
        w.OnLButtonDown(0, SlotPoint(2));
        ASSERT_EQ(Cursor().m_mode, 23);
        if (closed) {
            Press(w.m_close);
        } else {
            Open(4);
            SetItem(4, 2, 0x400, 1, "Saw");
        }
        EXPECT_EQ(Cursor().m_mode, 0) << (closed ? "closed" : "another shown");
        bag->OnLButtonDown(0, At(*bag, CItemWnd::CellX(4) + 19, CItemWnd::CellY(4) + 19));
        for (const std::string& line : TakeSent())
            EXPECT_EQ(line.rfind("pawn - ", 0), std::string::npos) << (closed ? "closed: " : "another shown: ") << line;
    }
}

// A record 91 that empties the slot on the pointer, or puts another item into it, ends the carry:
// a drop on another warehouse slot moves nothing, not even the item that came into the slot, and
// one on the bag takes nothing out. Picked up and dropped on the warehouse through the game
// screen (the bag of this folder has no art, so it takes its drop through its own handler).
TEST_F(WarehouseTest, AWarehouseSlotCarriedEndsWhenARecordChangesItsItem) {
    OpenScene();
    CItemWnd* bag = g_winGame->m_itemWnd;
    bag->SetBagSizes(24);
    auto click = [](LPARAM at) { g_winGame->OnLButtonDown(0, at); };
    for (const bool emptied : {true, false}) {
        for (const bool onBag : {true, false}) {
            SCOPED_TRACE(std::string(emptied ? "emptied" : "another item") + (onBag ? ", dropped on the bag" : ", on slot 7"));
            SetItem(1, 2, 0x300, 1, "Axe");
            TakeSent();
            click(SlotPoint(2));
            ASSERT_EQ(Cursor().m_mode, 23);
            if (emptied)
                FeedShort(91, Payload().U8(1).U8(2));
            else
                SetItem(1, 2, 0x303, 1, "Saw");
            EXPECT_EQ(Cursor().m_mode, 0);
            if (onBag)
                bag->OnLButtonDown(0, At(*bag, CItemWnd::CellX(4) + 19, CItemWnd::CellY(4) + 19));
            else
                click(SlotPoint(7));
            for (const std::string& line : TakeSent()) EXPECT_EQ(line.rfind("pawn ", 0), std::string::npos) << line;
            Cursor().m_mode = 0;
        }
    }
}

// With six warehouses the arrows scroll the strip; a current tab scrolled out of view is left
// for the first visible usable one, which is asked for.
TEST_F(WarehouseTest, TheArrowsScrollTheTabs) {
    for (int n = 1; n <= 6; ++n) State(n, 1, 0);
    Open(1);
    TakeSent();
    CPawnWnd& w = W();
    Press(w.m_left);
    EXPECT_EQ(w.m_firstTab, 0);
    Press(w.m_right);
    EXPECT_EQ(w.m_firstTab, 1);
    EXPECT_EQ(w.m_current, 1);
    EXPECT_EQ(TakeSent(), (Lines{"pawn 5a# 2\r\n"}));
    Press(w.m_right);
    Press(w.m_right);
    EXPECT_EQ(w.m_firstTab, 2) << "the last four are in view";
    TakeSent();
    Open(6);
    EXPECT_EQ(w.m_current, 5);
    Press(w.m_left);
    EXPECT_EQ(w.m_firstTab, 1);
    EXPECT_EQ(w.m_current, 4);
    EXPECT_EQ(TakeSent(), (Lines{"pawn 5a# 2\r\n"}));
}

// ---- the stall -------------------------------------------------------------------------------------

class StallTest : public StoreTest {
protected:
    static void Store(const Payload& p) { FeedShort(123, p); }
    static void OpenStall() { Store(Payload().U8(0).U8(1).U8(1)); }
    CSellWnd& W() { return *g_winGame->m_sellWnd; }
    LPARAM SlotPoint(int slot) { return At(W(), 13 + 37 * (slot % 6) + 18, 74 + 37 * (slot / 6) + 18); }
    void Press(CImageButton* b) { W().OnLButtonDown(0, At(W(), b->m_x + b->m_width / 2, b->m_y + b->m_height / 2)); }
    void Price(const char* text) { W().m_priceBox->SetText(text); }
    static bool Live(const CSellWnd& w, const CImageButton* b) {
        for (const CImageButton* live : w.m_buttons)
            if (live == b) return true;
        return false;
    }
    // Four pets, the second with the person window's yellow mark.
    static void MakePets() {
        CPersonWnd* person = g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
        const char* names[4] = {"Ash", "Fern", "Moss", "Reed"};
        for (int k = 0; k < 4; ++k) {
            person->m_pets[k].id = 0x3001 + k;
            std::snprintf(person->m_pets[k].name, sizeof person->m_pets[k].name, "%s", names[k]);
        }
        person->m_pets[1].special = 1;
        person->m_petCount = 4;
    }
};

// Record 123/0 opens the stall with the bag and clears the sale; an item goes up at 500 with the
// blank before CR LF; prices of 0 and above 50,000,000 are refused; the server's price record
// puts the slot on sale (-1 leaves it); takings add up (wrapping at the 32-bit limit); the stall message reaches the system
// messages as a stall line; the close-stall button ends the stall, the close button only hides.
TEST_F(StallTest, ItemsGoUpAtTheirPriceAndTheStallFollowsItsRecords) {
    OpenStall();
    CSellWnd& w = W();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_stallOpen, 1);
    EXPECT_EQ(g_hero->m_stallOpen, 1);
    ASSERT_NE(g_heroCharacter, nullptr);
    EXPECT_EQ(g_heroCharacter->shopflag, 1);
    EXPECT_STREQ(w.m_nameBox->m_text, "line 728");
    EXPECT_TRUE(g_winGame->m_itemWnd && g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(w.m_items[1].itemId, 0x1b);

    w.OnLButtonDown(0, SlotPoint(0));
    EXPECT_EQ(w.m_selected, 0);
    EXPECT_TRUE(Live(w, w.m_putUp));
    for (const char* bad : {"0", "50000001", ""}) {
        ClearNotice();
        Price(bad);
        Press(w.m_putUp);
        EXPECT_EQ(Notice(), "line 729") << bad;
    }
    Price("500");
    Press(w.m_putUp);
    EXPECT_EQ(TakeSent(), (Lines{"store + 1a# 500 \r\n"}));
    EXPECT_TRUE(Live(w, w.m_takeDown));
    EXPECT_FALSE(Live(w, w.m_putUp));
    EXPECT_EQ(g_winGame->m_itemBag->m_flags[0] & 1, 1);

    Store(Payload().U8(1).I32(500));
    EXPECT_EQ(w.m_items[0].onSale, 1);
    EXPECT_EQ(w.m_items[0].price, 500);
    Store(Payload().U8(2).I32(-1));
    EXPECT_EQ(w.m_items[1].onSale, 0);
    Store(Payload().U8(25).I32(9));  // no such slot
    Store(Payload().U8(253).I32(450));
    Store(Payload().U8(253).I32(50));
    EXPECT_EQ(w.m_takings, 500);
    // Past the 32-bit limit the sum wraps; it never overflows.
    Store(Payload().U8(253).I32(INT32_MAX));
    EXPECT_EQ(w.m_takings, INT32_MIN + 499);
    Store(Payload().U8(253).I32(-(INT32_MIN + 499)));
    EXPECT_EQ(w.m_takings, 0);
    Store(Payload().U8(253).I32(500));
    Store(Payload().U8(254).Str("Bow sold"));
    ASSERT_NE(g_winGame->m_sysMsnWnd, nullptr);
    const int page = CSysMsnWnd::PageOfType(8);
    ASSERT_GE(page, 0);
    const std::vector<std::string> lines = ChatLines(g_winGame->m_sysMsnWnd->m_pages[page]);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Bow sold"), std::string::npos);
    Store(Payload().U8(255).Field("Kira's", 19));
    EXPECT_STREQ(g_heroCharacter->shopname, "Kira's");
    EXPECT_STREQ(w.m_nameBox->m_text, "Kira's");

    // Take down: the mark and the price go.
    Press(w.m_takeDown);
    EXPECT_EQ(TakeSent(), (Lines{"store - 1a#\r\n"}));
    EXPECT_EQ(g_winGame->m_itemBag->m_flags[0] & 1, 0);
    EXPECT_EQ(w.m_items[0].onSale, 0);

    Press(w.m_close);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_stallOpen, 1) << "closing the window keeps the stall";
    EXPECT_TRUE(TakeSent().empty());
    OpenStall();
    Press(w.m_closeStall);
    EXPECT_EQ(TakeSent(), (Lines{"store close\r\n"}));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_stallOpen, 0);
    Store(Payload().U8(0).U8(0).U8(0));
    EXPECT_EQ(g_hero->m_stallOpen, 0);
    EXPECT_EQ(g_heroCharacter->shopflag, 0);
    EXPECT_EQ(w.m_takings, 0);
}

// The chosen slot's item goes (sold: the bag lets it go; or another item comes in its place):
// nothing is chosen any more, and put up and take down send nothing for an item the player did
// not choose.
TEST_F(StallTest, AChosenItemThatLeavesItsSlotIsChosenNoLonger) {
    OpenStall();
    CSellWnd& w = W();
    CItemBag& bag = *g_winGame->m_itemBag;
    for (const bool sold : {true, false}) {
        Put(0, 0x1a, 1);
        w.RefreshItemSlot(0);
        w.OnLButtonDown(0, SlotPoint(0));
        ASSERT_EQ(w.m_selected, 0);
        Price("500");
        Press(w.m_putUp);
        EXPECT_EQ(TakeSent(), (Lines{"store + 1a# 500 \r\n"}));
        if (sold) {
            bag.RemoveItem(0x1a);
        } else {
            Put(0, 0x2a, 1);
            w.RefreshItemSlot(0);
        }
        EXPECT_EQ(w.m_selected, -1) << (sold ? "sold" : "replaced");
        Press(w.m_takeDown);
        Press(w.m_putUp);
        EXPECT_TRUE(TakeSent().empty()) << (sold ? "sold" : "replaced");
    }
}

// Record 92 exchanges two bag cells while the stall is open: the stall's cells go with their
// items and the choice with its item, so that Take down takes down the Blade on sale that the
// player chose, not the Rope that came into its cell; a chosen item moved off the first page is
// chosen no longer. Clicks through the game screen, the records through the dispatcher.
TEST_F(StallTest, AChosenItemMovedToAnotherCellStaysChosen) {
    OpenStall();
    CSellWnd& w = W();
    auto click = [](LPARAM at) { g_winGame->OnLButtonDown(0, at); };
    auto press = [&](CImageButton* b) { click(At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2)); };
    click(SlotPoint(0));
    ASSERT_EQ(w.m_selected, 0);
    Price("500");
    press(w.m_putUp);
    Store(Payload().U8(1).I32(500));
    EXPECT_EQ(TakeSent(), (Lines{"store + 1a# 500 \r\n"}));
    FeedShort(92, Payload().U8(1).U8(2));   // bag slots 0 and 1
    EXPECT_EQ(w.m_selected, 1);
    EXPECT_EQ(w.m_items[1].itemId, 0x1a);
    EXPECT_EQ(w.m_items[1].onSale, 1);
    EXPECT_EQ(w.m_items[0].itemId, 0x1b);
    press(w.m_takeDown);
    EXPECT_EQ(TakeSent(), (Lines{"store - 1a#\r\n"}));
    // Off the first page (bag slot 30): nothing is chosen, and neither button sends anything.
    FeedShort(92, Payload().U8(2).U8(31));
    EXPECT_EQ(w.m_selected, -1);
    press(w.m_takeDown);
    press(w.m_putUp);
    EXPECT_TRUE(TakeSent().empty());
}

// An item the material compound window holds cannot go up.
TEST_F(StallTest, AnItemInTheMaterialCompoundCannotGoUp) {
    OpenStall();
    CSellWnd& w = W();
    CMetCompWnd* met = g_winGame->m_metCompWnd = new CMetCompWnd(nullptr, 0, 0, 0, 0);
    met->m_slots[0].itemId = 0x1c;
    w.OnLButtonDown(0, SlotPoint(2));
    EXPECT_EQ(w.m_selected, 2);
    EXPECT_EQ(w.m_putUp->m_state, kButtonDisabled);
    Price("500");
    Press(w.m_putUp);
    EXPECT_TRUE(TakeSent().empty());
}

// Resting on a stall item describes it as the bag does: with the item equipped in the same
// position beside it, whose description is asked for while it is missing.
TEST_F(StallTest, AStallItemIsComparedWithTheEquippedOne) {
    OpenStall();
    CSellWnd& w = W();
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_spareValues[1] = 3;  // slot 1 is worn in equipment position 3
    Put(98, 0x2b, 1);          // and something is worn there
    bag.GetDescription(98)[0] = 0;
    w.OnMouseMove(0, SlotPoint(1));
    EXPECT_EQ(TakeSent(), Lines{"desc 1b#\r\n"});
    std::snprintf(bag.GetDescription(1), CItemBag::kDescriptionSize, "%s", "Five ropes");
    CHoverBox& box = *g_winGame->m_hoverBox;
    ASSERT_EQ(box.m_owner, &w);
    ASSERT_NE(g_dialogServices.hoverRows, nullptr);
    RecordingTarget target;
    EXPECT_TRUE(g_dialogServices.hoverRows(box, target));
    EXPECT_EQ(TakeSent(), Lines{"desc 3\r\n"});
    EXPECT_EQ(DescriptionStateOf(bag.GetDescription(98)), DescriptionState::Pending);
}

// Three pets at most; a pet already on sale is not sent twice; a pet leaving the list lowers the
// count only when it was on sale (so a fourth cannot go up afterwards); a negative typed price is
// refused with its own line.
TEST_F(StallTest, ThreePetsAtMostAndARemovedPetCountsOnlyWhenOnSale) {
    MakePets();
    OpenStall();
    CSellWnd& w = W();
    EXPECT_EQ(w.m_petGrid->GetCellColor(0, 1), 0xF2F200);
    Press(w.m_petsTab);
    EXPECT_EQ(w.m_page, 1);
    for (int pet = 0; pet < 3; ++pet) {
        w.OnPetCell(0, pet);
        Price("900");
        Press(w.m_putUp);
    }
    EXPECT_EQ(TakeSent(), (Lines{"store + 3001# 900 \r\n", "store + 3002# 900 \r\n", "store + 3003# 900 \r\n"}));
    EXPECT_EQ(w.m_petsOnSale, 3);
    EXPECT_EQ(w.m_petGrid->GetCellColor(1, 0), 0x59EC59);
    w.OnPetCell(0, 3);
    Press(w.m_putUp);
    EXPECT_EQ(Notice(), "line 730");
    EXPECT_TRUE(TakeSent().empty());

    // Pet 1 taken down and put up twice: the second time it is already listed.
    w.OnPetCell(0, 1);
    Press(w.m_takeDown);
    EXPECT_EQ(TakeSent(), (Lines{"store - 3002#\r\n"}));
    EXPECT_EQ(w.m_petsOnSale, 2);
    EXPECT_EQ(w.m_petGrid->GetCellColor(0, 1), 0xF2F200);
    Price("700");
    Press(w.m_putUp);
    w.m_petsOnSale = 2;  // as if the count had been lost: the list still knows the pet
    Press(w.m_putUp);
    EXPECT_EQ(TakeSent(), (Lines{"store + 3002# 700 \r\n"}));

    // The pet not on sale leaves: the count stays at three.
    w.m_petsOnSale = 3;
    w.RemovePet(3);
    EXPECT_EQ(w.m_petsOnSale, 3);
    w.RemovePet(0);
    EXPECT_EQ(w.m_petsOnSale, 2);
    EXPECT_EQ(w.m_pets[0].id, 0x3002);
    // The chosen pet (0x3002) moved up a row: it stays the one chosen, in the grid too.
    ASSERT_EQ(w.m_selectedPet, 0) << "the chosen row now names another pet";
    EXPECT_EQ(w.m_petGrid->GetSelected(), 0);
    EXPECT_EQ(w.m_petGrid->m_selectedCell, 0);
    for (int k = 0; k < 20; ++k) w.RemovePet(0);
    EXPECT_EQ(w.m_petsOnSale, 0);

    ClearNotice();
    w.m_priceBox->SetText("-5");
    w.m_priceBox->Submit();
    EXPECT_EQ(Notice(), "line 732");
}

// The name goes out with Enter (at most 20 bytes, else line 725), and a line break in it becomes
// a blank; a click outside the focused box sends it too. Esc empties the focused box.
TEST_F(StallTest, TheStallNameIsSentWithoutLineBreaks) {
    OpenStall();
    CSellWnd& w = W();
    w.OnLButtonDown(0, At(w, 80, 20));
    EXPECT_EQ(g_focusedInput, w.m_nameBox.get());
    w.m_nameBox->SetText("Shop");
    w.m_nameBox->Submit();
    EXPECT_EQ(TakeSent(), (Lines{"store name Shop\r\n"}));
    w.m_nameBox->SetText(std::string(21, 'n').c_str());
    w.m_nameBox->Submit();
    EXPECT_EQ(Notice(), "line 725");
    EXPECT_TRUE(TakeSent().empty());
    w.SendStallName("a\r\nstore close");
    EXPECT_EQ(TakeSent(), (Lines{"store name a  store close\r\n"}));
    w.m_nameBox->SetText("Stall");
    w.OnLButtonDown(0, At(w, 240, 230));
    EXPECT_EQ(TakeSent(), (Lines{"store name Stall\r\n"}));
    EXPECT_EQ(g_focusedInput, nullptr);
    w.OnLButtonDown(0, At(w, 90, 280));
    EXPECT_EQ(g_focusedInput, w.m_priceBox.get());
    w.m_priceBox->SetText("12");
    EXPECT_EQ(w.OnKeyDown(27, 0), 0);
    EXPECT_STREQ(w.m_priceBox->m_text, "");
}

}  // namespace
