/*
 * Shows the gourd's experience and the player it names, and turns button presses and menu picks
 * into command lines; a second, small window chooses between two quest kinds. SetData replaces the
 * shown values with a record's and sets which buttons work, so a press only sends its request and
 * leaves the numbers alone. The button callbacks are plain functions that find their windows
 * through g_winGame. The channel and quest windows are made on first use, stored in the game
 * object and reused afterwards.
 */
#include "client/quest/gourd_wnd.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/quest/gourd_channel_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/send_line.h"
#include "client/ui/chat_edit.h"
#include "client/ui/main_window_text.h"
#include "client/ui/popup_menu.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"

namespace {

constexpr const char* kPack = "menu/gourd.dat";
constexpr int kWhite = 0xFFFFFF;
// Indexed by menu position: entry i labels the item whose number is i + 1 in OnPlayerMenu, so the
// order here and the cases there must agree.
constexpr int kMenuLines[CGourdWnd::kMenuItems] = {295, 296, 94, 297, 298, 316};
constexpr int kLineExpand = 312, kLineGiveOut = 313, kLineCallBack = 314, kLineDrawTable = 315;
constexpr int kLinePlayer = 317, kLineModeOne = 318, kLineOtherMode = 319;
constexpr int kLineHighLevel = 320, kLineEqualLevel = 321;
// The player's name, where a right click opens the player menu.
constexpr int kNameLeft = 17, kNameRight = 107, kNameTop = 79, kNameBottom = 94;

// The take-experience tooltip, kept by the program, in the game's text encoding.
const char* TakeTooltip() {
    // Converted once, on the first call; the static string keeps the returned pointer valid for
    // later calls.
    static const std::string text =
        Utf8ToGbk("提取葫芦的已存经验作为己用。\n每次提取都要消耗等价的可存经验上限。");
    return text.c_str();
}

char* Shown(const char* text) { return DisplayText(const_cast<char*>(text)); }
char* ShownLine(int line) { return Shown(LanguageLine(line)); }

CGourdWnd* Gourd() { return g_winGame ? g_winGame->m_gourdWnd : nullptr; }
CGourdQuestWnd* Quests() { return g_winGame ? g_winGame->m_gourdQuestWnd : nullptr; }

void OnExpand() { SendSocialLine("hulu 5"); }
void OnGiveOut() {
    if (CGourdWnd* w = Gourd()) w->OpenQuests();
}
void OnTake() { SendSocialLine("hulu 6"); }
void OnCallBack() { SendSocialLine("hulu 3"); }
void OnDrawTable() {
    if (CGourdWnd* w = Gourd()) w->ToggleChannels();
}
// The request goes out and the quest window closes at once, without waiting for an answer;
// OnEqualLevel differs only in the number sent.
void OnHighLevel() {
    SendSocialLine("hulu 2");
    if (CGourdQuestWnd* w = Quests()) w->Show(false);
}
void OnEqualLevel() {
    SendSocialLine("hulu 1");
    if (CGourdQuestWnd* w = Quests()) w->Show(false);
}

}  // namespace

CGourdWnd::CGourdWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/gourd/back.tcb");
        m_expandButton = AddButton(117, 29, "menu/gourd/expand.tca", nullptr, OnExpand, ShownLine(kLineExpand));
        m_giveOutButton = AddButton(177, 29, "menu/gourd/giveout.tca", nullptr, OnGiveOut, ShownLine(kLineGiveOut));
        m_takeButton = AddButton(117, 52, "menu/gourd/pickupexp.tca", nullptr, OnTake, Shown(TakeTooltip()));
        m_callBackButton = AddButton(177, 52, "menu/gourd/callback.tca", nullptr, OnCallBack, ShownLine(kLineCallBack));
        m_drawTableButton =
            AddButton(117, 75, "menu/gourd/drawtable.tca", nullptr, OnDrawTable, ShownLine(kLineDrawTable));
        m_playerMenu = new CPopupMenu(this, 1);
        for (int i = 0; i < kMenuItems; ++i) {
            // The callback and its argument go into the slot at m_count before AddItem is called.
            // The loop counts on AddItem to raise m_count; otherwise each item would overwrite the
            // slot of the one before.
            m_playerMenu->m_callbacks[m_playerMenu->m_count] = PopupMethod<CGourdWnd, &CGourdWnd::OnPlayerMenu>();
            m_playerMenu->m_args[m_playerMenu->m_count] = i + 1;
            m_playerMenu->AddItem(ShownLine(kMenuLines[i]), 0);
        }
    }
    CentreInGameArea();
    // Until the first record only expand and the draw table work.
    for (CImageButton* b : {m_giveOutButton, m_takeButton, m_callBackButton}) b->SetEnabled(false);
    Reset(0);
}

CGourdWnd::~CGourdWnd() { delete m_playerMenu; }

// Clearing m_playerShown and m_playerId also shuts off the player menu: a right click no longer
// opens it, and OnPlayerMenu returns at once.
int CGourdWnd::Reset(int) {
    m_open = 0;
    m_stored = m_capacity = m_mode = m_playerShown = m_playerId = 0;
    std::memset(m_playerName, 0, sizeof m_playerName);
    return 1;
}

void CGourdWnd::SetData(const CRecordReader& data) {
    m_stored = data.I32(0);
    m_capacity = data.I32(4);
    m_mode = data.I32(8);
    m_playerShown = data.I32(12);
    m_playerId = data.I32(16);
    std::memset(m_playerName, 0, sizeof m_playerName);
    // Five 32-bit values take bytes 0 to 19, so the name starts at 20. At most 12 bytes go into
    // the cleared 13, which keeps a closing zero and leaves nothing of a longer earlier name.
    data.CopyBytes(20, m_playerName, kNameBytes - 1);
    const bool modeZero = m_mode == 0;
    m_giveOutButton->SetEnabled(modeZero);
    m_takeButton->SetEnabled(modeZero);
    m_callBackButton->SetEnabled(!modeZero);
    m_dirty = 1;
}

