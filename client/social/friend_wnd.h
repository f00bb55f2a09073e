#pragma once
// The friend panel: the player's friends (online state, mark and a small profile each), the
// strangers (players who sent a private message and are not friends) and the black list, and
// the private messages that wait in them until the player opens a chat with their sender.
//
// The game screen makes it with itself and keeps it for its whole life. The panel has no window
// of its own: the master, apprentices and fellows window hosts it on its friends and black-list
// pages, offers it the mouse and draws its lists, so its own Draw draws nothing. The server's
// friend records (70) and black-list records (32) fill it; the private-message handler queues
// arriving messages here and asks it whether a sender is black-listed.
//
// The panel's controls (buttons, button sets by page, the four popup menus and the mouse
// handling) live in friend_wnd_controls.cpp; the host draws them through DrawParts.
//
// Invariant: each of the three vectors and its list control hold the same entries in the same
// order; every operation that adds or removes an entry adds or removes the row at that index.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/social/message_queue.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"

class CChatWnd;
class CHoverBox;
class CImageButton;
class CPopupMenu;
class CTextTarget;
class WCanvas;
class CIconListBox;
class CListBox;
class CRecordReader;
class CScrollBar;

class CFriendWnd : public CWidget {
public:
    static constexpr int kPageFriends = 0, kPageStrangers = 1, kPageBlacklist = 2;
    static constexpr int kBlacklistLimit = 50;
    static constexpr size_t kMessageBytes = 299;   // a queued message keeps at most these
    // Row icons: the friends list holds the notice and the message-come animations, the
    // strangers list only the message-come one.
    static constexpr int kFriendNoticeIcon = 0, kFriendMessageIcon = 1, kStrangerMessageIcon = 0;
    // Row colours of the friends list.
    static constexpr int kColourSpecial = 0xFB3919, kColourMarkedOnline = 0xC49F00;
    static constexpr int kColourOnline = 0xFFFFFF, kColourOffline = 0xA0A0A0;
    static constexpr int kListTextColour = 0xFFFFFF, kSelectionColour = 0xEF8B45;
    // Kinds of the pending contact.
    static constexpr int kPendingNone = 0, kPendingFriend = 1, kPendingStranger = 2;
    // Language lines of the black-list notices.
    static constexpr int kLineSelf = 191, kLineAlreadyListed = 192, kLineListedAgain = 193;
    static constexpr int kLineBlacklistedPlayer = 958;

