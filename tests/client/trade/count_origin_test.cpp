// "How many?" answered after a record changed what it was asked about: a sell, a store, a take
// out, a buy and a drop, each asked through its window, then a server record puts another item
// in the bag cell, the warehouse slot or the shop place, then Enter through the game screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "platform/engine/messages.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/picture_files.h"

namespace {

using trade_test::FeedShort;
using trade_test::Payload;

constexpr int32_t kShop = 0x2f1;
constexpr int32_t kKeeper = 0x5a;

class CountOriginTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        using test_support::WritePicture;
        using test_support::WriteStrip;
        WritePicture("menu/buy/newback.tcb", 246, 350);
        WritePicture("menu/buy/newback2.tcb", 420, 370);
        WritePicture("menu/pawn/back.tcb", 256, 340);
        WritePicture("menu/itemwnd/back.tcb", 260, 300);
        for (const char* strip : {"menu/share/new_button.tca", "menu/share/newbutton.tca", "menu/buy/button.tca"})
            WriteStrip(strip, 64, 22, 4);
        for (const char* strip : {"menu/share/close.tca", "menu/share/newleft.tca", "menu/share/newright.tca",
                                  "menu/pawn/left.tca", "menu/pawn/right.tca"})
            WriteStrip(strip, 14, 14, 4);
        for (int id : {500, 600}) WritePicture("item/bag/000" + std::to_string(id) + ".tcb", 32, 32, 16, 16);
        g_hero->m_money = 100000;
        Put(0, 0x50, 5);  // a stack of five Herbs in cell 0
    }
    void TearDown() override {
        ClearInputFocus();
        FreeItemImages();
        TearDownWorld();
    }

    // Record 43: `count` of item `id` (template 700) into bag cell `cell`.
    static void BagRecord(int cell, int32_t id, int count) {
        FeedShort(43, Payload().I32(id).U8(cell + 1).I32(700).I16(count).U8(2).U8(2).U8(30).U8(0xFF).Str("Gem"));
    }
    // Mira's shop (record 40) with a Herb (template 500) in its first place.
    static void OpenShop() {
        FeedShort(40, Payload().U8(0).U8(0).I32(kShop).Field("Mira", 12).Field("", 19));
        FeedShort(40, Goods(500, "Herb"));
    }
    static Payload Goods(int32_t templateId, const char* name) {
        return Payload().U8(1).I32(10).I32(templateId).I16(0).U8(0).U8(0).Field(name, 63);
    }
    // Warehouse 1 open at the keeper with five Ore in slot 6.
    static void OpenWarehouse() {
        FeedShort(162, Payload().U8(22).U8(1).I32(1).I32(0));
        FeedShort(91, Payload().U8(1).U8(0).I32(kKeeper));
        WarehouseRecord(0x302, "Ore");
    }
    static void WarehouseRecord(int32_t id, const char* name) {
        FeedShort(91, Payload().U8(1).U8(6).I32(id).I16(5).U8(0).U8(0).Field(name, 20));
    }
    static LPARAM WarehouseSlot(int number) {
        const CPawnWnd& w = *g_winGame->m_pawnWnd;
        return At(w, 13 + 38 * ((number - 1) % 6) + 19, 73 + 38 * ((number - 1) / 6) + 19);
    }
    static LPARAM BagCell(int cell) {
        const CItemWnd& bag = *g_winGame->m_itemWnd;
        return At(bag, CItemWnd::CellX(cell) + 19, CItemWnd::CellY(cell) + 19);
    }
    static CInputCountWnd* Count() { return g_winGame->m_inputCountWnd; }
};

// Each count, its origin replaced by a record before Enter: nothing is traded, or (the drop,
// which names the item by its handle) the item asked about goes.
TEST_F(CountOriginTest, ACountActsOnlyOnWhatItWasAskedAbout) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::function<void()> replace;
        Lines sent;
    };
    const Case cases[] = {
        {"sell",
         [] {
             OpenShop();
             Carry(0);
             CBuyWnd& shop = *g_winGame->m_buyWnd;
             shop.OnLButtonDown(0, At(shop, 120, 200));
         },
         [] { BagRecord(0, 0x7777, 9); }, {}},
        {"store",
         [] {
             OpenWarehouse();
             Carry(0);
             g_winGame->m_pawnWnd->OnLButtonDown(0, WarehouseSlot(3));
         },
         [] { BagRecord(0, 0x7777, 9); }, {}},
        {"take out",
         [] {
             OpenWarehouse();
             g_winGame->m_itemWnd->SetBagSizes(24);
             g_winGame->m_pawnWnd->OnLButtonDown(0, WarehouseSlot(6));
             g_winGame->m_itemWnd->OnLButtonDown(0, BagCell(4));
         },
         [] { WarehouseRecord(0x7777, "Gem"); }, {}},
        {"buy",
         [] {
             OpenShop();
             g_winGame->m_buyWnd->PickCell(0, false);
             g_winGame->m_itemWnd->SetBagSizes(24);
             g_winGame->m_itemWnd->Show(true);
             g_winGame->OnLButtonUp(0, BagCell(10));
         },
         [] { FeedShort(40, Goods(600, "Gem")); }, {}},
        {"drop",
         [] {
             g_winGame->m_cursor->SetMode(16, "5000 80 Herb");
             ASSERT_TRUE(g_winGame->DropBagItemOnScene());
         },
         [] { BagRecord(0, 0x7777, 9); }, {"drop 50#1\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(0, 0x50, 5);
        c.ask();
        ASSERT_TRUE(Count() && Count()->IsOpen());
        Count()->SetValue(1);
        c.replace();
        TakeSent();
        g_winGame->OnKeyDown(VK_RETURN, 1);
        EXPECT_EQ(TakeSent(), c.sent);
        if (Count()) Count()->Show(false);
        if (g_winGame->m_buyWnd) g_winGame->m_buyWnd->Show(false);
        if (g_winGame->m_pawnWnd) g_winGame->m_pawnWnd->Show(false);
    }
}

}  // namespace
