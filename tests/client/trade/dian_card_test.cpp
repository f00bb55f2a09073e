// The point-card consignment window: record 146's pages (and the page bytes it refuses), the sale
// form's checks and line, the market and own lists with their row buttons, paging, and the point
// balance that record 69 sub-type 2 sets while the window is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/trade/dian_card_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/picture_files.h"

namespace {

using trade_test::Payload;

std::vector<std::string> g_shown;

class DianCardTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        test_support::WritePicture("menu/DianCard/sales.tcb", 420, 400);
        test_support::WritePicture("menu/DianCard/tradeback.tcb", 340, 460);
        test_support::WritePicture("menu/DianCard/tradequeryback.tcb", 340, 460);
        for (const char* name : {"50yb", "100yb", "200yb", "8hours", "12hours", "24hours", "confirm", "cancel", "pageup",
                                 "pagedown", "buy", "takeout", "annul"})
            test_support::WriteStrip(std::string("menu/DianCard/") + name + ".tca", 40, 20, 4);
        for (int line : {132, 133, 134}) g_languageText[line] = kLines[line - 132];
        g_shown.clear();
        g_dialogServices.showNotice = [](const char* text) { g_shown.emplace_back(text); };
    }
    void TearDown() override {
        for (int line : {132, 133, 134}) g_languageText[line] = nullptr;
        g_dialogServices.showNotice = nullptr;
        TearDownWorld();
    }
    static constexpr const char* kLines[3] = {"too low", "thousands", "not yet"};

    static void Page(int sub, int pageByte) { trade_test::FeedShort(146, Payload().U8(sub).U8(pageByte)); }
    static void Market(int32_t id, int32_t value1) {
        trade_test::FeedShort(146, Payload().U8(2).I32(id).I32(value1).I32(9000).I32(1700000000));
    }
    static void Own(int32_t id, int state) {
        trade_test::FeedShort(146, Payload().U8(3).I32(id).I32(50).I32(9000).I32(1700000000).U8(state));
    }
    static CDianCardWnd& W() { return *g_winGame->m_dianCardWnd; }
    static void Press(const CImageButton* b) { W().OnLButtonDown(0, At(W(), b->m_x + 5, b->m_y + 5)); }
    static void TypePrice(const std::string& digits) {
        CEditBox& box = *W().m_priceBox;
        W().OnLButtonDown(0, At(W(), box.m_x + 2, box.m_y + 2));
        for (char c : digits) FocusedInputChar(uint8_t(c), 0);
        W().OnKeyDown(VK_RETURN, 0);
    }
    static std::vector<int32_t> Ids(const std::vector<CDianCardWnd::Entry>& list) {
        std::vector<int32_t> out;
        for (const auto& e : list) out.push_back(e.id);
        return out;
    }
};

TEST_F(DianCardTest, ThePageByteOpensOneOfThreePagesAndOthersAreRefused) {
    Page(1, 1);
    ASSERT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_page, CDianCardWnd::kSalePage);
    EXPECT_EQ(W().m_buttons.size(), 8u);
    EXPECT_EQ(W().m_x, (800 - 420) / 2);
    for (int bad : {0, 4, 255}) {
        Page(0, bad);
        EXPECT_TRUE(W().IsOpen()) << bad;
        EXPECT_EQ(W().m_page, CDianCardWnd::kSalePage) << bad;
    }
    Page(1, 2);
    EXPECT_EQ(W().m_page, CDianCardWnd::kMarketPage);
    EXPECT_EQ(W().m_buttons.size(), 9u);
    Page(0, 2);
    EXPECT_FALSE(W().IsOpen());
    // The point balance follows record 69 sub-type 2 only while the window is open.
    trade_test::FeedShort(69, Payload().U8(2).I32(777));
    EXPECT_EQ(W().m_value, 0);
    Page(1, 1);
    trade_test::FeedShort(69, Payload().U8(2).I32(777));
    EXPECT_EQ(W().m_value, 777);
}

TEST_F(DianCardTest, TheSaleFormSendsOnlyAChosenAmountAndDurationAtAValidPrice) {
    Page(1, 1);
    CDianCardWnd& w = W();
    TypePrice("10000");
    EXPECT_EQ(w.m_price, 10000);
    Press(w.m_fixed[CDianCardWnd::kConfirm]);   // nothing chosen
    Press(w.m_fixed[CDianCardWnd::k50]);
    Press(w.m_fixed[CDianCardWnd::kConfirm]);   // no duration
    EXPECT_TRUE(TakeSent().empty());
    Press(w.m_fixed[CDianCardWnd::k8Hours]);
    Press(w.m_fixed[CDianCardWnd::kConfirm]);
    EXPECT_EQ(TakeSent(), Lines{"consign sale 50 28800 10000\r\n"});
    TypePrice("10500");
    Press(w.m_fixed[CDianCardWnd::kConfirm]);
    TypePrice("9000");
    Press(w.m_fixed[CDianCardWnd::kConfirm]);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(g_shown, (Lines{"thousands", "too low"}));
    // A click outside the box also takes the typed price.
    CEditBox& box = *w.m_priceBox;
    w.OnLButtonDown(0, At(w, box.m_x + 2, box.m_y + 2));
    for (char c : std::string("24000")) FocusedInputChar(uint8_t(c), 0);
    Press(w.m_fixed[CDianCardWnd::k24Hours]);
    Press(w.m_fixed[CDianCardWnd::k200]);
    Press(w.m_fixed[CDianCardWnd::kConfirm]);
    EXPECT_EQ(TakeSent(), Lines{"consign sale 200 86400 24000\r\n"});
}

