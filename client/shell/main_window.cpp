#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/shell/main_window.h"
#include "client/shell/log.h"


#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/tcp_cache.h"
#include "client/actor/hero.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/game/setting_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/quest/talk_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_wnd.h"
#include "client/map/view_update.h"
#include "client/ui/emote_icons.h"
#include "client/social/word_hash_filter.h"
#include "client/net/net_client.h"
#include "client/ui/input_focus.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/text_ring.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/shell/window_host.h"
#include "platform/engine/file.h"
#include "platform/engine/frame_pacing.h"
#include "platform/engine/pooled_canvas.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

CMainWindow* g_mainWindow = nullptr;
void* g_hInstance = nullptr;
int g_exiting = 0;
int g_debugEcho = 0;
uint8_t g_doubleClick = 0;
uint32_t g_lastLeftPressTime = 0;
int g_lastLeftPressX = 0;
int g_lastLeftPressY = 0;
CWidget* g_dragWindow = nullptr;
MainWindowHooks g_mainWindowHooks;

namespace {
constexpr int kWordListLine = 387;
constexpr int kPrintScreenKey = VK_SNAPSHOT;
constexpr int kAltKey = VK_MENU;

bool Visible(CWidget* w) { return w && w->IsOpen(); }
bool GameVisible() { return Visible(g_winGame); }
// The game screen takes input only while no start-up page covers it.
bool GameSeen() { return CMainWindow::SeenByPlayer(g_winGame); }
bool ChatLineFocused() { return g_winGame && g_winGame->ChatLineHasFocus(); }

// Whether the field that has the keyboard focus lies on what the player sees: on a start-up
// page only the front page's own fields are seen (and, on the select page, the name prompt of
// its delete dialogue, which it borrows from the game screen); the game screen's fields while it
// shows. A field on a hidden or covered page keeps its text and gets no key.
bool FocusedFieldSeen() {
    if (!g_focusedInput) return false;
    CWidget* front = CMainWindow::FrontStartPage();
    if (!front) return GameVisible();
    const void* owner = FocusedInputOwner();
    if (!owner) return false;
    if (owner == static_cast<const void*>(front)) return true;
    return front == g_selPersonWnd && owner == static_cast<const void*>(CSelPersonWnd::BorrowedAnswerWnd());
}

// A character for a start-up page, through the page's own character handler.
int StartPageChar(CWidget* page, int ch, LPARAM lParam) {
    if (page == g_licenceWnd) return g_licenceWnd->OnChar(ch, lParam);
    if (page == g_newLoginWnd) return g_newLoginWnd->OnChar(ch, lParam);
    if (page == g_loginWnd) return g_loginWnd->OnChar(ch, lParam);
    if (page == g_serverWnd) return g_serverWnd->OnChar(ch, lParam);
    if (page == g_staffWnd) return g_staffWnd->OnChar(ch, lParam);
    if (page == g_selPersonWnd) return g_selPersonWnd->OnChar(ch, lParam);
    return 0;
}

void UpdateModifiers(UINT message, WPARAM wParam, LPARAM) {
    if (!g_modifierKeys) return;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        g_modifierKeys->OnKeyDown(int(wParam));
    else
        g_modifierKeys->OnKeyUp(int(wParam));
}

void MarkDirty(CWidget* w) {
    if (Visible(w)) w->m_dirty = 1;
}

void SetTitleOnHost(const char* title) { WindowHost().SetTitle(title); }

// 5-6-5 to 8 bits per channel, the low bits filled from the high ones.
inline uint8_t Expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
inline uint8_t Expand6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

void PutLE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

const WMessageMap* CMainWindow::GetMessageEntries() const {
    static const WMessageEntry kEntries[] = {
        W_MESSAGE(WM_PAINT, &CMainWindow::OnPaint),
        W_MESSAGE(WM_SYSKEYUP, &CMainWindow::OnSysKeyUp),
        W_MESSAGE(WM_SYSKEYDOWN, &CMainWindow::OnSysKeyDown),
        W_MESSAGE(WM_SYSCHAR, &CMainWindow::OnSysChar),
        W_MESSAGE(WM_KEYUP, &CMainWindow::OnKeyUp),
        W_MESSAGE(WM_KEYDOWN, &CMainWindow::OnKeyDown),
        W_MESSAGE(WM_CHAR, &CMainWindow::OnChar),
        W_MESSAGE(WM_MOUSEMOVE, &CMainWindow::OnMouseMove),
        W_MESSAGE(WM_MOUSELEAVE, &CMainWindow::OnMouseLeave),
        W_MESSAGE(WM_LBUTTONUP, &CMainWindow::OnLButtonUp),
        W_MESSAGE(WM_RBUTTONUP, &CMainWindow::OnRButtonUp),
        W_MESSAGE(WM_LBUTTONDOWN, &CMainWindow::OnLButtonDown),
        W_MESSAGE(WM_RBUTTONDOWN, &CMainWindow::OnRButtonDown),
        W_MESSAGE(WM_MOUSEWHEEL, &CMainWindow::OnMouseWheel),
        W_MESSAGE(WM_MBUTTONUP, &CMainWindow::OnMButtonUp),
        W_MESSAGE(WM_WINDOWPOSCHANGED, &CMainWindow::OnWindowPosChanged),
        W_MESSAGE(WM_SETFOCUS, &CMainWindow::OnSetFocus),
        W_MESSAGE(WM_KILLFOCUS, &CMainWindow::OnKillFocus),
        W_MESSAGE(kAppMessage, &CMainWindow::OnAppMessage),
        W_MESSAGE(WM_CLOSE, &CMainWindow::OnClose),
        WMessageEntry{0, nullptr},
    };
    static const WMessageMap kMap = {&WApplication::messageEntries, kEntries};
    return &kMap;
}

CMainWindow::CMainWindow(void* instance, int x, int y, int width, int height)
    : WApplication(static_cast<HINSTANCE>(instance)), CWidget(x, y, width, height) {
    // The text drawers' fonts; a missing one leaves its drawers silent.
    m_fonts.Create();
    if (!g_modifierKeys) g_modifierKeys = new CModifierKeys();
    m_canvas[0] = new CPooledCanvas(kCanvasWidth, kCanvasHeight);
    m_canvas[1] = new CPooledCanvas(kCanvasWidth, kCanvasHeight);
    m_canvasIndex = 0;
    m_windowed = 1;
    // Packs that stay open for the whole run; a missing one only means its files are not found.
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile("surface/tile.dat");
    WFile::OpenDataFile("perform.dat");
    WFile::OpenDataFile("menu/pic.dat");
    // The loaded-animation cache: an empty animation in each of its entries.
    CreateTcpCache();
    // The effect lists start as their empty heads; the perform cache starts empty.
    ClearGroundEffects();
    ClearEffectList();
    ClearPerformCache();
    g_musicEnabled = 1;
    g_dragWindow = nullptr;
    SetWindowTitleHook(&SetTitleOnHost);
    // The engine's loop rests until the next frame is due.
    SetFrameDueSource([]() -> uint32_t { return g_mainWindow ? g_mainWindow->MillisecondsUntilNextFrame() : 0; });
}

CMainWindow::~CMainWindow() {
    if (g_netClient) g_netStop = 1;
    if (g_winGame) g_winGame->m_closing = 1;
    if (!m_windowed) WindowHost().SetFullScreen(false);
    SetWindowTitleHook(nullptr);
    SetFrameDueSource(nullptr);
    m_fonts.Destroy();
    delete m_canvas[0];
    delete m_canvas[1];
    m_canvas[0] = m_canvas[1] = nullptr;
}

WCanvas* CMainWindow::CurrentCanvas() { return m_canvas[m_canvasIndex & 1]; }

bool CMainWindow::CreateMainWindow() {
    // The window is first made with a placeholder title ("window") and then gets its real one.
    const bool ok = WindowHost().CreateWindow("\xB4\xB0\xBF\xDA", kScreenWidth, kScreenHeight);
    UpdateTitle();
    return ok;
}

void CMainWindow::MoveCanvasTo(int x, int y) {
    m_viewX = x;
    m_viewY = y;
    m_canvas[0]->MoveTo(x, y);
    m_canvas[1]->MoveTo(x, y);
}

void CMainWindow::UpdateTitle() { UpdateWindowTitle(g_hero ? g_hero->m_id : 0, g_hero ? g_hero->m_name : ""); }

void CMainWindow::OnEndRequest(int signal) {
    char line[48];
    std::snprintf(line, sizeof line, "end requested by signal %d", signal);
    WriteProgressLog(line);
    KeepChatChannel();
    PostQuitMessage(0);
}

void CMainWindow::AfterCreate() {
    if (!g_systemMode) {
        delete g_sendWordFilter;
        g_sendWordFilter = new CWordHashFilter(500);
        WFile::OpenDataFile("menu/share.dat");
        if (!g_sendWordFilter->Load("menu/share/newmap.txt")) {
            // The box's text is the language table's; the file is named where it can be found.
            std::fprintf(stderr, "word list: menu/share/newmap.txt cannot be read from menu/share.dat\n");
            AppendLog("kverror.txt", "word list: menu/share/newmap.txt cannot be read from menu/share.dat\n");
            ShowStartupMessage(kWordListLine);
            WindowHost().PostQuit();
            return;
        }
    }
    m_canvas[0]->Reset(30);
    m_canvas[1]->Reset(30);
    if (!m_windowed) WindowHost().SetFullScreen(true);

    delete g_heroCharacter;
    g_heroCharacter = new CCharacter(1);
    g_heroCharacter->x = 9;
    g_heroCharacter->y = 8;
    g_heroCharacter->iFlag = 1;
    g_heroCharacter->is_player = 2;
    g_heroCharacter->CountDir = -1;
    for (auto& c : g_characters) c = nullptr;
    g_heroCharacter->ClearEffects();
    g_heroCharacter->LoadAnimation();

    LoadLoginSettings();
    if (g_playMode == 0) DeleteResolvedFile("record.txt");

    if (g_checkMap) {
        // The test map without a server: the hero stands on cell (203, 99) of map/080 and the
        // game screen shows with the ground around it.
        constexpr int kCheckX = 203, kCheckY = 99, kCheckHeroId = 1;
        EnsureEmoteIcons();
        if (g_winGame) g_winGame->m_map.Load("map/080");
        g_heroCharacter->x = g_heroCharacter->end_x = kCheckX;
        g_heroCharacter->y = g_heroCharacter->end_y = kCheckY;
        g_heroCharacter->cloth = 10001;
        // With no server to name it, the hero takes an id of its own: the frame loop moves and
        // draws only a hero that has one, and the test map is there to be walked.
        g_heroCharacter->id = kCheckHeroId;
        g_heroCharacter->LoadAnimation();
        if (g_hero) {
            g_hero->m_mapId = 80;
            std::snprintf(g_hero->m_name, sizeof g_hero->m_name, "%s", "\xB5\xD8\xCD\xBC\xB2\xE2\xCA\xD4");
        }
        if (g_winGame) {
            g_winGame->m_map.AddToCell(kCheckX, kCheckY, g_heroCharacter, 1);
            g_winGame->m_map.MoveToTile(kCheckX, kCheckY, g_heroCharacter);
            g_winGame->Show(true);
            if (g_winGame->m_chatEdit) g_winGame->m_chatEdit->m_focused = 0;
            UpdateViewAndGround(g_winGame, kCheckX, kCheckY, true);
        }
        delete g_selPersonWnd;
        g_selPersonWnd = nullptr;
        delete g_loginWnd;
        g_loginWnd = nullptr;
        delete g_serverWnd;
        g_serverWnd = nullptr;
        delete g_staffWnd;
        g_staffWnd = nullptr;
        delete g_newLoginWnd;
        g_newLoginWnd = nullptr;
        if (g_winGame && !g_winGame->m_itemWnd) g_winGame->m_itemWnd = new CItemWnd(g_hInstance, 0, 0, 0, 0);
        if (g_winGame && !g_winGame->m_settingWnd) g_winGame->m_settingWnd = new CSettingWnd(g_hInstance, 0, 0, 0, 0);
        // No player data comes to show the chat: the check the server's road makes is made here,
        // so that the map's own lines ("findobj", "/help", the F1-F3 switches) can be read.
        if (g_winGame) g_winGame->m_chatPanelShown = g_winGame->m_settingWnd->AllChannelsOff() ? 0 : 1;
        // The canvas shows the committed view, as on entering the game: shown from the window's
        // own corner instead, the ground lay a cell and more off the hero until its first step
        // moved the canvas home.
        MoveCanvasTo(base_canvas_x, base_canvas_y);
    }
}

// ---- Input routing ----
//
// Every key, character, click, move and wheel notch goes to what the player sees: the
// front-most open start-up page, or, while none is open, the game screen. A page left open
// behind another (the server list behind the login page or the agreement) is covered: it gets
// nothing, whether the front page took the event or not.

CWidget* CMainWindow::StartPage(int i) {
    switch (i) {
        case 0: return g_licenceWnd;
        case 1: return g_newLoginWnd;
        case 2: return g_loginWnd;
        case 3: return g_serverWnd;
        case 4: return g_staffWnd;
        case 5: return g_selPersonWnd;
        default: return nullptr;
    }
}

CWidget* CMainWindow::FrontStartPage() {
    for (int i = 0; i < kStartPages; ++i)
        if (CWidget* page = StartPage(i); Visible(page)) return page;
    return nullptr;
}

bool CMainWindow::SeenByPlayer(CWidget* window) {
    if (!Visible(window)) return false;
    if (CWidget* front = FrontStartPage()) return window == front;
    return window == g_winGame || GameVisible();
}

int CMainWindow::OnPaint(WPARAM, LPARAM) {
    MarkDirty(g_newLoginWnd);
    MarkDirty(g_loginWnd);
    MarkDirty(g_serverWnd);
    MarkDirty(g_staffWnd);
    MarkDirty(g_winGame);
    return 0;
}

int CMainWindow::OnSysKeyUp(WPARAM wParam, LPARAM lParam) {
    UpdateModifiers(WM_SYSKEYUP, wParam, lParam);
    return 0;
}

int CMainWindow::OnSysKeyDown(WPARAM wParam, LPARAM lParam) {
    UpdateModifiers(WM_SYSKEYDOWN, wParam, lParam);
    if (int(wParam) == kAltKey) return -1;
    if (GameSeen()) return g_winGame->OnSysKeyDown(int(wParam), lParam);
    return 0;
}

int CMainWindow::OnSysChar(WPARAM wParam, LPARAM lParam) {
    if (!(lParam & KF_ALTDOWN_BIT)) return 0;
    if (wParam == 13) {
        m_windowed = m_windowed ? 0 : 1;
        SwitchDisplayMode();
    } else if (wParam >= '0' && wParam <= '9') {
        if (GameSeen()) g_winGame->OnSysChar(int(wParam));
    }
    return -1;
}

int CMainWindow::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    UpdateModifiers(WM_KEYUP, wParam, lParam);
    if (int(wParam) == kPrintScreenKey)
        TakeScreenshot();
    else if (GameSeen())
        g_winGame->OnKeyUp(int(wParam), lParam);
    return 0;
}

