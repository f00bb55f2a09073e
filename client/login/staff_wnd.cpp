/*
 * Runs two picture windows around the login flow: a page whose button leads on to the login
 * window, and a box saying that the connection failed, whose button resets the game state and
 * leads back to the server list. Both load a background and one image button from menu data when
 * constructed and delete them when destroyed. Their mouse handlers pass events to the button when
 * the pointer is inside it. The static handlers set as button callbacks find the windows through
 * globals. Showing a window marks it dirty, and its next draw clears that mark.
 */
#include "client/login/staff_wnd.h"

#include <cstdio>

#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/net/net_client.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/notice_popup.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

CStaffWnd* g_staffWnd = nullptr;

// The header declares this type without its members, so code that includes it needs no picture
// header. The window owns its one instance through m_art.
struct CStaffWnd::Art {
    CPicture background;
};
struct CErrorNoticeWnd::Art {
    CPicture background;
};

namespace {

constexpr int kButtonSound = 2024;

// The caller owns the returned button; both windows delete theirs in the destructor. The callbacks
// given here are static and receive no window.
CImageButton* MakeButton(void* parent, int x, int y, const char* image, ButtonCallback callback) {
    auto* button = new CImageButton(parent, x, y, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    button->SetImage(image);
    button->m_onClick = callback;
    return button;
}

// Marks the canvas as changed for this one draw when the window is dirty or the whole canvas has
// changed, then puts the old mark back so that later draws are not affected. A picture without
// data is skipped, and the mark is still restored.
void DrawBackground(WCanvas& canvas, CPicture& picture, int x, int y, bool dirty) {
    const int saved = canvas.GetChange();
    canvas.SetChange(dirty || canvas.IsAllChanged() ? 1 : 0);
    if (picture.m_data) {
        picture.m_sprite.SetUserData(255);
        canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
    }
    canvas.SetChange(saved);
}

// Has to run before the button is deleted, or the global would go on pointing at freed memory. A
// hover on another button is left alone.
void Forget(CImageButton* button) {
    if (g_hoveredImageButton == button) g_hoveredImageButton = nullptr;
}

}  // namespace

// ---- staff page ----------------------------------------------------------------------------

CStaffWnd::CStaffWnd(void*, int, int, int, int) : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight) {
    m_art = new Art;
    WFile::OpenDataFile("menu/staff.dat");
    WFile::OpenDataFile("menu/share.dat");
    // LoadTcb gives 0 on success; after a failure the page keeps the full game area as its size.
    if (m_art->background.LoadTcb("menu/staff/back.tcb") == 0) {
        m_width = m_art->background.m_width;
        m_height = m_art->background.m_height;
    }
    m_nextButton = MakeButton(this, 695, 521, "menu/staff/next.tca", &CStaffWnd::OnNext);
    m_homeX = 0;
    m_homeY = 0;
    WFile::CloseDataFile("menu/staff.dat");
}

CStaffWnd::~CStaffWnd() {
    Forget(m_nextButton);
    delete m_nextButton;
    delete m_art;
    // The global may name another page by now, so it is cleared only when it still means this one.
    if (g_staffWnd == this) g_staffWnd = nullptr;
}

void CStaffWnd::Show(bool open) {
    m_dirty = 1;
    m_open = open ? 1 : 0;
}

void CStaffWnd::OnNext() {
    if (g_staffWnd) g_staffWnd->Show(false);
    if (g_newLoginWnd) g_newLoginWnd->Show(false);
    if (g_serverWnd) g_serverWnd->Show(false);
    if (g_loginWnd) g_loginWnd->Show(true);
}

void CStaffWnd::Draw(WCanvas& canvas) {
    m_nextButton->Draw(canvas, 0, 0, 140);
    DrawBackground(canvas, m_art->background, 0, 0, m_dirty != 0);
    m_dirty = 0;
}

int CStaffWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The button's place is relative to the window, so the window's corner is taken off the mouse
    // position first.
    if (m_nextButton->Contains(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        m_nextButton->OnPress(wParam, lParam);
    }
    return 1;
}

int CStaffWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (m_nextButton->Contains(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) m_nextButton->OnRelease(wParam, lParam);
    return 1;
}

int CStaffWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_nextButton->Contains(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        m_nextButton->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = m_nextButton;
    }
    return 1;
}

// ---- connection-failed notice ---------------------------------------------------------------

