/*
 * Shows the safe-time settings the server reports and sends a new limit typed as hours and
 * minutes. OnData stores the limits and countdowns in seconds together with the local time they
 * arrived, and Draw works out what is left from that on each call, so the figures run down without
 * further records. Modify sends the typed limit but changes none of the stored values; those
 * change with the next record or a reset.
 */
#include "client/trade/mobile_bank_safe_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/edit_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kGreen = 0x00FF00, kLabel = 0xFFF68F;
constexpr int kCloseTip = 19, kTitleLine = 849, kMinutesLine = 600, kHoursLine = 139;

CMobileBankSafeWnd* Self() { return g_winGame ? g_winGame->m_mobileBankSafeWnd : nullptr; }

// The window's fixed texts, kept as written and converted once.
struct SafeTexts {
    std::string modify = Utf8ToGbk("修改"), keep = Utf8ToGbk("不修改");
    std::string rules[7] = {Utf8ToGbk("在安全时间内，不能进行以下操作："), Utf8ToGbk("1)\t与其他玩家进行交易、给予。"),
                            Utf8ToGbk("2)\t向NPC出售物品、丢弃物品。"),  Utf8ToGbk("3)\t购买地摊物品"),
                            Utf8ToGbk("4)\t摆摊出售物品"),                Utf8ToGbk("5)\t开启PK开关。"),
                            Utf8ToGbk("6)\t进入小游戏场景。")};
    std::string changedTo = Utf8ToGbk("安全时间已更改为:"), changeIn = Utf8ToGbk("本次更改将在"),
                changeAfter = Utf8ToGbk("分钟后实现."), current = Utf8ToGbk("当前设定的安全时限："),
                login = Utf8ToGbk("本次上线安全时间倒计时："), reset = Utf8ToGbk("重新设定时限：");
};
// Built on the first call and kept for the rest of the run, so the pointers given to the buttons
// stay valid.
const SafeTexts& Texts() {
    static const SafeTexts texts;
    return texts;
}

// Counts from the start of Windows, not from a calendar date, so only the difference between two
// readings means anything.
int NowSeconds() { return int(timeGetTime() / 1000); }

}  // namespace

CMobileBankSafeWnd::CMobileBankSafeWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/mobilebank.dat");
        LoadBackground("menu/mobilebank/security_time.tcb");
        // The lambdas capture nothing and look the window up when clicked, so a click without a
        // window does nothing.
        m_closeButton = AddButton(210, 15, "menu/share/close.tca", nullptr, [] {
            if (CMobileBankSafeWnd* w = Self()) w->Show(false);
        }, LanguageLine(kCloseTip));
        m_modifyButton = AddButton(80, 315, "menu/share/newbutton.tca", Texts().modify.c_str(), [] {
            if (CMobileBankSafeWnd* w = Self()) w->Modify();
        });
        m_keepButton = AddButton(135, 315, "menu/share/new_button.tca", Texts().keep.c_str(), [] {
            if (CMobileBankSafeWnd* w = Self()) w->ZeroBoxes();
        });
    }
    // Focus order: minutes, then hours.
    m_boxB = MakeBox(112, 292, 25, 18, 23);
    // This box ends at 196, just before the minutes unit drawn at 204; the one above ends at 137,
    // before the hours unit at 141. Moving a box means moving its unit in Draw.
    m_boxA = MakeBox(176, 292, 20, 18, 59);
    Reset(0);
}

int CMobileBankSafeWnd::Reset(int) {
    m_open = 0;
    SetX(300);
    SetY(200);
    ZeroBoxes();
    // A limit of 0 also makes LoginMinutesLeft return 0, so nothing counts down before the first
    // record.
    m_limit = m_loginCountdown = m_newLimit = m_changeCountdown = m_arrival = 0;
    return 0;
}

void CMobileBankSafeWnd::OnData(const CRecordReader& data) {
    // Four 32-bit values follow the byte at offset 0, so the fields read here end at byte 17.
    m_limit = data.I32(1);
    m_loginCountdown = data.I32(5);
    m_newLimit = data.I32(9);
    m_changeCountdown = data.I32(13);
    // Must be taken together with the countdowns, since both remaining times are measured from
    // this moment.
    m_arrival = NowSeconds();
    m_dirty = 1;
}