// After the screen's reset (Change server, a new login) the box shows the price the window
// holds: nothing, the box empty; the price typed before is neither shown nor sent.
TEST_F(DianCardTest, TheResetEmptiesThePriceBoxWithThePrice) {
    Page(1, 1);
    CDianCardWnd& w = W();
    TypePrice("15000");
    CEditBox& box = *w.m_priceBox;
    ASSERT_STREQ(box.m_text, "15000");
    g_winGame->ResetScreen();
    Page(1, 1);
    EXPECT_EQ(w.m_price, 0);
    EXPECT_STREQ(box.m_text, "");
    Press(w.m_fixed[CDianCardWnd::k50]);
    Press(w.m_fixed[CDianCardWnd::k8Hours]);
    Press(w.m_fixed[CDianCardWnd::kConfirm]);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(g_shown, (Lines{"too low"}));
}

TEST_F(DianCardTest, TheMarketListRemovesARepeatWithValueZeroAndBuysTheClickedRow) {
    Page(1, 2);
    for (int32_t id : {11, 12, 13}) Market(id, 50);
    Market(12, 0);
    EXPECT_EQ(Ids(W().m_market), (std::vector<int32_t>{11, 13}));
    Market(11, 100);   // a repeat with a value is appended again
    EXPECT_EQ(Ids(W().m_market), (std::vector<int32_t>{11, 13, 11}));
    Press(W().m_buy[1]);
    Press(W().m_buy[5]);   // no entry on that row
    EXPECT_EQ(TakeSent(), Lines{"consign buy 13\r\n"});
    // 14 entries: page down reaches page 2, which is empty, and stops there.
    for (int32_t id = 100; W().m_market.size() < 14; ++id) Market(id, 50);
    for (int k = 0; k < 3; ++k) Press(W().m_fixed[CDianCardWnd::kPageDown]);
    EXPECT_EQ(W().m_listPage, 2);
    Press(W().m_buy[0]);
    EXPECT_TRUE(TakeSent().empty());
    Press(W().m_fixed[CDianCardWnd::kPageUp]);
    Press(W().m_buy[0]);
    EXPECT_EQ(TakeSent(), Lines{"consign buy 104\r\n"});
}

TEST_F(DianCardTest, OwnConsignmentsOfferTakeOutCancelOrARefusalByState) {
    Page(1, 3);
    Own(21, 2);
    Own(22, 1);
    Own(23, 0);
    CDianCardWnd& w = W();
    ASSERT_EQ(w.m_buttons.size(), 5u);
    EXPECT_EQ(w.m_buttons[0], w.m_takeOut[0]);
    EXPECT_EQ(w.m_buttons[1], w.m_annul[1]);
    EXPECT_EQ(w.m_buttons[2]->m_state, kButtonDisabled);
    Press(w.m_takeOut[0]);
    Press(w.m_annul[1]);
    Press(w.m_annul[2]);
    EXPECT_EQ(TakeSent(), (Lines{"consign get 21\r\n", "consign cancel 22\r\n"}));
    EXPECT_EQ(g_shown, Lines{"not yet"});
    // An update in place: the finished entry's row offers take-out at once, and one that starts
    // running can be cancelled.
    Own(22, 2);
    Own(23, 1);
    EXPECT_EQ(w.m_own.size(), 3u);
    EXPECT_EQ(w.m_own[1].state, 2);
    ASSERT_EQ(w.m_buttons.size(), 5u);
    EXPECT_EQ(w.m_buttons[1], w.m_takeOut[1]);
    EXPECT_NE(w.m_buttons[2]->m_state, kButtonDisabled);
    Press(w.m_takeOut[1]);
    Press(w.m_annul[2]);
    EXPECT_EQ(TakeSent(), (Lines{"consign get 22\r\n", "consign cancel 23\r\n"}));
    // A right click beside the buttons closes the window.
    w.OnRButtonDown(0, At(w, 5, 5));
    EXPECT_FALSE(w.IsOpen());
}

}  // namespace
