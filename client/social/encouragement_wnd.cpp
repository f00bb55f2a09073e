/*
 * Exchanges bonus held by the hero, in two windows that report to the server by text commands.
 * Record sub-type 19 fills the first window, where a time bonus is sent off directly with the
 * typed amount. The rated exchange takes two steps: the first window asks with amount 0, sub-type
 * 21 brings side, rate and limit to the second window, and its Exchange sends the same command
 * with the typed amount and closes both. Sending does not lower the stored amounts, which stay
 * until a record or Reset replaces them.
 */
#include "client/social/encouragement_wnd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "platform/engine/canvas.h"

namespace {

using master_sys::CentredX;
using master_sys::Notice;
using master_sys::Shown;
using master_sys::Text;

constexpr const char* kPack = "menu/Encouragement.dat";
constexpr const char* kClose = "menu/share/close.tca";
constexpr int kWhite = 0xFFFFFF, kLabel = 0xFFF68F, kDim = 0x949494;
constexpr int kTitleLeft = 71, kTitleBand = 169, kTitleY = 18;

CEncouragementWnd* Bonus() { return g_winGame ? g_winGame->m_encouragementWnd : nullptr; }
CEncouragementRateWnd* Rated() { return g_winGame ? g_winGame->m_encouragementRateWnd : nullptr; }

// The typed amount: false for an empty box. Digits beyond the int range read as its top, which
// every check refuses.
bool TypedAmount(const CEditBox* box, long long* amount) {
    if (!box->m_text[0]) return false;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would make a good
    // number read as too large.
    errno = 0;
    // Typing 3000000000 fits long long but not int32, so the caller gets 2147483648, one more than
    // the largest amount it can be compared with.
    const long long value = std::strtoll(box->m_text, nullptr, 10);
    *amount = errno == ERANGE || value > INT32_MAX ? INT32_MAX + 1LL : value;
    return true;
}

bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Keys typed after a window closed must not go on filling its hidden box.
void DropFocusFrom(CEditBox* box) {
    if (g_focusedInput == box) ClearInputFocus();
    box->m_focused = 0;
}

// The family's title: centred in its band, white.
void DrawTitle(int wx, int wy, int line) {
    const char* title = Shown(line);
    Text(wx + CentredX(kTitleLeft, kTitleBand, title), wy + kTitleY, title, kWhite);
}

}  // namespace

// ---- bonus exchange ------------------------------------------------------------------------

CEncouragementWnd::CEncouragementWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/Encouragement/back1.tcb");
        m_dot.LoadTcb("menu/Encouragement/dot.tcb");
        m_dotChosen.LoadTcb("menu/Encouragement/dot1.tcb");
        CentreInGameArea();
        // The callback captures nothing and looks the window up again at each click, so it does
        // nothing once g_winGame or its pointer is null.
        AddButton(253, 15, kClose, nullptr, [] {
            if (CEncouragementWnd* w = Bonus()) w->Show(false);
        }, LanguageLine(19));
        m_timeButton = AddButton(220, 78, "menu/share/newbutton.tca", LanguageLine(136), [] {
            if (CEncouragementWnd* w = Bonus()) w->ExchangeTime();
        });
        m_rateButton = AddButton(220, 123, "menu/share/newbutton.tca", LanguageLine(136), [] {
            if (CEncouragementWnd* w = Bonus()) w->ExchangeRated();
        });
        m_box = new CEditBox(this, 14, 65, 40, 18, 0);
        m_box->SetNumeric(1);
        m_box->m_textColour = kWhite;
    }
    // Taken while the window is still centred: Reset below moves it to kLeft, kTop. A home
    // position that is already set is kept.
    if (m_homeX == kHomeUnset) m_homeX = m_x;
    if (m_homeY == kHomeUnset) m_homeY = m_y;
    Reset(0);
}

CEncouragementWnd::~CEncouragementWnd() {
    // Done before the delete, or g_focusedInput could go on pointing at a freed box.
    DropFocusFrom(m_box);
    delete m_box;
}

int CEncouragementWnd::Reset(int) {
    m_open = 0;
    SetX(kLeft);
    SetY(kTop);
    m_box->ClearText();
    if (m_timeBonus == 0) m_timeButton->SetEnabled(false);
    m_timeBonus = 0;
    m_bonusValue = 0;
    return 1;
}

void CEncouragementWnd::Show(bool open) {
    // This window opens without a sound and leaves its redraw flag alone.
    m_open = open ? 1 : 0;
    // This override replaces the base Show, so it has to call OnShow itself; without it a closed
    // window would keep the keyboard.
    OnShow(open);
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
}