int CMainWindow::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    m_swallowChar = 0;
    UpdateModifiers(WM_KEYDOWN, wParam, lParam);
    // The login page moves its focus with Tab; the select page passes keys on to its delete
    // prompt (the answer window); the other pages have no keys of their own.
    // A key the game screen says goes no further (-1) is not the focused input's.
    int result = 0;
    if (CWidget* page = FrontStartPage())
        page->OnKeyDown(int(wParam), lParam);
    else if (GameVisible())
        result = g_winGame->OnKeyDown(int(wParam), lParam);
    if (result != -1 && !ChatLineFocused() && FocusedFieldSeen() && g_mainWindowHooks.focusedInputKeyDown)
        g_mainWindowHooks.focusedInputKeyDown(int(wParam), lParam);
    return 0;
}

int CMainWindow::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!m_swallowChar) {
        const int ch = int(wParam);
        int result = 0;
        if (CWidget* page = FrontStartPage())
            result = StartPageChar(page, ch, lParam);
        else if (GameVisible())
            result = g_winGame->OnChar(ch, lParam);
        if (result != -1 && !ChatLineFocused() && FocusedFieldSeen() && g_mainWindowHooks.focusedInputChar)
            g_mainWindowHooks.focusedInputChar(ch, lParam);
    }
    m_swallowChar = 0;
    return 0;
}

int CMainWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (m_windowed) {
        int sx = 0, sy = 0;
        WindowHost().GetCursorScreenPos(sx, sy);
        if (m_clientOffsetX == 0 && m_clientOffsetY == 0) {
            m_clientOffsetX = sx - x;
            m_clientOffsetY = sy - y;
        }
        if (sx - m_clientOffsetX <= 0 || sy - m_clientOffsetY <= 0) {
            if (!m_cursorShown) {
                WindowHost().ShowSystemCursor(true);
                m_cursorShown = 1;
            }
        } else if (m_cursorShown) {
            WindowHost().ShowSystemCursor(false);
            m_cursorShown = 0;
        }
    }
    if (x == 0 || x >= kScreenWidth || y == 0 || y >= kScreenHeight) return -1;
    if (g_mainWindowHooks.hoverLeave) g_mainWindowHooks.hoverLeave(x, y);
    if (CWidget* page = FrontStartPage())
        page->OnMouseMove(wParam, lParam);
    else if (GameVisible())
        g_winGame->OnMouseMove(wParam, lParam);
    return -1;
}

int CMainWindow::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    m_buttonDown = 0;
    if (CWidget* page = FrontStartPage()) return page->OnButtonUp(wParam, lParam) != 0 ? 1 : 0;
    if (GameVisible() && g_winGame->OnLButtonUp(wParam, lParam) != 0) return 1;
    return 0;
}