void CMobileBankSafeWnd::Modify() {
    // The limit goes out in seconds: 1 hour 30 minutes is sent as 5400. Boxes left at zero send 0.
    SendTradeLine("bank safe %d\r\n", BoxValue(*HoursBox()) * 3600 + BoxValue(*MinutesBox()) * 60);
    ZeroBoxes();
}

void CMobileBankSafeWnd::ChangeLeft(int* hours, int* minutes) const {
    // 64 bits: the countdown and the arrival come from outside and may be anything.
    const int64_t left = int64_t(m_changeCountdown) + m_arrival - NowSeconds();
    *hours = left < 1 ? 0 : int(left / 3600);
    *minutes = left < 1 ? 0 : int(left % 3600 / 60);
}

int CMobileBankSafeWnd::LoginMinutesLeft() const {
    // Widened for the same reason as in ChangeLeft, before the sum is formed.
    const int64_t left = int64_t(m_loginCountdown) + m_arrival - NowSeconds();
    // Counts the minute in progress: 59 seconds left shows 1, 60 shows 2, and 0 still shows 1.
    // Only a time already past, or a limit of 0, shows 0.
    return left >= 0 && m_limit != 0 ? int((left + 60) / 60) : 0;
}

void CMobileBankSafeWnd::Draw(WCanvas& canvas) {
    DrawBoxes(canvas);
    DrawButtons(canvas);
    const SafeTexts& t = Texts();
    const int x = m_x, y = m_y;
    if (CMainWindowText* text = MainWindowText()) {
        const char* title = LanguageLine(kTitleLine);
        // Centres the title in a band 169 pixels wide at 7 pixels a byte: 8 bytes take 56 and
        // start 56 pixels into the band.
        text->DrawPlainText(x + 35 + (169 - 7 * int(std::strlen(title))) / 2, y + 18, title, kWhite);
    }
    for (int k = 0; k < 7; ++k) DrawLine(x + 20, y + 70 + 17 * k, t.rules[k], kWhite);
    // Copied into strings because both units are used again further down, after other calls.
    const std::string minutesUnit = LanguageLine(kMinutesLine), hoursUnit = LanguageLine(kHoursLine);
    char line[256];
    // Stored in seconds but shown in whole minutes, rounded down: 5400 appears as 90.
    std::snprintf(line, sizeof line, "%s %d %s", t.changedTo.c_str(), m_newLimit / 60, minutesUnit.c_str());
    DrawLine(x + 20, y + 200, line, kGreen);
    int hours = 0, minutes = 0;
    // Hours and minutes are both rounded down: a countdown of 4000 that arrived 100 seconds ago
    // leaves 3900, shown as 1 and 5. Under a minute, or once past, both are 0.
    ChangeLeft(&hours, &minutes);
    std::snprintf(line, sizeof line, "%s %d %s %d %s", t.changeIn.c_str(), hours, hoursUnit.c_str(), minutes,
                  t.changeAfter.c_str());
    DrawLine(x + 20, y + 215, line, kGreen);
    DrawLine(x + 40, y + 248, t.current, kLabel);
    DrawLine(x + 168, y + 248, std::to_string(m_limit / 60), kLabel);
    DrawLine(x + 204, y + 248, minutesUnit, kLabel);
    DrawLine(x + 16, y + 268, t.login, kLabel);
    DrawLine(x + 168, y + 268, std::to_string(LoginMinutesLeft()), kLabel);
    DrawLine(x + 204, y + 268, minutesUnit, kLabel);
    DrawLine(x + 16, y + 292, t.reset, kLabel);
    DrawLine(x + 141, y + 292, hoursUnit, kLabel);
    DrawLine(x + 204, y + 292, minutesUnit, kLabel);
    // Comes last, behind the boxes, buttons and texts drawn above.
    DrawBackground(canvas);
}