void CGourdWnd::OnPlayerMenu(int item) {
    if (m_playerId <= 0) return;
    switch (item) {
        case 1:
            if (CChatEdit* chat = g_winGame ? g_winGame->m_chatEdit : nullptr) {
                char line[32];
                // Only the beginning of the line is filled in, as in "/tell 57 "; the player
                // writes the message after it, so the edit gets the focus.
                std::snprintf(line, sizeof line, "/tell %d ", m_playerId);
                chat->ClearAll();
                chat->SetText(line);
                chat->m_focused = 1;
            }
            break;
        case 2: SendSocialLine("team + %d", m_playerId); break;
        case 3: SendSocialLine("friend + %d", m_playerId); break;
        case 4: SendSocialLine("desc char %d", m_playerId); break;
        case 5: {
            // A line break in the name would start another command line.
            char name[kNameBytes];
            // Changed in a copy, because m_playerName is also what DrawValues shows.
            std::memcpy(name, m_playerName, sizeof name);
            for (char& c : name)
                if (c == '\r' || c == '\n') c = ' ';
            SendSocialLine("black + %d %s", m_playerId, name);
            break;
        }
        default: break;
    }
}

void CGourdWnd::ToggleChannels() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_gourdChannelWnd) game->m_gourdChannelWnd = new (std::nothrow) CGourdChannelWnd(g_hInstance, 0, 0, 0, 0);
    CGourdChannelWnd* channels = game->m_gourdChannelWnd;
    if (!channels) return;
    if (channels->IsOpen()) {
        channels->Show(false);
        return;
    }
    // The request goes out only when opening. The list is emptied after Show, so rows kept from an
    // earlier visit vanish and the window fills again as its OnMessage receives channels.
    SendSocialLine("hulu 8");
    channels->Show(true);
    channels->ClearChannels();
}

void CGourdWnd::OpenQuests() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_gourdQuestWnd) game->m_gourdQuestWnd = new (std::nothrow) CGourdQuestWnd(g_hInstance, 0, 0, 0, 0);
    if (game->m_gourdQuestWnd) game->m_gourdQuestWnd->Show(true);
}

int CGourdWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_playerMenu->IsOpen()) {
        // The menu gets this click's position as a move first, so that Click works with the place
        // pressed. A click the menu does not take goes on to the window.
        m_playerMenu->OnMouseMove(this, int(lParam));
        if (m_playerMenu->Click(this, int(lParam))) return 1;
    }
    return CGameWindow::OnLButtonDown(wParam, lParam);
}

int CGourdWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_playerMenu->OnMouseMove(this, int(lParam)) > 0) return 1;
    return CGameWindow::OnMouseMove(wParam, lParam);
}

int CGourdWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // A right click has three outcomes: nothing over a button, the player menu over a shown name,
    // and closing the window anywhere else, including the name's place while no player is shown.
    if (ButtonAt(x, y)) return 1;
    if (x >= kNameLeft && x <= kNameRight && y >= kNameTop && y <= kNameBottom && m_playerShown &&
        m_playerMenu->m_count > 0) {
        m_playerMenu->SetHoverArea(m_x, m_y, m_width, m_height);
        m_playerMenu->OpenAt(MouseX(lParam), MouseY(lParam));
        return 1;
    }
    Show(false);
    return 1;
}

int CGourdWnd::OnKeyDown(int, LPARAM) { return 1; }

void CGourdWnd::Draw(WCanvas& canvas) {
    // The buttons lie on top of the menu, the menu on top of the texts.
    DrawButtons(canvas);
    m_playerMenu->Draw(canvas);
    if (CMainWindowText* text = MainWindowText()) DrawValues(*text);
    DrawBackground(canvas);
}

void CGourdWnd::DrawValues(CMainWindowText& textOut) {
    CMainWindowText* text = &textOut;
    if (m_playerShown) {
        text->DrawPlainText(m_x + 27, m_y + 33, LanguageLine(kLinePlayer), kWhite);
        text->DrawPlainText(m_x + 17, m_y + 81, m_playerName, kWhite);
    } else {
        // Only mode 1 has a text of its own; 0 and every other value share the second.
        text->DrawPlainText(m_x + 27, m_y + 33, LanguageLine(m_mode == 1 ? kLineModeOne : kLineOtherMode), kWhite);
    }
    // The longest 32-bit value, -2147483648, takes 11 characters plus the closing zero, so 16
    // bytes are enough.
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_stored);
    text->DrawPlainText(m_x + 87, m_y + 107, number, kWhite);
    std::snprintf(number, sizeof number, "%d", m_capacity);
    text->DrawPlainText(m_x + 87, m_y + 138, number, kWhite);
}

// ---- the quest window -------------------------------------------------------------------------

CGourdQuestWnd::CGourdQuestWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/gourd/quest_back.tcb");
        m_highLevelButton =
            AddButton(36, 50, "menu/gourd/highlevel.tca", nullptr, OnHighLevel, ShownLine(kLineHighLevel));
        m_equalLevelButton =
            AddButton(122, 50, "menu/gourd/equallevel.tca", nullptr, OnEqualLevel, ShownLine(kLineEqualLevel));
    }
    CentreInGameArea();
    Reset(0);
}

int CGourdQuestWnd::Reset(int) {
    m_open = 0;
    return 1;
}

int CGourdQuestWnd::OnKeyDown(int, LPARAM) { return 1; }
