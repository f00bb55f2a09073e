// The item mall: record 69's goods, long descriptions, notices and points; tabs, goods rows and
// the detail view with its count and buy buttons; notices opened by a double click; the web
// button's address from play.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/login/login_common.h"
#include "client/trade/shop_wnd.h"
#include "client/ui/list_box.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/picture_files.h"

namespace {

using trade_test::Payload;

std::vector<std::string> g_opened;

class MallTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        for (const char* name : {"bulletinboard", "bulletinboardcatalog", "trade", "usehelp"})
            test_support::WritePicture(std::string("menu/shop/") + name + ".tcb", 740, 500);
        for (const char* name : {"YuanBao", "VIPServerBag", "BattleShoppe", "PetShoppe", "GroceryShoppe", "MysteryCar",
                                 "ProductBag", "BulletinBoard", "UseHelp", "PageUp", "PageDown"})
            test_support::WriteStrip(std::string("menu/shop/") + name + ".tca", 60, 24, 4);
        for (const char* name : {"close", "newbutton", "newleft", "newright", "new_long_button"})
            test_support::WriteStrip(std::string("menu/share/") + name + ".tca", 20, 20, 4);
        std::ofstream("play.ini") << "[URLLINK]\nShop=https://mall.example/shop\n";
        g_opened.clear();
        CShopWnd::s_openLink = [](const char* url) { g_opened.emplace_back(url); };
    }
    void TearDown() override {
        CShopWnd::s_openLink = &OpenLoginLink;
        TearDownWorld();
    }
    static void Feed(const Payload& p) { trade_test::FeedShort(69, p); }
    // Sub-type 3: goods `index` of `tab` with its three prices and a name and text.
    static void Goods(int tab, int index, int a, int b, int c, const std::string& name, const std::string& text = "Nice.") {
        Feed(Payload().U8(3).U8(tab).U8(index).I32(a).I32(b).I32(c).I16(7).I16(0).U8(0).U8(0).Field(name, 20).Str(text));
    }
    static CShopWnd& W() { return *g_winGame->m_shopWnd; }
    static void Press(int button) {
        const CImageButton* b = W().m_all[button];
        W().OnLButtonDown(0, At(W(), b->m_x + 5, b->m_y + 5));
    }
    static void ClickRow(int r) { W().OnLButtonDown(0, At(W(), 30, CShopWnd::kRowTop + CShopWnd::kRowStep * r + 5)); }
};

TEST_F(MallTest, TabsGoodsAndTheDetailViewBuyWithTheCountNeverBelowOne) {
    Feed(Payload().U8(1).U8(0));
    ASSERT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_buttons.size(), 14u);
    Press(CShopWnd::kTab3);
    EXPECT_EQ(TakeSent(), Lines{"buyitem 3\r\n"});
    Goods(3, 9, 0, 40, 0, "Lamp   ", "A lamp.\r\nBright.");
    Goods(3, 4, 15, 0, 0, "Rope");
    Goods(3, 9, 0, 45, 0, "Lamp");    // the same index: updated in place
    Goods(7, 1, 1, 1, 1, "Nowhere");   // a seventh tab does not exist
    ASSERT_EQ(W().m_goods[2].size(), 2u);
    EXPECT_STREQ(W().m_goods[2][0].name, "Lamp");
    EXPECT_EQ(W().m_goods[2][0].prices[1], 45);
    Goods(3, 9, 0, 40, 0, "Lamp   ", "A lamp.\r\nBright.");
    EXPECT_STREQ(W().m_goods[2][0].shortText, "A lamp.Bright.");
    EXPECT_EQ(W().m_tab, 3);

    ClickRow(0);
    EXPECT_EQ(TakeSent(), Lines{"buyitem desc 3 0\r\n"});
    EXPECT_EQ(W().m_view, CShopWnd::kDetail);
    EXPECT_EQ(W().m_buttons.size(), 17u);
    // Price B only: only buy button 2 is enabled, and it sends the tab, the goods and the count.
    EXPECT_EQ(W().m_all[CShopWnd::kBuy1]->m_state, kButtonDisabled);
    EXPECT_NE(W().m_all[CShopWnd::kBuy2]->m_state, kButtonDisabled);
    EXPECT_EQ(W().m_all[CShopWnd::kBuy3]->m_state, kButtonDisabled);
    Press(CShopWnd::kBuy2);
    Press(CShopWnd::kCountUp);
    Press(CShopWnd::kBuy2);
    EXPECT_EQ(TakeSent(), (Lines{"buyitem 3 0 1\r\n", "buyitem 3 0 2\r\n"}));
    EXPECT_EQ(W().m_totals[1], 80);
    for (int k = 0; k < 3; ++k) Press(CShopWnd::kCountDown);
    EXPECT_EQ(W().m_count, 1);
    // The long description goes to the goods at the position the request named.
    Feed(Payload().U8(4).U8(3).U8(0).Str("A long story of a lamp."));
    Feed(Payload().U8(4).U8(3).U8(5).Str("No goods there."));
    EXPECT_STREQ(W().m_goods[2][0].longText, "A long story of a lamp.");
    // A click past the tab's goods deselects; the buy buttons go dark and buy nothing.
    EXPECT_EQ(W().OnLButtonDown(0, At(W(), 30, CShopWnd::kRowTop + 2 * CShopWnd::kRowStep + 5)), 0);
    EXPECT_EQ(W().m_selectedGoods, -1);
    EXPECT_EQ(W().m_all[CShopWnd::kBuy2]->m_state, kButtonDisabled);
    W().Buy();
    EXPECT_TRUE(TakeSent().empty());
    // Tab byte 0 blanks every goods record, the lists keep their length.
    Goods(0, 0, 0, 0, 0, "");
    EXPECT_EQ(W().m_goods[2].size(), 2u);
    EXPECT_STREQ(W().m_goods[2][0].name, "");
}