    CFriendWnd(void* instance, int x, int y, int width, int height);
    ~CFriendWnd() override;
    CFriendWnd(const CFriendWnd&) = delete;
    CFriendWnd& operator=(const CFriendWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    // The host draws the panel's parts (DrawParts).
    void Draw(WCanvas&) override {}

    // ---- controls ----
    // The fourteen buttons.
    enum Button {
        kFind, kAutoReply, kSearch, kSearch2, kChat, kRemove, kTeam, kFriendsTab, kStrangersTab, kClose,
        kBlackSearch, kLook, kFind2, kBefriend, kButtons
    };
    static constexpr int kMaxButtonSet = 9;
    static constexpr uint32_t kRefreshInterval = 10000;  // ms between two "friend refresh" lines
    // Opening asks the server for fresh friend data, at most once in ten seconds for the whole
    // program.
    void Show(bool open) override;
    // Mouse handling by page; points are screen points packed x | y << 16.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Installs the page's button set and closes the four menus.
    void SetPage(int page);
    // Fills the four menus (construction) and refills the friend-row menu (each opening).
    void BuildMenus();
    void RebuildFriendMenu();
    // What the host draws at the panel's position: the menus, the page's list and scroll bar and
    // the button set at `alpha`.
    void DrawParts(WCanvas& canvas, int alpha);
    // The friend profile in the hover box: the hover box's owner row of the panel.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);
    // The profile text of a friend, the name put in as it is (never read as a format).
    static std::string ProfileText(const CFriendEntry& e);
    // Resets the program-wide refresh time stamp (a new session, tests).
    static void ResetRefreshClock();

    CImageButton* m_buttons[kButtons] = {};   // owned
    CImageButton* m_buttonSet[kMaxButtonSet] = {};
    int32_t m_buttonCount = 0;
    CPopupMenu* m_friendMenu = nullptr;       // owned, the four menus
    CPopupMenu* m_emptyAreaMenu = nullptr;
    CPopupMenu* m_blacklistMenu = nullptr;
    CPopupMenu* m_strangerMenu = nullptr;
    // Closed, friends page, no selections, every list and every entry (with its queued
    // messages) gone.
    int Reset(int value) override;

    // ---- lookups ----
    CFriendEntry* FriendAt(int index) const;
    CStrangerEntry* StrangerAt(int index) const;
    int FindFriend(int32_t id) const;     // index or -1
    int FindStranger(int32_t id) const;
    int FindBlacklisted(int32_t id) const;
    bool IsFriend(int32_t id) const { return FindFriend(id) >= 0; }
    bool IsStranger(int32_t id) const { return FindStranger(id) >= 0; }
    bool IsBlacklisted(int32_t id) const { return FindBlacklisted(id) >= 0; }

    // ---- private messages ----
    // Stores an arriving message (cut to 299 bytes) with its sender: `shown` when an open chat
    // window already showed it (it then goes to the history), else it waits unread and the
    // sender's row shows the message-come icon. An unknown sender becomes a stranger.
    void QueueMessage(int32_t id, const char* name, const char* text, bool shown);
    // Opens the private chat with the selected friend or stranger: an open one is only shown
    // (restored when minimised); a new one gets the waiting messages and the whole history.
    void OpenFriendChat();
    void OpenStrangerChat();
    // True when some contact has unread messages and no open chat window; it becomes the
    // pending contact.
    bool FindPendingMessage();
    // Opens the chat of the pending contact (the game screen's hot key).
    void OpenPendingChat();
    // What the popup menus and the other social windows do to talk to a player: a black-listed
    // one gets the notice of language line 958, a friend or stranger its chat through the
    // operations above, anyone else a new chat window. The chat window, or null.
    CChatWnd* OpenChatWithPlayer(int32_t id, const char* name);

    // ---- friend records (70) ----
    void AddFriend(int32_t id, const CRecordReader& data);
    void RemoveFriend(int32_t id);
    void SetFriendOnline(int32_t id, int online);
    void SetFriendMark(int32_t id, int on);
    void SetFriendInfo(int32_t id, const CRecordReader& data);
    // Orders the friends list: the special first entry, online and marked, online, marked,
    // the rest; the selection and the scroll position stay with their friend.
    void RebuildList();

    // ---- black list (record 32 and the panel's requests) ----
    void OnBlacklistMessage(const CRecordReader& payload);
    // Takes the entry (the panel owns it from now on) and removes the friend with its id.
    void AddBlacklisted(ContactRecord* entry);
    void RemoveBlacklisted(int32_t id);
    // Asks the server to black-list the selected friend, refusing the player's own id, a
    // listed one and a full list with a notice.
    void RequestBlacklist();
    // Opens the help window on the topic of the shown page (nothing in the panel calls it).
    void OpenHelp();
    // Puts the selected stranger on the black list here only (nothing is sent).
    void BlacklistSelectedStranger();

    // ---- strangers ----
    // Takes the entry (the panel owns it from now on).
    void AddStranger(CStrangerEntry* entry);
    void RemoveStrangerAt(int index);

    static void SendTeamInvite(int32_t id);
    static void SendFriendAdd(int32_t id);

    // Layout, relative to the panel.
    static constexpr int kListX = 28, kListY = 87, kListW = 142, kListH = 234;
    static constexpr int kBarX = 175, kBarY = 76, kBarW = 10, kBarH = 249;

    uint8_t m_open = 0;
    int32_t m_page = kPageFriends;
    int32_t m_selectedFriend = -1;
    int32_t m_selectedStranger = -1;
    int32_t m_selectedBlacklisted = -1;
    int32_t m_pendingKind = kPendingNone;
    int32_t m_pendingId = -1;
    std::vector<CFriendEntry*> m_friends;         // owned
    std::vector<ContactRecord*> m_blacklist;      // owned
    std::vector<CStrangerEntry*> m_strangers;     // owned
    CIconListBox* m_friendsList = nullptr;
    CListBox* m_blacklistList = nullptr;
    CIconListBox* m_strangersList = nullptr;
    CScrollBar* m_friendsBar = nullptr;
    CScrollBar* m_blacklistBar = nullptr;
    CScrollBar* m_strangersBar = nullptr;
    CPicture m_background;

private:
    void MakeControls();
    CImageButton* ButtonAt(int x, int y) const;
    bool InList(LPARAM lParam) const;
    // The current page's list, scroll bar and selected row.
    CListBox* PageList() const;
    CScrollBar* PageBar() const;
    int32_t& PageSelection();
    CPopupMenu* const* PageMenus(int* count) const;
    void OpenMenuAt(CPopupMenu* menu, int x, int y);
    // Menu actions; each needs a valid selection of its list.
    void MenuChat(int);
    void MenuTeam(int);
    void MenuOrgInvite(int);
    void MenuInfo(int);
    void MenuBlacklist(int);
    void MenuRemove(int);
    void MenuFind(int);
    void MenuUnblock(int);
    void MenuBlacklistBefriend(int);
    void MenuStrangerChat(int);
    void MenuStrangerBefriend(int);
    void MenuStrangerRemove(int);
    void MenuStrangerTeam(int);
    void MenuStrangerBlacklist(int);
    void OpenContactChat(CMessageQueue* contact, CIconListBox* list, int row);
    void FreeEntries();
    // Scroll bar count rows - visible rows + 1, position the list's selected row.
    static void FitBar(CScrollBar* bar, const CListBox* list);
    static void ShrinkBar(CScrollBar* bar);
    // Takes the entry at the index out with its row and frees it.
    template <typename Entry>
    static void RemoveEntryAt(std::vector<Entry*>& entries, CListBox* list, CScrollBar* bar, int32_t& selected,
                              int index);
    void AppendBlacklistEntry(ContactRecord* entry);
};

// Private chat with a player named in a list (the master, apprentice and candidate lists): the
// player's own id gets the notice of language line 423 when `checkSelf` is set; then a friend or
// stranger gets their chat, a black-listed player the notice of line 958, anyone else a new
// chat window named with at most 12 bytes of `name`.
CChatWnd* ChatWithListedPlayer(int32_t id, const char* name, bool checkSelf);

// The game screen's mail indicator follows whether some contact's messages wait unread: the
// mail button joins the lower bar (as its 13th entry) or leaves it.
void RefreshMailIndicator();
