#pragma once
// The social panel at the right edge of the game area, with three tabs:
//   0  the hero's master, and the hero's apprentices or fellow apprentices (record 169/11-13),
//      with the master-and-apprentice actions;
//   1  the friend panel's friends page, drawn inside this panel's frame;
//   2  the friend panel's black-list page.
// The friend panel (CFriendWnd) shares the panel's place; on pages 1 and 2 it gets the mouse
// first and this window draws its parts.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CPopupMenu;
class CRecordReader;
class CScrollBar;

class CMasterSysFriendWnd : public CGameWindow {
public:
    static constexpr int kMasterPage = 0, kFriendsPage = 1, kBlacklistPage = 2, kPages = 3;
    static constexpr int kFellows = 0, kApprentices = 1;   // which list page 0 shows
    static constexpr int kVisibleRows = 11, kRowHeight = 16;
    static constexpr int kTopY = 157;
    // Cursor modes that the next click on a player finishes.
    static constexpr int kModeFindMaster = 72, kModeTakeApprentice = 73;

    enum Button {
        kClose, kApprenticesButton, kFellowsButton, kDissolveMaster, kTakeApprentice, kFindMaster,
        kDissolveApprentice, kIncome, kButtonCount
    };
    struct Entry {
        int32_t id = 0;
        uint8_t online = 0;
        char name[20] = {};
    };
    struct MasterRecord {
        int32_t id = 0;   // 0 = no master
        uint8_t online = 0;
        int32_t stars = 0;
        int32_t score = 0;
        char name[20] = {};
    };
    struct ListView {
        int32_t top = 0;
        int32_t selected = -1;
        int32_t hovered = -1;
    };

    CMasterSysFriendWnd(void* instance, int x, int y, int width, int height);
    ~CMasterSysFriendWnd() override;

    // The friend panel follows the panel's place.
    void SetX(int x) override;
    void SetY(int y) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Closed; the popup menu and the master record cleared.
    int Reset(int value) override;

    // Record 169 sub-types 11 (an apprentice), 12 (a fellow) and 13 (the master), from the
    // sub-type byte on.
    void OnData(const CRecordReader& data);
    // A tab: page 0 asks for its list again, pages 1 and 2 set the friend panel's page. The
    // current page does nothing.
    void SelectPage(int page);
    // Shows the apprentices (kApprentices) or the fellows (kFellows): the list is emptied and
    // asked for again.
    void RequestList(int kind);
    // The button table of the current page.
    void RebuildButtonTable();
    std::vector<Entry>& ShownList() { return m_listKind == kApprentices ? m_apprentices : m_fellows; }
    ListView& ShownView() { return m_views[m_listKind]; }
    // The click on a player character that finishes cursor mode 72 or 73: the request goes to
    // the player's real id and the cursor's mode returns to 0. False in any other mode.
    static bool FinishCursorMode(int mode, int32_t realId);

    CPicture m_backs[kPages];
    CPicture m_star;
    WBitmap m_selectionBar;
    WBitmap m_hoverBar;
    CImageButton* m_buttonIds[kButtonCount] = {};   // in m_buttons, which owns them
    std::vector<CImageButton*> m_table;             // the current page's buttons
    CPopupMenu* m_menu = nullptr;
    int32_t m_page = kMasterPage;
    int32_t m_listKind = kFellows;
    ListView m_views[2];
    CScrollBar* m_bars[2] = {};
    MasterRecord m_master;
    std::vector<Entry> m_fellows;
    std::vector<Entry> m_apprentices;
    // The entry the popup menu acts on.
    Entry m_menuEntry;

protected:
    void OnShow(bool open) override;

private:
    CImageButton* TableButtonAt(int x, int y) const;
    // The row of the shown list under a window point of the list area (-1 past the list), or -2
    // outside the area.
    int RowAt(int x, int y);
    void OpenMenu(const Entry& entry, int x, int y);
    void ApplyFriendPage();
    void MenuChat(int);
    void MenuTeam(int);
    void MenuFriend(int);
    void MenuBlacklist(int);
};
