/*
 * Runs the ingot exchange window and the two-box base under it. The server's rate record sets
 * m_rate, the player's typing fills the boxes, Preview combines the two when the window is drawn,
 * and Exchange sends the amount as a command. The base owns the boxes and routes clicks, calling
 * the virtual BeforeFocus so that the exchange can tighten the second box's limit. The boxes must
 * exist before RefreshLimits or Preview runs, since both use them unchecked.
 */
#include "client/trade/mobile_bank_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/coloured_text.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "client/ui/text_helpers.h"
#include "platform/engine/application.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kLabel = 0xFFF68F, kUnit = 0xE8E682;
constexpr int kCloseTip = 19, kTitleLine = 850, kSilverLine = 65;

CMobileBankWnd* Self() { return g_winGame ? g_winGame->m_mobileBankWnd : nullptr; }

// Takes every byte as 7 pixels wide, so a two-byte GBK character counts as 14. "1,234" in a width
// of 95 from 23 starts at 23 + (95 - 35) / 2 = 53.
int CentredX(int x, int width, const char* text) { return x + (width - 7 * int(std::strlen(text))) / 2; }

// The window's fixed texts, kept as written and converted once.
struct ExchangeTexts {
    std::string caption = Utf8ToGbk("开始兑换");
    std::string explain[5] = {Utf8ToGbk(" \t随身银行动态汇率说明："), Utf8ToGbk("每5分钟没有玩家买入、卖出价格上涨，"),
                              Utf8ToGbk("有小笔买入、卖出价格不变。有大笔买"), Utf8ToGbk("入、卖出价格立即下降。本交易不收取"),
                              Utf8ToGbk("手续费。")};
    std::string rateLabel = Utf8ToGbk("当前兑换比率："), perIngot = Utf8ToGbk("一个元宝兑换"), coins = Utf8ToGbk("银币");
    std::string sell = Utf8ToGbk("卖出元宝"), ingot = Utf8ToGbk("元宝"), brings = Utf8ToGbk("可换得银两"),
                silver = Utf8ToGbk("银");
};
const ExchangeTexts& Texts() {
    static const ExchangeTexts texts;
    return texts;
}

}  // namespace

// ---- the two boxes -------------------------------------------------------------------------

CBankBoxesWnd::CBankBoxesWnd() = default;

CBankBoxesWnd::~CBankBoxesWnd() {
    // The keyboard focus is released before the delete, so it cannot be left pointing at a freed
    // box.
    for (CEditBox* box : {m_boxA, m_boxB}) {
        UnfocusEditBox(box);
        delete box;
    }
}

CEditBox* CBankBoxesWnd::MakeBox(int x, int y, int width, int height, int maximum) {
    CEditBox* box = new CEditBox(this, x, y, width, height, 0);
    box->SetNumeric(1);
    box->SetNumericMax(maximum);
    box->m_textColour = kWhite;
    return box;
}

void CBankBoxesWnd::ZeroBoxes() {
    for (CEditBox* box : {m_boxA, m_boxB})
        if (box) box->SetText("0");
}

int CBankBoxesWnd::BoxValue(const CEditBox& box) {
    int value = 0;
    return ReadDecimal(box.m_text, box.m_text + std::strlen(box.m_text), &value) ? value : 0;
}

void CBankBoxesWnd::OnShow(bool open) {
    if (open) {
        ZeroBoxes();
    } else {
        UnfocusEditBox(m_boxA);
        UnfocusEditBox(m_boxB);
    }
}

void CBankBoxesWnd::DrawLine(int x, int y, const std::string& text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text.c_str(), colour, 0, false, false, false, nullptr);
}

void CBankBoxesWnd::DrawBoxes(WCanvas& canvas) {
    for (CEditBox* box : {m_boxA, m_boxB})
        if (box) box->DrawAt(canvas, m_x, m_y, 0);
}

// BeforeFocus has to come before the zero test, because it may cut the box's number to a new limit
// and the test must see the result.
void CBankBoxesWnd::FocusBox(CEditBox& box, CEditBox& other, int x, int y) {
    if (other.m_text[0] == 0) other.SetText("0");
    BeforeFocus(box);
    if (BoxValue(box) == 0) box.ClearText();
    FocusEditBox(&box);
    box.OnLButtonDown(0, LPARAM(x | (y << 16)));
}

int CBankBoxesWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    CEditBox* const boxes[2] = {m_boxA, m_boxB};
    const int hit = EditBoxAt(boxes, 2, x, y);
    if (hit >= 0) {
        FocusBox(*boxes[hit], *boxes[1 - hit], x, y);
        return 1;
    }
    for (CEditBox* box : boxes)
        if (box && box->m_text[0] == 0) box->SetText("0");
    UnfocusEditBox(m_boxA);
    UnfocusEditBox(m_boxB);
    if (CImageButton* b = ButtonAt(x, y)) {
        // Cleared before the press because the action may hide this window, as the close button's
        // does, and the hover must not stay on its button.
        g_hoveredImageButton = nullptr;
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CBankBoxesWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    return 0;
}

// ---- the exchange --------------------------------------------------------------------------

CMobileBankWnd::CMobileBankWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/mobilebank.dat");
        LoadBackground("menu/mobilebank/bank.tcb");
        m_closeButton = AddButton(200, 15, "menu/share/close.tca", nullptr, [] {
            if (CMobileBankWnd* w = Self()) w->Show(false);
        }, LanguageLine(kCloseTip));
        m_exchangeButton = AddButton(165, 263, "menu/share/new_button.tca", Texts().caption.c_str(), [] {
            if (CMobileBankWnd* w = Self()) w->Exchange();
        });
    }
    m_boxA = MakeBox(83, 210, 30, 18, 0);
    m_boxB = MakeBox(154, 210, 20, 18, 0);
    RefreshLimits();
    Reset(0);
}

// Zeroed boxes match the last values of 0, so Preview returns the stored 0 until a box changes or
// a rate arrives. The divisor starts at 1 because 0 is the mark of a rate without a preview.
int CMobileBankWnd::Reset(int) {
    m_open = 0;
    SetX(300);
    SetY(200);
    ZeroBoxes();
    m_rate = 0;
    m_factor = 0;
    m_divisor = 1;
    m_lastIngots = m_lastHundredths = 0;
    m_result = 0;
    m_previewShown = 1;
    return 0;
}

// With a = 215, b = 100 and c = 100 the product is 21,500 and the rate 215. A product past 32 bits
// wraps first: 70,000 x 70,000 becomes 605,032,704. The division is done in 64 bits because
// INT32_MIN / -1 does not fit in 32.
void CMobileBankWnd::OnRate(const CRecordReader& data) {
    const int32_t a = data.I32(1);
    m_factor = data.I32(5);
    m_divisor = data.I32(9);
    // The product wraps at 32 bits as the server's does; unsigned arithmetic makes that defined.
    const int32_t product = int32_t(uint32_t(a) * uint32_t(m_factor));
    m_previewShown = m_divisor != 0;
    m_rate = m_divisor != 0 ? int64_t(product) / int64_t(m_divisor) : 0;
    // The preview is worked out again with the new rate.
    m_lastIngots = m_lastHundredths = -1;
    m_dirty = 1;
}

// A balance of 12,345 hundredths allows 123 ingots, and 100,000 is exactly the 1,000 ingots at
// which the cap takes over. The hundredths limit of 99 alone would let 123 and 99 pass the
// balance, which is why BeforeFocus looks at it again.
void CMobileBankWnd::RefreshLimits() {
    const int32_t balance = g_hero ? g_hero->m_bankMoney : 0;
    if (balance < 100000) {
        m_boxA->SetNumericMax(balance / 100);
        m_boxB->SetNumericMax(99);
    } else {
        m_boxA->SetNumericMax(1000);
        m_boxB->SetNumericMax(0);
    }
}

// With 12,345 hundredths and 123 in the ingot box, only 45 hundredths remain, so 45 is the limit;
// with 122 the box may go up to 99.
void CMobileBankWnd::BeforeFocus(CEditBox& box) {
    if (&box != m_boxB) return;
    const int32_t balance = g_hero ? g_hero->m_bankMoney : 0;
    box.SetNumericMax(BoxValue(*m_boxA) == balance / 100 ? balance % 100 : 99);
    // A number above the new limit falls to it.
    const std::string kept = box.m_text;
    box.SetText(kept.c_str());
}

