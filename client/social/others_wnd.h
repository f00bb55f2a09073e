#pragma once
// The chat side panel: the narrow strip of buttons and scroll bars at the left edge of the chat
// area. It scrolls the chat list of the selected tab, grows and shrinks the chat area, shows and
// hides the chat lists, opens the system-message window, switches the emote picker and starts
// the add-friend cursor. It also keeps the emote table of emote.txt and the picker's state,
// which the game screen draws and clicks.
//
// The chat lists and the selected tab belong to the game screen; the panel keeps the lists'
// shown state in the game screen's m_chatPanelShown and their size in m_chatVisibleLines, and
// a list counts as "at its end" while it shows its live page (not browsing, following).
#include <cstddef>
#include <cstdint>

#include "client/ui/widget.h"

class CChatList;
class CImageButton;
class CPicture;
class CScrollBar;
class CWinGame;

class COthersWnd : public CWidget {
public:
    static constexpr int kChatLists = 7;
    static constexpr int kButtons = 12;      // the "show" button is the twelfth
    static constexpr int kButtonSlots = 11;  // slot 10 holds "hide" or "show"
    static constexpr int kEmotes = 200;
    static constexpr int kEmoteSize = 16;    // with the terminating NUL
    // m_pickerState: closed, the icon picker, the text-emote picker.
    static constexpr int kPickerClosed = 0, kIconPicker = 1, kTextPicker = 2;
    // The icon picker offers the icons below 88: "#88" and on are channel icons, which the chat
    // line takes out of what it sends.
    static constexpr int kPickerIcons = 88;
    // Button slots.
    enum Slot { kUp, kDown, kBottom, kAdd, kEmote, kEmote2, kBlacklist, kPageUp, kPageDown, kEnd, kHideShow };

    COthersWnd(void* instance, int x, int y, int w, int h);
    ~COthersWnd() override;
    COthersWnd(const COthersWnd&) = delete;
    COthersWnd& operator=(const COthersWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    // Stores the flag, keeps the game screen's window stack and toggles the chat lists (every
    // call toggles them, whatever the flag).
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override { return 0; }

    // Builds the twelve buttons (each once) from menu/others.dat with the theme's images.
    void CreateButtons(int theme);
    // Slot 10 holds the "show" button when collapsed, else the "hide" button.
    void SelectLayout(bool collapsed);
    // Chat list i took a line.
    void OnChatLineAdded(int list);
    // Scroll bar i moved to `position` (while the player drags it).
    void OnScrollBarMoved(int list, int position);

    // The buttons' operations.
    void ScrollUpOne();
    void ScrollDownOne();
    void ScrollToBottom();
    void GrowChatArea();
    void ShrinkChatArea();
    void ToggleChatLists();
    void ToggleSystemMessages();
    void StartAddFriend();
    void ToggleEmotePicker();

    // Reads an emote table: lines "<command> <label>" ending in LF; stops after 200 entries, at
    // an entry with an empty command or label, or at a last line without LF. Fields keep at most
    // 15 bytes (never half a double-byte character).
    void ReadEmotes(const uint8_t* bytes, size_t size);
    const char* EmoteLabel(int i) const { return i >= 0 && i < kEmotes ? m_emotes[0][i] : nullptr; }
    const char* EmoteCommand(int i) const { return i >= 0 && i < kEmotes ? m_emotes[1][i] : nullptr; }

    uint8_t m_open = 0;
    int32_t m_redraw = 0;
    CImageButton* m_buttons[kButtons] = {};        // by image: the slots' order, then "show"
    CImageButton* m_buttonList[kButtonSlots] = {};
    CScrollBar* m_scrollBars[kChatLists] = {};
    CPicture* m_track[3] = {};                     // up.tcb, mid.tcb, down.tcb
    char m_emotes[2][kEmotes][kEmoteSize] = {};    // labels, then commands
    int32_t m_emoteCount = 0;
    int32_t m_pickerState = kPickerClosed;
    uint8_t m_newLinesBelow = 0;
    uint8_t m_scrollDrag = 0;
    int32_t m_blinkCount = 0;

private:
    CChatList* SelectedList() const;
    CScrollBar* SelectedBar() const;
    // The area's new size: every list's top, visible lines and the game screen's copies.
    void SetChatArea(int lines);
    CImageButton* ButtonAt(int x, int y) const;
    // Keeps the hover box's tooltip of `own` clear of it and of the controls beside it.
    void KeepTooltipClear(const CImageButton& own) const;
    // The chat list's scroll strip (track and bar) is drawn while the lists show in the wide layout.
    bool ScrollStripShown() const;
    // Track piece i of the strip (its top, middle or foot picture), null when not loaded.
    CPicture* TrackPiece(int i) const;
};

// The chat area's sizes in lines and the top of every chat list for each.
constexpr int kChatAreaLines[4] = {0, 2, 5, 8};
constexpr int kChatAreaTops[4] = {558, 510, 462, 414};