CErrorNoticeWnd::CErrorNoticeWnd(void*, int, int, int, int) : CWidget(0, 0, 0, 0) {
    m_art = new Art;
    WFile::OpenDataFile("menu/errornotice.dat");
    if (m_art->background.LoadTcb("menu/errornotice/back.tcb") == 0) {
        m_width = m_art->background.m_width;
        m_height = m_art->background.m_height;
    }
    // The box starts as 0 by 0, so centring has to wait until the picture has given its size. In
    // an area 800 wide, a picture 400 wide would stand at x = 200.
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((kGameAreaHeight - m_height) / 2);
    m_okButton = MakeButton(this, 170, 150, "menu/errornotice/OK.tca", &CErrorNoticeWnd::OnOk);
    WFile::CloseDataFile("menu/errornotice.dat");
    Reset(0);
}

CErrorNoticeWnd::~CErrorNoticeWnd() {
    Forget(m_okButton);
    delete m_okButton;
    delete m_art;
}

// Closes the box without the dirty mark and window stack update that Show makes. The argument is
// not used.
int CErrorNoticeWnd::Reset(int) {
    m_open = 0;
    return 1;
}

void CErrorNoticeWnd::Show(bool open) {
    // Opening a box that is already open changes nothing, so repeated calls neither restack nor
    // repaint it.
    if (open && m_open) return;
    m_open = open ? 1 : 0;
    m_dirty = 1;
    UpdateWindowStack(this);
    // The notice the lost session left (drawn over every window) goes: the box's OK shows whole.
    if (open && g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Hide();
}

void CErrorNoticeWnd::Draw(WCanvas& canvas) {
    m_okButton->Draw(canvas, m_x, m_y, 140);
    if (g_mainWindow) g_mainWindow->DrawPlainText(m_x + 140, m_y + 90, kText, 0xFFFFFF);
    DrawBackground(canvas, m_art->background, m_x, m_y, m_dirty != 0);
    m_dirty = 0;
}

int CErrorNoticeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // With the box at (200, 150), a press at (380, 310) is tested as (180, 160), 10 right of and
    // 10 below the button's corner at (170, 150).
    if (m_okButton->Contains(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        m_okButton->OnPress(wParam, lParam);
        return 1;
    }
    // A press beside the button makes the box the drag window and returns 0; a press on the button
    // returns 1 and starts no drag.
    g_dragWindow = this;
    return 0;
}

int CErrorNoticeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_okButton->Contains(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        m_okButton->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = m_okButton;
    }
    return 1;
}

int CErrorNoticeWnd::OnButtonUp(WPARAM, LPARAM) { return 1; }
int CErrorNoticeWnd::OnRButtonDown(WPARAM, LPARAM) { return 1; }

void CErrorNoticeWnd::OnOk() {
    // The box is open only after the connection was lost in the game. A line given since (a
    // walk step, the keep-alive, a chat line) found no socket and raised the stop already;
    // waiting for the stop to clear would leave the player on this box for good.
    CWinGame* game = g_winGame;
    if (!game) return;
    if (game->m_chatLists[0]) game->m_chatLists[0]->Clear();
    game->Show(false);
    if (g_heroCharacter) g_heroCharacter->id = -1;
    for (CCharacter* c : g_characters)
        if (c) c->id = -1;
    g_hoveredImageButton = nullptr;
    g_hoveredTextButton = nullptr;
    game->ResetScreen();
    if (game->m_errorNoticeWnd) game->m_errorNoticeWnd->Reset(0);
    g_netStop = 1;
    // The last step uses g_serverWnd without a null check, so it has to exist from here on.
    if (!g_serverWnd) g_serverWnd = new CServerWnd(g_hInstance, 0, 0, 0, 0);
    if (g_hero) g_hero->Reset();
    g_hoverCharacter = nullptr;
    // Cleared a second time so that a hover set during the calls above would not last.
    g_hoveredImageButton = nullptr;
    g_hoveredTextButton = nullptr;
    ClearInputFocus();
    if (g_mainWindow) {
        g_mainWindow->UpdateTitle();
        g_mainWindow->m_viewX = 0;
        g_mainWindow->m_viewY = 0;
        g_mainWindow->MoveCanvasTo(0, 0);
    }
    // The server list stays hidden while g_selPersonWnd is open, so this handler does not put one
    // over the other.
    if (!(g_selPersonWnd && g_selPersonWnd->IsOpen())) g_serverWnd->Show(true);
}
