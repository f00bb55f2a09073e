#pragma once
// Stand-in: the game screen, as far as the shell creates it, routes input to it, keeps its stack
// of open windows, draws it every frame and reads its clocks and window slots.
#include <cstdint>

#include "client/frontend_stubs/stand_in_screen.h"

class CChatList;
class CMouseCursor;
class CNoticePopup;
class COthersWnd;
class CQuitWnd;
class CSettingWnd;
class CTalkWnd;

class CWinGame : public CStandInScreen {
public:
    static constexpr int kChatLists = 7;
    static constexpr int kOpenWindows = 50;

    CWinGame(void* instance, int x, int y, int width, int height);
    ~CWinGame() override;

    bool IsOpen() override { return m_visible != 0; }
    void Show(bool on) override;

    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonUp(WPARAM wParam, LPARAM lParam);
    int OnKeyUp(int key, LPARAM keyData);
    // -1 when the character was consumed.
    int OnChar(int character, LPARAM keyData);
    int OnSysKeyDown(int key, LPARAM keyData);
    int OnSysChar(int character);
    // 1 wheel forward, 0 backward, 2 middle button.
    int OnChatScroll(int direction);

    // Advances the action clock by the whole tenths of a second since its last advance.
    void UpdateActionClock();
    void FreeMapMarkerIcons() {}
    // True while the chat input line holds the keyboard focus.
    bool ChatLineHasFocus() const { return m_chatLineFocus != 0; }

    uint8_t m_visible = 0;
    uint8_t m_closing = 0;

    // Open windows, front-most first (kept by UpdateWindowStack).
    CWidget* m_openWindows[kOpenWindows] = {};
    int m_openWindowCount = 0;

    // Frame values written by the main window's frame.
    int m_frameCounter = 0;
    int m_longestFrame = 0;
    int m_stepCount = 0;
    int m_frameTimeTotal = 0;
    uint32_t m_prevFrameTime = 0;

    int m_keyboardLayout = 0;     // stored when the main window loses the focus
    uint32_t m_nextMoveTime = 0;  // next-walk time
    int32_t m_actionClock = 0;    // tenths of a second
    uint32_t m_actionClockTime = 0;
    int32_t m_serverTime = 0;     // seconds, from the login records
    int64_t m_serverTimeWall = 0; // local calendar time when it arrived
    uint32_t m_serverTimeClock = 0;
    uint8_t m_chatLineFocus = 0;

    // Login data kept for the front-end screens.
    uint8_t m_loginKey[32] = {};
    char m_account[21] = {};
    char m_password[20] = {};

    // Window slots.
    COthersWnd* m_othersWnd = nullptr;
    CQuitWnd* m_quitWnd = nullptr;
    CSettingWnd* m_settingWnd = nullptr;
    CTalkWnd* m_talkWnd = nullptr;
    CNoticePopup* m_noticePopup = nullptr;
    CMouseCursor* m_mouseCursor = nullptr;
    CChatList* m_chatLists[kChatLists] = {};
};

extern CWinGame* g_winGame;
