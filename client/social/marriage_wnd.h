#pragma once
// The marriage window: the server's two lists of players who offer themselves for marriage, one
// per tab, with their names and self-descriptions (record 169 sub-types 30 to 33). Hovering a row
// asks for the player's profile once and shows it in the hover box; a right click on another
// player's row offers a private chat, a team invitation, the black list and a friend request;
// the player edits the own self-description and sends it.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CHoverBox;
class CMultiLineEdit;
class CPopupMenu;
class CRecordReader;
class CScrollBar;
class CTextTarget;

class CMarriageWnd : public CGameWindow {
public:
    static constexpr int kTabs = 2;
    static constexpr int kVisibleRows = 10, kRowHeight = 16, kRowsTop = 85;
    static constexpr int kRowLeft = 16, kRowRight = 149, kRowsBottom = 245;
    static constexpr size_t kMaxText = 78;

    struct Entry {
        int32_t id = 0;
        int32_t list = 0;   // 1 or 2: the tab + 1
        int32_t flag = 0;   // 1: drawn in yellow
        char name[20] = {};
        char text[81] = {};
    };
    struct Profile {
        int32_t id = 0;
        int32_t level = 0;
        char sex[8] = {};
        char cls[16] = {};
        char name[20] = {};
        char text[17] = {};
    };

    CMarriageWnd(void* instance, int x, int y, int width, int height);
    ~CMarriageWnd() override;

    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // Sub-types 31 (a list entry) and 33 (a profile); 32 is ignored.
    void OnData(const CRecordReader& data);
    // The hover box's row of this window: the hovered player's profile.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // The player's own entry, looked for in list 1 and then list 2 (the last found), or null.
    const Entry* OwnEntry() const;
    bool IsOwn(const Entry& e) const;
    void SelectTab(int tab);
    void Scrolled(int tab, int position);
    void Edit();
    void Confirm();
    void Cancel();
    // The Edit button follows the selected row: enabled on the own row, disabled on another's.
    void RefreshEdit();

    CPicture m_backs[kTabs];
    WBitmap m_selectionBar;
    WBitmap m_hoverBar;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_editButton = nullptr;
    CImageButton* m_okButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    std::vector<Entry> m_lists[kTabs];
    std::vector<Profile> m_profiles[kTabs];
    CMultiLineEdit* m_textView = nullptr;
    int32_t m_tab = 0;
    CScrollBar* m_bars[kTabs] = {};
    int32_t m_hovered = -1;
    int32_t m_selected = -1;
    int32_t m_top[kTabs] = {};
    CPopupMenu* m_menu = nullptr;

private:
    int RowAt(int x, int y) const;
    void ShowOwnText();
    void ShowText(const char* text);
    void OpenMenu(int x, int y);
    const Entry* Selected() const;
    void MenuChat(int);
    void MenuTeam(int);
    void MenuBlacklist(int);
    void MenuFriend(int);
};