int CMainWindow::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CWidget* page = FrontStartPage()) return page->OnButtonUp(wParam, lParam) != 0 ? 1 : 0;
    if (GameVisible() && g_winGame->OnRButtonUp(wParam, lParam) != 0) return 1;
    return 0;
}

int CMainWindow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const uint32_t now = timeGetTime();
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    g_doubleClick = (now - g_lastLeftPressTime < kDoubleClickMs && x == g_lastLeftPressX && y == g_lastLeftPressY) ? 1 : 0;
    g_lastLeftPressTime = now;
    g_lastLeftPressX = x;
    g_lastLeftPressY = y;
    m_buttonDown = 1;
    if (CWidget* page = FrontStartPage()) return page->OnLButtonDown(wParam, lParam) != 0 ? 1 : 0;
    if (GameVisible() && g_winGame->OnLButtonDown(wParam, lParam) != 0) return 1;
    return 0;
}

int CMainWindow::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    m_buttonDown = 1;
    if (GameSeen() && g_winGame->OnRButtonDown(wParam, lParam) != 0) return 1;
    return 0;
}

int CMainWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // The agreement page scrolls its text with the wheel.
    if (SeenByPlayer(g_licenceWnd)) return g_licenceWnd->OnMouseWheel(delta);
    const MainWindowHooks::WheelReceiver* receiver =
        g_mainWindowHooks.wheelReceiver ? g_mainWindowHooks.wheelReceiver() : nullptr;
    // A list of the server list scrolls only while the page is in front.
    if (receiver && SeenByPlayer(receiver->window)) {
        // One position for the whole run, starting at the receiver's minimum.
        static bool started = false;
        static int position = 0;
        if (!started) {
            position = receiver->minimum;
            started = true;
        }
        if (delta != 0) {
            position += (delta > 0 ? 1 : -1) * receiver->step;
            if (position < receiver->minimum) position = receiver->minimum;
            if (position > receiver->minimum + receiver->range) position = receiver->minimum + receiver->range;
            if (receiver->callback) receiver->callback(position);
        }
        return 0;
    }
    if (!GameSeen()) return 0;
    CTalkWnd* talk = g_winGame->m_talkWnd;
    if (talk && g_winGame->m_openWindowCount > 0 && g_winGame->m_openWindows[0] == talk) return talk->Scroll(delta);
    return g_winGame->OnChatScroll(delta > 0 ? 1 : 0);
}