// 12 and 34 are sent as 1234. The sum is 64-bit because 30,000,000 ingots would already make
// 3,000,000,000. The boxes are read before they are zeroed, and zeroed even when nothing is sent.
void CMobileBankWnd::Exchange() {
    const int64_t amount = int64_t(BoxValue(*m_boxA)) * 100 + BoxValue(*m_boxB);
    // An amount beyond the command's number is not sent wrapped.
    if (amount >= INT32_MIN && amount <= INT32_MAX) SendTradeLine("bank exchange %d\r\n", int(amount));
    ZeroBoxes();
}

// At a rate of 215, 2 ingots and 50 hundredths give 215 x 250 / 100 = 537, the fraction cut off.
// Multiplying before dividing keeps the hundredths' share. The result is kept until a box changes
// or OnRate sets the last values to -1.
int64_t CMobileBankWnd::Preview() {
    const int ingots = BoxValue(*m_boxA), hundredths = BoxValue(*m_boxB);
    if (ingots != m_lastIngots || hundredths != m_lastHundredths) {
        m_lastIngots = ingots;
        m_lastHundredths = hundredths;
        m_result = m_rate * (int64_t(ingots) * 100 + hundredths) / 100;
    }
    return m_result;
}

void CMobileBankWnd::Draw(WCanvas& canvas) {
    DrawBoxes(canvas);
    DrawButtons(canvas);
    const ExchangeTexts& t = Texts();
    const int x = m_x, y = m_y;
    if (CMainWindowText* text = MainWindowText()) {
        const char* title = LanguageLine(kTitleLine);
        text->DrawPlainText(x + CentredX(40, 169, title), y + 18, title, kWhite);
    }
    DrawLine(x + 18, y + 70, t.explain[0], kWhite);
    for (int k = 1; k < 5; ++k) DrawLine(x + 25, y + 75 + 15 * k, t.explain[k], kWhite);
    char number[40];
    DrawLine(x + 18, y + 162, t.rateLabel, kLabel);
    DrawLine(x + 35, y + 180, t.perIngot, kLabel);
    std::snprintf(number, sizeof number, "%lld ", static_cast<long long>(m_rate));
    DrawLine(x + 125, y + 180, number + t.coins, kLabel);
    DrawLine(x + 18, y + 210, t.sell, kLabel);
    DrawLine(x + 118, y + 210, t.ingot, kLabel);
    DrawLine(x + 182, y + 210, LanguageLine(kSilverLine), kLabel);
    DrawLine(x + 18, y + 238, t.brings, kLabel);
    if (m_previewShown) {
        // The low 32 bits of the money, as the exchange line's number would carry it.
        std::snprintf(number, sizeof number, "%d", int32_t(uint32_t(uint64_t(Preview()))));
        DrawLine(x + 110, y + 238, number, kWhite);
    }
    DrawLine(x + 182, y + 238, t.silver, kLabel);
    const int32_t balance = g_hero ? g_hero->m_bankMoney : 0;
    if (CMainWindowText* text = MainWindowText()) {
        char digits[32];
        // The balance is split as it is sold: 12,345 shows as 123 and 45, and 12,305 as 123 and 5
        // without a leading zero.
        FormatThousands(balance / 100, digits, sizeof digits, 3, ',');
        text->DrawText(x + CentredX(23, 95, digits), y + 295, digits, kUnit, 0, false);
        text->DrawText(x + 118, y + 295, t.ingot.c_str(), kUnit, 0, false);
        FormatThousands(balance % 100, digits, sizeof digits, 3, ',');
        text->DrawText(x + CentredX(146, 65, digits), y + 295, digits, kUnit, 0, false);
        text->DrawText(x + 212, y + 295, LanguageLine(kSilverLine), kUnit, 0, false);
        text->DrawText(x + 212, y + 316, t.silver.c_str(), kWhite, 0, false);
        FormatThousands(g_hero ? g_hero->m_money : 0, digits, sizeof digits, 3, ',');
        text->DrawText(x + CentredX(23, 188, digits), y + 316, digits, kWhite, 0, false);
    }
    DrawBackground(canvas);
}
