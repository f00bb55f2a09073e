// The mobile bank's exchange and security-time windows: the rate record through the dispatcher
// (the 32-bit product, division toward zero, a zero divisor), the boxes' limits from the ingot
// balance and the focus rule that lowers the hundredths limit, the preview and the exchange
// line; the security time's line, the keep button and the countdowns against a hand-set clock;
// and the bag's two bank requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/items/item_wnd.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/trade/mobile_bank_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/picture_files.h"

namespace {

using trade_test::Payload;

class MobileBankTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        test_support::WritePicture("menu/mobilebank/bank.tcb", 240, 340);
        test_support::WritePicture("menu/mobilebank/security_time.tcb", 250, 350);
        test_support::WriteStrip("menu/share/close.tca", 16, 16, 4);
        test_support::WriteStrip("menu/share/new_button.tca", 50, 22, 4);
        test_support::WriteStrip("menu/share/newbutton.tca", 50, 22, 4);
    }
    void TearDown() override { TearDownWorld(); }

    static void Rate(int32_t a, int32_t b, int32_t c) { trade_test::FeedShort(162, Payload().U8(24).I32(a).I32(b).I32(c)); }
    static void Balance(int32_t hundredths) { trade_test::FeedShort(69, Payload().U8(7).I32(hundredths)); }
    static CMobileBankWnd& Bank() { return *g_winGame->m_mobileBankWnd; }
    static CMobileBankSafeWnd& Safe() { return *g_winGame->m_mobileBankSafeWnd; }
    // A click inside a box, then the characters typed as the main window hands them over.
    static void Type(CWidget& w, CEditBox& box, const std::string& text) {
        w.OnLButtonDown(0, At(w, box.m_x + 2, box.m_y + 2));
        for (char c : text) FocusedInputChar(uint8_t(c), 0);
    }
    static void Press(CWidget& w, const CImageButton* b) { w.OnLButtonDown(0, At(w, b->m_x + 5, b->m_y + 5)); }
};

TEST_F(MobileBankTest, TheRateIsTheWrappedProductDividedTowardZeroAndAZeroDivisorShowsNoPreview) {
    struct Case {
        int32_t a, b, c;
        int64_t rate;
    };
    const Case cases[] = {
        {3, 7, 2, 10},
        {-3, 7, 2, -10},
        {65536, 65537, 1, 65536},               // 2^32 + 65536 keeps its low 32 bits
        {INT32_MIN, -1, -1, int64_t(1) << 31},  // the wrapped product INT32_MIN, divided in 64 bits
        {5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        Rate(c.a, c.b, c.c);
        EXPECT_EQ(Bank().m_rate, c.rate) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(Bank().m_previewShown, c.c != 0);
        EXPECT_TRUE(Bank().IsOpen());
    }
}

TEST_F(MobileBankTest, TheBalanceLimitsTheBoxesAndTheExchangeSendsHundredths) {
    g_hero->m_bankMoney = 123456;
    Rate(3, 7, 2);
    CMobileBankWnd& w = Bank();
    EXPECT_EQ(w.m_boxA->m_numericMax, 1000);
    EXPECT_EQ(w.m_boxB->m_numericMax, 0);  // no limit until clicked
    Type(w, *w.m_boxB, "");
    EXPECT_EQ(w.m_boxB->m_numericMax, 99);
    EXPECT_STREQ(w.m_boxB->m_text, "");  // a 0 is emptied for typing
    EXPECT_STREQ(w.m_boxA->m_text, "0");
    Type(w, *w.m_boxA, "2");
    Type(w, *w.m_boxB, "50");
    EXPECT_EQ(w.Preview(), 25);
    Press(w, w.m_exchangeButton);
    EXPECT_EQ(TakeSent(), Lines{"bank exchange 250\r\n"});
    EXPECT_STREQ(w.m_boxA->m_text, "0");
    EXPECT_STREQ(w.m_boxB->m_text, "0");
    EXPECT_EQ(g_focusedInput, nullptr);

    // 12,345 hundredths: 123 and 99; with 123 ingots the hundredths fall to 45.
    Balance(12345);
    EXPECT_EQ(w.m_boxA->m_numericMax, 123);
    EXPECT_EQ(w.m_boxB->m_numericMax, 99);
    Type(w, *w.m_boxB, "99");
    Type(w, *w.m_boxA, "500");
    EXPECT_STREQ(w.m_boxA->m_text, "123");
    Type(w, *w.m_boxB, "");
    EXPECT_STREQ(w.m_boxB->m_text, "45");
    EXPECT_EQ(w.m_boxB->m_numericMax, 45);
    // A click outside both boxes writes 0 into an empty one and drops the keyboard.
    Type(w, *w.m_boxA, "");
    w.m_boxA->ClearText();
    w.OnLButtonDown(0, At(w, 5, 150));
    EXPECT_STREQ(w.m_boxA->m_text, "0");
    EXPECT_EQ(g_focusedInput, nullptr);
}

// A negative balance from the server counts as none: the ingot box allows nothing.
TEST_F(MobileBankTest, ANegativeBalanceIsHeldAtZero) {
    Rate(3, 7, 2);
    CMobileBankWnd& w = Bank();
    Balance(-250);
    EXPECT_EQ(g_hero->m_bankMoney, 0);
    EXPECT_EQ(w.m_boxA->m_numericMax, 0);
    EXPECT_EQ(w.m_boxB->m_numericMax, 99);
    Balance(INT32_MIN);
    EXPECT_EQ(g_hero->m_bankMoney, 0);
    EXPECT_EQ(w.m_boxA->m_numericMax, 0);
}

TEST_F(MobileBankTest, TheSecurityTimeSendsSecondsKeepsZeroesAndCountsDown) {
    CItemWnd::RequestBankSafeTime();
    EXPECT_EQ(TakeSent(), Lines{"bank safetime \r\n"});
    CMobileBankSafeWnd& w = Safe();
    EXPECT_TRUE(w.IsOpen());
    CItemWnd::RequestBankRate();
    EXPECT_EQ(TakeSent(), Lines{"bank rate \r\n"});

    Type(w, *w.HoursBox(), "1");
    Type(w, *w.MinutesBox(), "30");
    Press(w, w.m_modifyButton);
    EXPECT_EQ(TakeSent(), Lines{"bank safe 5400\r\n"});
    Type(w, *w.HoursBox(), "30");  // at most 23
    EXPECT_STREQ(w.HoursBox()->m_text, "23");
    Press(w, w.m_keepButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_STREQ(w.HoursBox()->m_text, "0");
    EXPECT_STREQ(w.MinutesBox()->m_text, "0");

    // Limit 1 hour, 10 minutes of this login left, 2 hours waiting 1 h 30 min 59 s.
    trade_test::FeedShort(162, Payload().U8(25).I32(3600).I32(600).I32(7200).I32(5459));
    int hours = -1, minutes = -1;
    w.ChangeLeft(&hours, &minutes);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(minutes, 30);
    EXPECT_EQ(w.LoginMinutesLeft(), 11);
    m_clock->Advance(5460 * 1000);
    w.ChangeLeft(&hours, &minutes);
    EXPECT_EQ(hours, 0);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(w.LoginMinutesLeft(), 0);
    // No limit set: no login countdown.
    trade_test::FeedShort(162, Payload().U8(25).I32(0).I32(600).I32(0).I32(0));
    EXPECT_EQ(w.LoginMinutesLeft(), 0);
}

}  // namespace