void CEncouragementWnd::OnShow(bool open) {
    // The typed amount stays in the box here and is cleared by Reset, while the rated window
    // empties its box on closing.
    if (!open) DropFocusFrom(m_box);
}

void CEncouragementWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) != 19) return;
    m_timeBonus = data.I32(5);
    m_bonusValue = data.I32(9);
    // A time bonus of 0 leaves the button as it was: only a reset disables it again.
    if (m_timeBonus != 0) m_timeButton->SetEnabled(true);
    m_dirty = 1;
}

void CEncouragementWnd::ExchangeTime() {
    long long amount = 0;
    if (!TypedAmount(m_box, &amount)) return Notice(145);
    // With 120 held, 120 passes while 121 and 0 bring the notice. The check also makes the cast to
    // int below lossless.
    if (amount > m_timeBonus || amount <= 0) return Notice(84);
    SendSocialLine("teacher exchange_bonus time_bonus %d", int(amount));
    DropFocusFrom(m_box);
}

void CEncouragementWnd::ExchangeRated() {
    // With neither side chosen there is nothing to ask for.
    if (m_optionPet) {
        // The request for the pet needs a hero who has at least one; otherwise only the notice
        // appears.
        if (!g_hero || g_hero->m_petCount < 1) return Notice(146);
        SendSocialLine("teacher exchange_bonus mypet_bonus %d", 0);
    } else if (m_optionMyself) {
        SendSocialLine("teacher exchange_bonus myself_bonus %d", 0);
    }
}

void CEncouragementWnd::Choose(int option) {
    // One option at most is set, since both flags come from the same number; a value other than 0
    // or 1 clears both.
    const uint8_t myself = option == 0, pet = option == 1;
    if (myself == m_optionMyself && pet == m_optionPet) return;
    m_optionMyself = myself;
    m_optionPet = pet;
    m_dirty = 1;
}

int CEncouragementWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (Inside(x, y, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom)) {
        SetInputFocus(m_box, 0);
        // The box sits at 14, 65 but is drawn shifted by kBoxDx, kBoxDy, so the shift is taken off
        // the click: 130, 95 becomes 25, 75. Inside has already ruled out negative results, which
        // would spoil the packing of x and y into one value.
        m_box->OnLButtonDown(wParam, LPARAM((x - kBoxDx) | ((y - kBoxDy) << 16)));
        m_dirty = 1;
        return 1;
    }
    DropFocusFrom(m_box);
    // The marks' areas grow with the dot picture. From a dot height of 9 they meet at 118 + 9 =
    // 127, the top of the pet area, and there the first test wins.
    const int markRight = kMarkRight + m_dot.m_width;
    if (Inside(x, y, kMarkLeft, kMyselfTop, markRight, kMyselfBottom + m_dot.m_height)) {
        Choose(0);
        return 1;
    }
    if (Inside(x, y, kMarkLeft, kPetTop, markRight, kPetBottom + m_dot.m_height)) {
        Choose(1);
        return 1;
    }
    // The buttons, else the window is dragged; either way the click is taken.
    return CMasterSysWindow::OnLButtonDown(wParam, lParam);
}

int CEncouragementWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // Only the buttons' hover and tooltips: the cursor keeps its mode over this window.
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

void CEncouragementWnd::DrawTexts(WCanvas& canvas) {
    m_box->DrawAt(canvas, m_x + kBoxDx, m_y + kBoxDy, 0);
    DrawTitle(m_x, m_y, 77);
    const std::pair<int, int> labels[] = {{137, 48}, {138, 70}, {140, 85}, {141, 100}, {143, 150}, {144, 165}};
    for (const auto& [line, y] : labels) Text(m_x + 35, m_y + y, Shown(line), kLabel);
    Text(m_x + 35, m_y + 115, Shown(142), kWhite);
    Text(m_x + 116, m_y + 130, Shown(219), kDim);
    char value[160];
    master_sys::HoursMinutes(value, sizeof value, m_timeBonus);
    Text(m_x + 140, m_y + 70, value, kWhite);
    std::snprintf(value, sizeof value, "%d", int(m_bonusValue));
    Text(m_x + 116, m_y + 100, value, kWhite);
    master_sys::DrawPicture(canvas, m_optionMyself ? m_dotChosen : m_dot, m_x + 100, m_y + 115);
    master_sys::DrawPicture(canvas, m_optionPet ? m_dotChosen : m_dot, m_x + 100, m_y + 130);
}

// ---- rated exchange ------------------------------------------------------------------------

