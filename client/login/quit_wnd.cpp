/*
 * Runs the box from which the player leaves the game screen. The constructor builds a background
 * and four image buttons with static callbacks, so the box's own callbacks reach it through
 * g_winGame instead of a this pointer. The mouse handlers turn window coordinates into box
 * coordinates and hand the event to the first button that contains the point. Exit and server
 * change share one path: send the quit line, pause, set the flags, then feed a made-up closed
 * record to the dispatcher. g_exiting and m_changeServer have to be set before that last call.
 * Drawing goes front to back, buttons before background.
 */
#include "client/login/quit_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/login/login_common.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/server_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/net/net_client.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/actor/character.h"
#include "client/character/ark_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/social/others_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/profile.h"
#include "client/shell/settings.h"

struct CQuitWnd::Art {
    CPicture background;
};

namespace {

constexpr int kButtonSound = 2024;
constexpr int kQuitSound = 1002;
constexpr int kOpenSound = 2040;
constexpr int kQuitPauseMs = 800;

// Tells the dispatcher that the connection closed, as the network would.
void FeedConnectionClosed() {
    // The whole buffer is handed over with its tail zeroed, so a handler that reads past the three
    // set bytes finds zeros.
    std::vector<uint8_t> record(kRecordBufferSize, 0);
    record[0] = 3;
    record[1] = 255;
    record[2] = 9;
    DispatchServerMessage(record.data(), record.size());
}

// Blocks the calling thread for kQuitPauseMs after handing over the line, so the callers' closing
// work starts only when the pause is over. The length 6 counts the four letters, CR and LF, not
// the terminating zero.
void SendQuit() {
    PlaySoundEffect(kQuitSound);
    char line[8] = "quit\r\n";
    SendCommand(line, 6);
    dispatch::g_sleepMs(kQuitPauseMs);
}

// Needs g_winGame set and w non-null: a null w would match any of the four members that is itself
// null. Show checks both before calling.
bool StaysOpenBehind(CWidget* w) {
    CWinGame* game = g_winGame;
    return w == static_cast<CWidget*>(game->m_othersWnd) || w == game->m_petCmdWnd || w == game->m_arkWnd ||
           w == game->m_ernieWnd;
}

}  // namespace

// The arguments are ignored: the size comes from the background picture, whose loader returns 0 on
// success, and stays 0 by 0 otherwise. Reset has to follow the load because it centres the box
// from that size.
CQuitWnd::CQuitWnd(void*, int, int, int, int) : CWidget(0, 0, 0, 0) {
    m_art = new Art;
    WFile::OpenDataFile("menu/quit.dat");
    if (m_art->background.LoadTcb("menu/quit/back.tcb") == 0) {
        m_width = m_art->background.m_width;
        m_height = m_art->background.m_height;
    }
    struct Layout {
        int x, y, caption;
        ButtonCallback callback;
    };
    // This is the index order of m_buttons. On screen the order differs: settings at the top (y
    // 49), then change server (72), exit (95) and close (117).
    const Layout layout[4] = {{37, 95, 712, &CQuitWnd::ExitGame},
                              {37, 117, 18, &CQuitWnd::CloseBox},
                              {37, 72, 713, &CQuitWnd::ChangeServer},
                              {37, 49, 714, &CWinGame::OnSettingsButton}};
    for (int i = 0; i < 4; ++i) {
        // An empty language line is passed on as a null caption.
        const char* caption = LanguageLine(layout[i].caption);
        m_buttons[i] = new CImageButton(this, layout[i].x, layout[i].y, 0, 0, caption[0] ? caption : nullptr, "Arial",
                                        700, 13, 6, 0, 0);
        m_buttons[i]->SetImage("menu/quit/exit.tca");
        m_buttons[i]->m_onClick = layout[i].callback;
    }
    Reset(0);
    WFile::CloseDataFile("menu/quit.dat");
}

CQuitWnd::~CQuitWnd() {
    for (CImageButton*& b : m_buttons) {
        // The hover pointer is global and outlives the box, so it must not keep naming a deleted
        // button.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    delete m_art;
}

// Closes the box without the button and sound work of Show and withdraws a server change. A box
// 150 high is placed at y = (550 - 150) / 2 = 200.
int CQuitWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((550 - m_height) / 2);
    m_changeServer = 0;
    return 1;
}

