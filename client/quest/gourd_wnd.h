#pragma once
// The gourd, an item that stores experience for its owner: its window shows the stored
// experience and the capacity, offers five actions and may name another player, whose name opens
// a player menu on a right click; the quest window picks one of two kinds of gourd quest. The
// server does the work: the windows send "hulu" lines. Record 164 sub-type 1 fills the gourd
// window, which nothing opens in play; its quest window opens only from its give out button.
#include <cstdint>

#include "client/ui/game_window.h"

class CMainWindowText;
class CPopupMenu;
class CRecordReader;

class CGourdWnd : public CGameWindow {
public:
    static constexpr int kNameBytes = 13;
    static constexpr int kMenuItems = 6;

    CGourdWnd(void* instance, int x, int y, int width, int height);
    ~CGourdWnd() override;

    // Record 164 sub-type 1 from byte 3: stored experience, capacity, mode, player shown,
    // player id, player name. Mode 0 enables give out and take experience and disables call
    // back; any other mode the reverse.
    void SetData(const CRecordReader& data);
    // The player menu's items 1..6: private message, team, friend, description, black list,
    // nothing. Only while a player id is set.
    void OnPlayerMenu(int item);
    // Creates the channel window when missing; closes it when open, else asks for the channels
    // and opens it empty.
    void ToggleChannels();
    // Opens the quest window, making it when missing.
    void OpenQuests();

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int Reset(int value) override;

    int32_t m_stored = 0;
    int32_t m_capacity = 0;
    int32_t m_mode = 0;
    int32_t m_playerShown = 0;
    int32_t m_playerId = 0;
    char m_playerName[kNameBytes] = {};
    CImageButton* m_expandButton = nullptr;
    CImageButton* m_giveOutButton = nullptr;
    CImageButton* m_takeButton = nullptr;
    CImageButton* m_callBackButton = nullptr;
    CImageButton* m_drawTableButton = nullptr;
    CPopupMenu* m_playerMenu = nullptr;

    void Draw(WCanvas& canvas) override;

private:
    void DrawValues(CMainWindowText& text);
};

class CGourdQuestWnd : public CGameWindow {
public:
    CGourdQuestWnd(void* instance, int x, int y, int width, int height);

    int OnKeyDown(int key, LPARAM keyData) override;
    int Reset(int value) override;

    CImageButton* m_highLevelButton = nullptr;
    CImageButton* m_equalLevelButton = nullptr;
};