int CMainWindow::OnMButtonUp(WPARAM, LPARAM) {
    if (GameSeen()) return g_winGame->OnChatScroll(2);
    return 0;
}

int CMainWindow::OnWindowPosChanged(WPARAM, LPARAM) {
    int x = 0, y = 0;
    WindowHost().GetClientOrigin(x, y);
    m_clientOffsetX = x;
    m_clientOffsetY = y;
    if (GameVisible()) g_winGame->Show(true);
    return 0;
}

int CMainWindow::OnSetFocus(WPARAM, LPARAM) {
    m_canvas[0]->AllChange();
    m_canvas[1]->AllChange();
    MarkDirty(g_newLoginWnd);
    MarkDirty(g_loginWnd);
    MarkDirty(g_serverWnd);
    MarkDirty(g_winGame);
    m_active = 1;
    return 0;
}

int CMainWindow::OnKillFocus(WPARAM, LPARAM) {
    if (g_winGame) g_winGame->m_savedKeyboardLayout = 0;  // one keyboard layout on this system
    m_active = 0;
    if (m_focusMin) WindowHost().Minimise();
    return 0;
}

int CMainWindow::OnMouseLeave(WPARAM, LPARAM) {
    // No later move inside the window would find the pointer off the hovered buttons, so they
    // are told now, as for a point outside every rectangle; the tooltip or description under the
    // pointer goes with them, and the next move inside fills it again.
    if (g_mainWindowHooks.hoverLeave) g_mainWindowHooks.hoverLeave(-1, -1);
    if (g_winGame && g_winGame->m_hoverBox) g_winGame->m_hoverBox->Clear();
    return 0;
}