CEncouragementRateWnd::CEncouragementRateWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/Encouragement/back2.tcb");
        m_star.LoadTcb("menu/Encouragement/star.tcb");
        CentreInGameArea();
        AddButton(253, 15, kClose, nullptr, [] {
            if (CEncouragementRateWnd* w = Rated()) w->Show(false);
        }, LanguageLine(19));
        AddButton(110, 150, "menu/share/new_button.tca", LanguageLine(76), [] {
            if (CEncouragementRateWnd* w = Rated()) w->Exchange();
        });
        m_box = new CEditBox(this, 70, 130, 40, 18, 0);
        m_box->SetNumeric(1);
        m_box->m_textColour = kWhite;
    }
    if (m_homeX == kHomeUnset) m_homeX = m_x;
    if (m_homeY == kHomeUnset) m_homeY = m_y;
    Reset(0);
}

CEncouragementRateWnd::~CEncouragementRateWnd() {
    DropFocusFrom(m_box);
    delete m_box;
}

int CEncouragementRateWnd::Reset(int) {
    m_open = 0;
    SetX(kLeft);
    SetY(kTop);
    m_box->ClearText();
    m_available = 0;
    m_stars = 0;
    m_rate = 0;
    m_mode = 0;
    return 1;
}

void CEncouragementRateWnd::OnShow(bool open) {
    if (open) return;
    DropFocusFrom(m_box);
    m_box->ClearText();
}

void CEncouragementRateWnd::OnData(const CRecordReader& data) {
    // Stars and mode take one byte each, at 9 and 10, which puts the rate at 11.
    if (data.U8(0) != 21) return;
    m_available = data.I32(5);
    m_stars = data.U8(9);
    m_mode = data.U8(10);
    m_rate = data.I32(11);
    m_dirty = 1;
}

// The side comes from the server's record in m_mode, not from the marks in the first window, which
// can be changed after the request.
void CEncouragementRateWnd::Exchange() {
    long long amount = 0;
    if (!TypedAmount(m_box, &amount)) return Notice(83);
    if (amount > m_available || amount < 0) return Notice(84);
    // Only the two known sides are asked for; any other mode sends nothing and keeps the window.
    if (m_mode == kModeMyself)
        SendSocialLine("teacher exchange_bonus myself_bonus %d", int(amount));
    else if (m_mode == kModePet)
        SendSocialLine("teacher exchange_bonus mypet_bonus %d", int(amount));
    else
        return;
    DropFocusFrom(m_box);
    Show(false);
    if (CEncouragementWnd* bonus = Bonus()) bonus->Show(false);
}

int CEncouragementRateWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (Inside(x, y, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom)) {
        SetInputFocus(m_box, 0);
        // This box is drawn shifted in x only, so y is passed on as it is: a click at 190, 140
        // becomes 80, 140.
        m_box->OnLButtonDown(wParam, LPARAM((x - kBoxDx) | (y << 16)));
        m_dirty = 1;
        return 1;
    }
    DropFocusFrom(m_box);
    return CMasterSysWindow::OnLButtonDown(wParam, lParam);
}

void CEncouragementRateWnd::DrawTexts(WCanvas& canvas) {
    m_box->DrawAt(canvas, m_x + kBoxDx, m_y, 0);
    DrawTitle(m_x, m_y, 77);
    Text(m_x + 35, m_y + 48, Shown(78), kWhite);
    char value[160];
    Text(m_x + 35, m_y + 70, Shown(79), kLabel);
    std::snprintf(value, sizeof value, "%d", int(m_available));
    Text(m_x + 120, m_y + 70, value, kWhite);
    Text(m_x + 35, m_y + 85, Shown(80), kLabel);
    // The count comes from one byte and can reach 255; the row is cut at 10 stars.
    master_sys::DrawRow(canvas, m_star, m_x + 121, m_y + 85, m_stars < kMaxStars ? int(m_stars) : kMaxStars, 14);
    Text(m_x + 35, m_y + 100, Shown(141), kLabel);
    // The bonus value is borrowed from the first window, because OnData here does not read one;
    // without that window 0 is shown.
    const CEncouragementWnd* bonus = Bonus();
    std::snprintf(value, sizeof value, "%d", bonus ? int(bonus->m_bonusValue) : 0);
    Text(m_x + 120, m_y + 100, value, kWhite);
    Text(m_x + 35, m_y + 115, Shown(848), kLabel);
    char unit[64];
    // The unit is copied before Shown is called again, so the line does not need both returned
    // texts to be valid at once.
    std::snprintf(unit, sizeof unit, "%s", Shown(595));
    std::snprintf(value, sizeof value, "1 %s = %d %s", unit, int(m_rate), Shown(681));
    Text(m_x + 120, m_y + 115, value, kWhite);
    Text(m_x + 35, m_y + 130, Shown(82), kLabel);
}