void CQuitWnd::Show(bool open) {
    if (!open) {
        for (int i = 0; i < 3; ++i) {
            m_buttons[i]->m_state = kButtonNormal;
            m_buttons[i]->m_redrawAll = 1;
        }
    }
    m_open = open ? 1 : 0;
    // Inside this block the name open means the array and hides the parameter; the sound test
    // after the block sees the parameter again.
    if (open && g_winGame) {
        // Copy first: closing a window changes the stack.
        CWidget* open[CWinGame::kOpenWindows];
        std::memcpy(open, g_winGame->m_openWindows, sizeof open);
        for (CWidget* w : open)
            if (w && w != this && !StaysOpenBehind(w)) w->Show(false);
    }
    m_dirty = 1;
    if (open) PlaySoundEffect(kOpenSound);
}

void CQuitWnd::CloseBox() {
    if (g_winGame && g_winGame->m_quitWnd) g_winGame->m_quitWnd->Show(false);
}

void CQuitWnd::ExitGame() {
    // The chosen chat channel is the current one at the next start.
    if (g_winGame) {
        // Sixteen bytes hold any 32-bit number: at most 11 characters and the zero.
        char channel[16];
        std::snprintf(channel, sizeof channel, "%d", g_winGame->GetChannelSelectorIndex());
        SaveSetting("channelsetting", "channelsetting", channel);
    }
    SendQuit();
    if (g_winGame) g_winGame->Show(false);
    g_hoverCharacter = nullptr;
    g_dragWindow = nullptr;
    if (g_heroCharacter) g_heroCharacter->id = 0;
    // Set before the closed record is fed, so that code run by the dispatcher sees 1 for an exit
    // and 0 for a server change.
    g_exiting = 1;
    FeedConnectionClosed();
    PlayBackgroundMusic(-1);
    QuitFromLoginPage();
}

// Creates whichever of the four login windows do not exist yet and leaves them all hidden;
// m_changeServer is what tells the connection handling where the player wants to go.
void CQuitWnd::ChangeServer() {
    SendQuit();
    CQuitWnd* box = g_winGame ? g_winGame->m_quitWnd : nullptr;
    if (box) box->Show(false);
    if (!g_serverWnd) g_serverWnd = new CServerWnd(g_hInstance, 0, 0, 0, 0);
    if (!g_loginWnd) g_loginWnd = new CLoginWnd(g_hInstance, 0, 0, 0, 0);
    if (!g_newLoginWnd) g_newLoginWnd = new CNewLoginWnd(g_hInstance, 0, 0, 0, 0);
    if (!g_staffWnd) g_staffWnd = new CStaffWnd(g_hInstance, 0, 0, 0, 0);
    g_serverWnd->Show(false);
    g_serverWnd->LoadRecentServers();
    // With five recent servers both the selection and the top row become 4, the last index; with
    // none they are left alone.
    if (g_serverWnd->m_recentCount > 0) g_serverWnd->m_selRecent = g_serverWnd->m_recentTop = g_serverWnd->m_recentCount - 1;
    g_newLoginWnd->Show(false);
    g_loginWnd->Show(false);
    g_staffWnd->Show(false);
    if (g_heroCharacter) g_heroCharacter->id = 0;
    g_exiting = 0;
    if (box) box->m_changeServer = 1;
    FeedConnectionClosed();
    g_netStop = 1;
}

void CQuitWnd::Draw(WCanvas& canvas) {
    for (CImageButton* b : m_buttons) b->Draw(canvas, m_x, m_y, 140);
    // The change flag is raised for the background alone, when the box is dirty or the whole
    // canvas is redrawn, then put back for whatever is drawn next.
    const int saved = canvas.GetChange();
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    if (m_art->background.m_data) {
        m_art->background.m_sprite.SetUserData(255);
        canvas.SetPos(m_x, m_y).Draw(m_art->background.m_sprite, kDrawOpaque);
    }
    canvas.SetChange(saved);
}

int CQuitWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (!b->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        if (b->m_onClick) b->OnPress(wParam, lParam);
        return 1;
    }
    return 0;
}

// A right click beside the buttons closes the box, yet returns 0 like an unhandled click; on a
// button it is swallowed.
int CQuitWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons)
        if (b->Contains(x, y)) return 1;
    Show(false);
    return 0;
}

int CQuitWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b->Contains(x, y)) {
            b->OnRelease(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

// Moving over the box drops the cursor's current mode unless that mode is a sticky one.
int CQuitWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_winGame && g_winGame->m_cursor && !CMouseCursor::IsStickyMode(LoginCursorMode()))
        g_winGame->m_cursor->CancelMode();
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b->Contains(x, y)) {
            b->OnMouseOver(wParam, lParam);
            g_hoveredImageButton = b;
            return 1;
        }
    }
    return 0;
}