int CMainWindow::OnAppMessage(WPARAM, LPARAM) { return 1; }

int CMainWindow::OnClose(WPARAM, LPARAM) {
    if (!GameVisible()) return 0;
    if (!g_winGame->m_quitWnd) g_winGame->m_quitWnd = new CQuitWnd(g_hInstance, 0, 0, 0, 0);
    g_winGame->m_quitWnd->Show(true);
    return -1;
}

// ---- Open-window stack ----

void UpdateWindowStack(CWidget* window) {
    if (!g_winGame || !window) return;
    CWidget** entries = g_winGame->m_openWindows;
    int& count = g_winGame->m_openWindowCount;
    if (count < 0) count = 0;
    if (count > CWinGame::kOpenWindows) count = CWinGame::kOpenWindows;
    const bool open = window->IsOpen();
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (entries[i] == window) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        if (open) {
            for (int i = found; i > 0; --i) entries[i] = entries[i - 1];
            entries[0] = window;
        } else {
            for (int i = found; i + 1 < count; ++i) entries[i] = entries[i + 1];
            entries[count - 1] = nullptr;
            --count;
        }
        return;
    }
    if (!open || count >= CWinGame::kOpenWindows) return;
    for (int i = count; i > 0; --i) entries[i] = entries[i - 1];
    entries[0] = window;
    ++count;
}

// ---- Display mode and screenshots ----

void CMainWindow::SwitchDisplayMode() {
    m_clientOffsetX = 0;
    m_clientOffsetY = 0;
    CSettingWnd* settings = g_winGame ? g_winGame->m_settingWnd : nullptr;
    if (m_windowed) {
        WindowHost().SetFullScreen(false);
        WindowHost().Present(*CurrentCanvas());
        if (settings) settings->SetWindowModeOption(0);
    } else {
        WindowHost().SetFullScreen(true);
        WindowHost().Present(*CurrentCanvas());
        if (settings) settings->SetWindowModeOption(1);
    }
}

int CMainWindow::SaveScreenshot(const char* fileName) {
    if (!fileName) return 0;
    // The presented part of the canvas, as the screen shows it.
    std::vector<uint16_t> screen(size_t(kScreenWidth) * kScreenHeight);
    CurrentCanvas()->Blit2DC(screen.data(), kScreenWidth, kScreenHeight, kScreenWidth * 2);

    constexpr uint32_t kRowBytes = (kScreenWidth * 3 + 3) & ~3u;
    constexpr uint32_t kPixelBytes = kRowBytes * kScreenHeight;
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    PutLE32(header + 2, 54 + kPixelBytes);
    PutLE32(header + 10, 54);
    PutLE32(header + 14, 40);
    PutLE32(header + 18, kScreenWidth);
    PutLE32(header + 22, kScreenHeight);
    PutLE16(header + 26, 1);
    PutLE16(header + 28, 24);
    PutLE32(header + 34, kPixelBytes);

    std::vector<uint8_t> pixels(kPixelBytes, 0);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint16_t* src = screen.data() + size_t(kScreenHeight - 1 - y) * kScreenWidth;  // bottom-up
        uint8_t* dst = pixels.data() + size_t(y) * kRowBytes;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint16_t p = src[x];
            dst[3 * x + 0] = Expand5(p & 0x1F);
            dst[3 * x + 1] = Expand6((p >> 5) & 0x3F);
            dst[3 * x + 2] = Expand5(p >> 11);
        }
    }
    FILE* f = OpenResolvedFile(fileName, "wb");
    if (!f) return 0;
    const bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
                    std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? 1 : 0;
}

void CMainWindow::TakeScreenshot() {
    MakeResolvedFolder("bmp");
    const std::tm t = LocalTime(WallTime());
    const int now[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    if (std::memcmp(now, m_shotTime, sizeof now) == 0) {
        ++m_shotCounter;
    } else {
        m_shotCounter = 0;
        std::memcpy(m_shotTime, now, sizeof now);
    }
    char name[64];
    std::snprintf(name, sizeof name, "bmp\\%02d%02d%02d%02d%02d%02d%02d.bmp", now[0] - 2000, now[1], now[2], now[3],
                  now[4], now[5], m_shotCounter);
    SaveScreenshot(name);
    m_frameInterval = 0;
    m_frameStart = 0;
    m_frameCount = 0;
    m_frameTotal = 0;
}