// A goods record names its tab, which the window then shows: goods chosen in another tab go
// with it, so that the buy buttons never buy the goods at the same place of the tab shown now
// for the totals of the goods chosen before. A record of the tab shown keeps the choice.
TEST_F(MallTest, AGoodsRecordOfAnotherTabTakesTheChoiceWithIt) {
    Feed(Payload().U8(1).U8(0));
    Press(CShopWnd::kTab3);
    Goods(3, 9, 10, 0, 0, "Lamp");
    Goods(5, 1, 99, 0, 0, "Drum");
    Press(CShopWnd::kTab3);
    ClickRow(0);
    Press(CShopWnd::kCountUp);
    EXPECT_EQ(W().m_totals[0], 20);
    Goods(3, 9, 12, 0, 0, "Lamp");
    EXPECT_EQ(W().m_totals[0], 24) << "the total shown is not the one the buy pays";
    TakeSent();
    Press(CShopWnd::kBuy1);
    EXPECT_EQ(TakeSent(), Lines{"buyitem 3 0 2\r\n"}) << "a record of the tab shown keeps the choice";
    // The mall's goods emptied (tab byte 0): the chosen goods hold no price, and no buy button
    // offers them.
    Feed(Payload().U8(3).U8(0));
    EXPECT_EQ(W().m_totals[0], 0);
    EXPECT_EQ(W().m_all[CShopWnd::kBuy1]->m_state, kButtonDisabled);
    for (const auto& late : std::vector<Payload>{
             Payload().U8(3).U8(5).U8(1).I32(99).I32(0).I32(0).I16(7).I16(0).U8(0).U8(0).Field("Drum", 20).Str("Loud."),
             Payload().U8(4).U8(5).U8(0).Str("A drum.")}) {
        Press(CShopWnd::kTab3);
        ClickRow(0);
        TakeSent();
        Feed(late);
        EXPECT_EQ(W().m_tab, 5);
        EXPECT_EQ(W().m_selectedGoods, -1);
        EXPECT_EQ(W().m_totals[0], 0);
        EXPECT_EQ(W().m_all[CShopWnd::kBuy1]->m_state, kButtonDisabled);
        W().Buy();
        EXPECT_TRUE(TakeSent().empty()) << "the goods of tab 3 were bought in tab 5";
    }
}

TEST_F(MallTest, NoticesPointsAndTheWebPage) {
    Feed(Payload().U8(1).U8(0));
    Press(CShopWnd::kNotices);
    EXPECT_EQ(TakeSent(), Lines{"buyitem notice\r\n"});
    Feed(Payload().U8(5).U8(1).Str("Opening"));
    Feed(Payload().U8(5).U8(2).Str("Sale"));
    Feed(Payload().U8(5).U8(2).Str("Sale again"));   // the number exists
    Feed(Payload().U8(6).U8(2).Str("Half price."));
    Feed(Payload().U8(6).U8(2).Str("Changed."));     // a text is kept once set
    Feed(Payload().U8(6).U8(9).Str("Nobody's."));
    ASSERT_EQ(W().m_notices.size(), 2u);
    EXPECT_EQ(W().m_noticeList->GetRowCount(), 2);
    EXPECT_STREQ(W().m_notices[1].text, "Half price.");
    // Two clicks more than a second apart do not open a notice; a third quick one does; after an
    // opening the next click starts a new count.
    CListBox& list = *W().m_noticeList;
    const LPARAM row1 = LPARAM((list.GetScreenX() + 10) | ((list.GetScreenY() + list.GetRowY(1) + 3) << 16));
    W().OnLButtonDown(0, row1);
    m_clock->Advance(2000);
    W().OnLButtonDown(0, row1);
    EXPECT_EQ(W().m_view, CShopWnd::kCatalogue);
    m_clock->Advance(500);
    W().OnLButtonDown(0, row1);
    EXPECT_EQ(W().m_view, CShopWnd::kNotice);
    EXPECT_EQ(W().m_selectedNotice, 1);
    W().SetView(CShopWnd::kCatalogue);
    W().OnLButtonDown(0, row1);
    EXPECT_EQ(W().m_view, CShopWnd::kCatalogue);
    W().OnLButtonDown(0, row1);
    EXPECT_EQ(W().m_view, CShopWnd::kNotice);
    // An empty title removes a notice; the list shows the ones left.
    Feed(Payload().U8(5).U8(1).Str(""));
    ASSERT_EQ(W().m_notices.size(), 1u);
    ASSERT_EQ(list.GetRowCount(), 1);
    EXPECT_STREQ(list.GetCellText(0, 0), "Sale");
    // Twenty notices: the list holds the first page's eighteen; the arrow shows the last two.
    W().SetView(CShopWnd::kCatalogue);
    for (int n = 2; n <= 20; ++n) Feed(Payload().U8(5).U8(n + 10).Str("Notice " + std::to_string(n)));
    EXPECT_EQ(W().m_notices.size(), 20u);
    EXPECT_EQ(list.GetRowCount(), 18);
    W().RightArrow();
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_STREQ(list.GetCellText(1, 0), "Notice 20");
    // Points: "%d / %d" with b, "%d" alone without.
    Feed(Payload().U8(2).I32(1200).I32(300));
    EXPECT_EQ(W().m_points, "1200 / 300");
    Feed(Payload().U8(2).I32(1200).I32(0));
    EXPECT_EQ(W().m_points, "1200");
    Press(CShopWnd::kWeb);
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://mall.example/shop"});
}

}  // namespace
