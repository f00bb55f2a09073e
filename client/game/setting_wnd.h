#pragma once
// The system settings window: 24 option rows (five of them headings) with check boxes, and the
// quit, defaults, apply and close buttons. Each option keeps two values: the saved one, which
// the rest of the client reads, and the current one, which the check box shows until Apply.
// Five options are the player's own and live in kv.ini [syssetting]; the server keeps the
// switches and the chat channels (Apply asks with "set" lines and its answer sets them); one
// mirrors the display mode.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class WCanvas;

class CSettingWnd : public CGameWindow {
public:
    static constexpr int kOptions = 24;
    static constexpr int kLabelSize = 40;
    // The rows other code reads or sets by name.
    static constexpr int kOptionPersonSign = 2;   // signatures shown ("personsign")
    static constexpr int kOptionFly = 4, kOptionGive = 5, kOptionTrade = 6, kOptionFriend = 8, kOptionTeam = 10;
    static constexpr int kOptionStrangerChat = 7; // private messages of strangers refused
    static constexpr int kOptionFriendChat = 9;   // private messages of friends refused
    static constexpr int kOptionWindowMode = 11;  // 1 while the main window is full-screen
    static constexpr int kFirstChannel = 13, kLastChannel = 20;
    static constexpr int kOptionMusic = 22;       // background music plays above 0
    static constexpr int kOptionSound = 23;       // effects below 1 play nothing in the game
    static constexpr int kButtonSound = 2024;

    struct Option {
        int32_t x = 0, y = 0;     // label position in the window
        int32_t saved = 0;        // what the client acts on
        int32_t current = 0;      // what the check box shows
        int32_t locked = 0;       // a heading: never toggled, no check box
        char label[kLabelSize] = {};
    };

    CSettingWnd(void* instance, int x, int y, int width, int height);
    ~CSettingWnd() override;

    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Closed, centred over the game area, the kv.ini options read again, unapplied changes
    // dropped.
    int Reset(int value) override;

    // Sets a row's current and saved value (rows 0..23 that are not headings).
    void SetOptionValue(int row, int value);
    // Row 11's two values, without the heading test (the main window's display-mode switch).
    void SetWindowModeOption(int value);
    // The saved value of a row; 0 outside the table.
    int OptionValue(int row) const { return row >= 0 && row < kOptions ? m_options[row].saved : 0; }
    // True when the chat channel's row (10, -1, 1, 4, 7, 5, 6, 11 are rows 13 to 20) is saved off;
    // another channel is never blocked.
    bool IsChannelBlocked(int channel) const;
    // True when no channel row is saved on.
    bool AllChannelsOff() const;
    void ToggleOption(int row);
    // Stores the changed mark and enables the apply button with it.
    void SetModified(bool modified);
    void RevertOptions();
    // Every row on, except the switches 4 to 11, which go off; saved values wait for Apply.
    void SetDefaults();
    // Saves the player's rows to kv.ini and asks the server for its switches and channels.
    void Apply();
    static bool ChatKeepsFocusDefault() { return false; }
    static int HudSkinDefault() { return 0; }

    static void OnQuitButton();
    static void OnDefaultsButton();
    static void OnApplyButton();
    static void OnCloseButton();

    enum { kQuitButton, kDefaultsButton, kApplyButton, kCloseButton };
    CImageButton* m_buttonsByRole[4] = {};
    Option m_options[kOptions];
    CPicture m_frame, m_tick;
    uint8_t m_modified = 0;

private:
    // The row whose label or check box holds the window-relative point, or -1.
    int RowAt(int dx, int dy) const;
    void ReadSavedOptions();
};
