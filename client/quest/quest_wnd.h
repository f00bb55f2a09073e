#pragma once
// The quest log: two tabs of up to 250 entries each, an entry being a quest (a header row) or
// one step of a quest (a row indented under its header). Selecting a row shows its
// introduction, which the window asks the server for ("quest intro") and keeps; an
// introduction may expire, and then shows the minutes it has left, refreshed once a minute.
// The server fills and edits the log with record 81; the game screen's quest button opens it.
//
// Entries 0..249 belong to tab 1 and 250..499 to tab 2. The used entries of a tab are
// contiguous from its first entry, and entry start + r is row r of the tab's list; a step sits
// directly below its quest's header or below earlier steps of that quest.
#include <cstdint>
#include <string>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CListBox;
class CRecordReader;
class CScrollBar;
class CTextBox;

class CQuestWnd : public CGameWindow {
public:
    static constexpr int kEntries = 500;
    static constexpr int kTabEntries = 250;
    static constexpr int kButtons = 7;
    static constexpr int kIntroSize = 2000;   // a formatted introduction with its terminator
    static constexpr uint32_t kRefreshMs = 60000;
    static constexpr int kCursorOverLink = 43;
    // Record 81's operations.
    enum Operation { kClear = 0, kSetHeader = 1, kSetStep = 2, kSetIntro = 3, kSetTimedIntro = 4, kSelect = 5 };

    struct Key {
        uint16_t quest = 0;
        uint16_t step = 0;   // 0: the quest's header
    };

    CQuestWnd(void* instance, int x, int y, int width, int height);
    ~CQuestWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Closed, centred in the upper 450 pixels, tab 2, nothing selected, the log emptied.
    int Reset(int value) override;

    // Record 81 from its byte 2 (the long form's payload from byte 5 is the same).
    void OnQuestList(const CRecordReader& payload);
    // Shows the introduction of the current tab's selected row, asking the server for it when
    // it is not cached or has expired.
    void RequestIntro();
    // Every entry, both lists and the view emptied.
    void ClearAll();
    // Removes the headers of `quest` that no step of it follows any longer.
    void RemoveQuest(int quest);
    // A tab label clicked (1 or 2).
    void SelectTab(int tab);
    // The list of a tab (1 or 2), or null for any other tab.
    CListBox* ListOf(int tab) const;
    // The tab the log draws, and so the one its clicks, introductions and give-up act on: the
    // second until the player picks a tab, then the one picked.
    int ShownTab() const { return !m_tabChosen ? 2 : m_tab == 1 || m_tab == 2 ? m_tab : 1; }
    // Marks `row` of a tab's list as selected (the dispatcher's automatic selection).
    void SelectRow(int tab, int row);
    // The entry of a key in a tab's range, or -1.
    int FindEntry(int tab, Key key) const;
    // The help, close and give-up buttons' actions.
    void OpenHelp();
    void AskGiveUp();

    CScrollBar* m_listScrollBars[2] = {};
    CScrollBar* m_introScrollBars[2] = {};
    CListBox* m_lists[2] = {};
    CImageButton* m_helpButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_closeButton2 = nullptr;
    CImageButton* m_giveUpButton = nullptr;
    // Help, close, second close, three empty places, give up: the hit-test order.
    CImageButton* m_imageButtonList[kButtons] = {};
    int32_t m_imageButtonCount = kButtons;
    std::string m_names[kEntries];        // display line; empty = none
    std::string m_intros[kEntries];       // cached introduction; empty = not received
    uint32_t m_introExpiry[kEntries] = {};   // millisecond clock; 0 = never
    int32_t m_selected = -1;              // the entry whose introduction is shown
    CPicture m_back2;                     // tab 2's back; tab 1's is m_background
    CTextBox* m_introBox = nullptr;
    int32_t m_tab = 2;
    Key m_keys[kEntries];
    int32_t m_tabChosen = 0;              // the player clicked a tab label since the last Reset
    uint32_t m_refreshStamp = 0;          // the minute refresh's last time
    uint8_t m_refreshStarted = 0;

    static CQuestWnd* s_window;

private:
    // Opening and closing both show the selected row's introduction again.
    void OnShow(bool open) override;
    static int FirstEntry(int tab) { return tab == 1 ? 0 : kTabEntries; }
    // The tab whose range holds an entry.
    static int TabOfEntry(int entry) { return entry < kTabEntries ? 1 : 2; }
    // Sets a tab's list scroll bar count from the list's rows.
    void UpdateListBar(int tab);
    // The introduction of the selected entry, formatted with `minutes` when it expires, into
    // the view from its first line; the current tab's introduction bar follows.
    void ShowIntro(int entry, int minutes);
    void ShowIntroText(const char* text);
    // Frees an entry's texts and key.
    void FreeEntry(int entry);
    // Moves the entries after `entry` up one place to the end of its tab; the last becomes free.
    void CloseGap(int entry);
    // Removes an entry with its list row, closing the gap.
    void RemoveEntry(int entry);
    // A free entry for `key`: below its quest's header for a step, else the tab's first free
    // entry; -1 when the tab has no room.
    int MakeEntry(int tab, Key key);
    void SendIntroRequest(int entry);
    void MinuteRefresh();
    static void OnHelpClick();
    static void OnCloseClick();
    static void OnGiveUpClick();
};
