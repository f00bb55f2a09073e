/*
 * Draws a donation form and turns the typed amount into a talk line. Button callbacks are plain
 * functions that find the window through g_winGame and call into it. The NPC id, name and savings
 * are read from the organisation window when needed, and the cash from g_hero at draw time, so no
 * copy here can go stale. The amount box uses the global input focus, which closing, sending and
 * destruction release.
 */
#include "client/social/org_donate_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/social/org_wnd.h"
#include "client/social/send_line.h"
#include "client/ui/edit_box.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kAmountX = 98, kAmountY = 340, kAmountW = 94, kAmountH = 18;

COrgDonateWnd* Self() { return g_winGame ? g_winGame->m_orgDonateWnd : nullptr; }

void OnDonate() {
    if (COrgDonateWnd* w = Self()) w->Donate();
}
void OnUp() {
    if (COrgDonateWnd* w = Self()) w->m_textArea->ScrollUp();
}
void OnDown() {
    if (COrgDonateWnd* w = Self()) w->m_textArea->ScrollDown();
}
void OnClose() {
    if (COrgDonateWnd* w = Self()) w->Show(false);
}

}  // namespace

COrgDonateWnd::COrgDonateWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/org.dat");
        LoadBackground("menu/org/gold.tcb");
        AddButton(198, 338, "menu/org/donate.tca", nullptr, OnDonate);
        AddButton(220, 90, "menu/org/up.tca", nullptr, OnUp);
        AddButton(220, 282, "menu/org/down.tca", nullptr, OnDown);
        AddButton(188, 9, "menu/org/help.tca", nullptr, nullptr, DisplayText(const_cast<char*>(LanguageLine(329))));
        AddButton(208, 9, "menu/org/close.tca", nullptr, OnClose, DisplayText(const_cast<char*>(LanguageLine(19))));
    }
    m_textArea = new CTextBox(this, 22, 94, 192, 210, EnsureEmoteIcons(), nullptr);
    m_textArea->SetCapacity(300, 300);
    m_amountBox = new CEditBox(this, kAmountX, kAmountY, kAmountW, kAmountH, 0);
    m_amountBox->SetNumeric(1);
    // Reset clears both child controls, so they must exist by now.
    Reset(0);
}

COrgDonateWnd::~COrgDonateWnd() {
    // The focus must be released before the box is deleted, or g_focusedInput would point at freed
    // memory.
    if (g_focusedInput == m_amountBox) ClearInputFocus();
    delete m_textArea;
    delete m_amountBox;
}

int COrgDonateWnd::Reset(int) {
    m_open = 0;
    SetX(0);
    // Centres the window in a height of 600: a window 400 high lands at y = 100.
    SetY((600 - m_height) / 2);
    m_textArea->Clear();
    m_amountBox->ClearText();
    return 1;
}

void COrgDonateWnd::OnShow(bool open) {
    if (!open) ClearInputFocus();
}

void COrgDonateWnd::Donate() {
    const COrgWnd* org = g_winGame ? g_winGame->m_orgWnd : nullptr;
    if (!org) return;
    // The id goes out in hexadecimal, the amount as typed: id 255 and text 50 give "talk ff#
    // savings.50".
    SendSocialLine("talk %x# savings.%s", unsigned(org->m_npcId), m_amountBox->m_text);
    m_amountBox->ClearText();
    ClearInputFocus();
}

int COrgDonateWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The bounds are exclusive: x 99 to 191 and y 341 to 357 hit the box. Both are positive here,
    // so they pack cleanly into one LPARAM.
    if (x > kAmountX && x < kAmountX + kAmountW && y > kAmountY && y < kAmountY + kAmountH) {
        ClearInputFocus();
        SetInputFocus(m_amountBox, 0);
        m_amountBox->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
        m_dirty = 1;
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    // Swallowed, so that a press on the text does not start a window drag.
    if (x >= 20 && x <= 214 && y >= 92 && y <= 302) return 1;   // the text area
    BeginDrag();
    return 0;
}

int COrgDonateWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) { return HoverButtonUnderMouse(wParam, lParam) ? 1 : 0; }

int COrgDonateWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 0;
}

void COrgDonateWnd::DrawTexts(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    const COrgWnd* org = g_winGame ? g_winGame->m_orgWnd : nullptr;
    char figure[24];
    if (text && org) {
        // The length is bounded by the array in case the name fills it without a NUL; the copy has
        // one spare zero byte.
        const int length = int(strnlen(org->m_orgName, sizeof org->m_orgName));
        char name[sizeof org->m_orgName + 1] = {};
        std::memcpy(name, org->m_orgName, size_t(length));
        // Centres the name in 97 pixels at 7 per character: 10 characters give (97 - 70) / 2 = 13,
        // so x = 94.
        text->DrawText(m_x + 81 + (97 - 7 * length) / 2, m_y + 45, name, kWhite, 0, false);
        std::snprintf(figure, sizeof figure, "%d", int(org->m_savingsTotal));
        text->DrawText(m_x + 134, m_y + 68, figure, kWhite, 0, false);
    }
    m_textArea->DrawAt(&canvas, m_x, m_y);
    const int cash = g_hero ? int(g_hero->m_money) : 0;
    // Set at each draw so the limit follows the hero's money; without a hero it is 0.
    m_amountBox->SetNumericMax(cash);
    if (text) {
        std::snprintf(figure, sizeof figure, "%d", cash);
        text->DrawText(m_x + 98, m_y + 312, figure, kWhite, 0, false);
    }
    m_amountBox->DrawAt(canvas, m_x, m_y, 0);
}
