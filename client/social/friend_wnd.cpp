/*
 * Keeps the player's friends, strangers and black list, with the private texts queued for friends
 * and strangers. The panel owns the entries in three vectors, and each entry has a list box row at
 * the same index, so vector and list must change together. Server records add, update or remove
 * entries; QueueMessage files a text under its sender, and opening a chat from the panel hands the
 * queued texts to it. RefreshMailIndicator has FindPendingMessage pick the first contact with
 * unread texts and no open chat, and OpenPendingChat opens the one picked.
 */
#include "client/social/friend_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/social/chat_wnd.h"
#include "client/social/send_line.h"
#include "client/ui/animation.h"
#include "client/ui/button.h"
#include "client/ui/popup_menu.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/list_box.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "platform/engine/file.h"

namespace {

// "Your black list is full." (GBK)
const char kBlacklistFull[] =
    "\xc4\xfa\xb5\xc4\xba\xda\xc3\xfb\xb5\xa5\xc8\xcb\xca\xfd\xd2\xd1\xbe\xad\xb4\xef\xb5\xbd\xc9\xcf\xcf\xde\xa1\xa3";

// Where the fields of a friend record lie in the data that follows the id (record byte 7).
constexpr size_t kNoticeAt = 1, kSexAt = 2, kKeptAt = 3, kLevelAt = 4, kFirstTextAt = 6, kSecondTextAt = 22,
                 kNameAt = 32;
// The fields follow each other without gaps: 6 + 16 = 22 starts the second text, and 22 + 10 = 32
// starts the name, which ends before byte 51.
constexpr size_t kFirstTextBytes = 16, kSecondTextBytes = 10, kNameBytes = 19;
// And of the friend info record.
constexpr size_t kInfoAAt = 0, kInfoBAt = 4, kInfoTextAt = 8, kInfoTextBytes = 19;

void Notice(const char* text) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(text);
}

// A fixed-width text field: cleared, at most `width` bytes copied (to the first NUL), trailing
// blanks removed.
void ReadField(const CRecordReader& data, size_t offset, size_t width, char* out, size_t size) {
    // Clearing the whole buffer first means that a short field leaves no bytes of an earlier value
    // behind its end.
    std::memset(out, 0, size);
    if (size == 0) return;
    // One byte of the buffer is kept for the closing zero: width 19 into a 16-byte buffer copies
    // 15.
    const size_t n = width < size - 1 ? width : size - 1;
    data.CopyBytes(offset, out, n);
    out[n] = 0;
    // Blanks go from the end only, so "Ann Lee  " becomes "Ann Lee", and a field of nothing but
    // blanks becomes empty.
    size_t length = std::strlen(out);
    while (length > 0 && out[length - 1] == ' ') out[--length] = 0;
}

// Scrolling a bar sets the first visible row of its list; the selection is not touched.
int BarMoved(CListBox* list, int position) {
    if (list) list->SetTopRow(position);
    return 0;
}

// The pointer is read as a CWidget first and then cast down, so that the compiler can adjust the
// address if CWidget is not at the start of CFriendWnd. A direct cast from void* would skip that
// step.
CFriendWnd* Panel(void* window) { return static_cast<CFriendWnd*>(static_cast<CWidget*>(window)); }

int FriendsBarMoved(void* window, int position, int) { return BarMoved(Panel(window)->m_friendsList, position); }
int BlacklistBarMoved(void* window, int position, int) { return BarMoved(Panel(window)->m_blacklistList, position); }
int StrangersBarMoved(void* window, int position, int) { return BarMoved(Panel(window)->m_strangersList, position); }

// An index out of range or an image that is missing is passed over, so a failed load does not stop
// the panel from being built.
void SetTicksPerFrame(CImageList& images, int index, int ticks) {
    if (index >= 0 && index < images.m_count && images.m_items[index]) images.m_items[index]->m_ticksPerFrame = ticks;
}

// Searches from the front and returns the first match, or -1, which FriendAt, StrangerAt and
// RemoveEntryAt accept as "no entry". It reads m_contact, so the black list, which holds bare
// ContactRecords, has its own loop in FindBlacklisted.
template <typename Entry>
int IndexOf(const std::vector<Entry*>& entries, int32_t id) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->m_contact.id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

CFriendWnd::CFriendWnd(void*, int x, int y, int, int) : CWidget(x, y, 0, 0) {
    // Each pack is opened before the images read from it are loaded and closed after the last of
    // them: this one for the background and the row icons, menu/share.dat for the bars and the
    // controls.
    WFile::OpenDataFile("menu/friend.dat");
    // The panel takes its size from the background; if loading fails, it keeps the 0 by 0 given to
    // CWidget.
    if (m_background.LoadTcb("menu/friend/friendback.tcb") == 0) {
        m_width = m_background.m_width;
        m_height = m_background.m_height;
    }
    auto makeList = [](CListBox* list) {
        list->m_textColour = kListTextColour;
        list->SetSelectionColor(kSelectionColour, 0);
    };
    // The order of the AddImage calls fixes the icon numbers: message-come is 1 in the friends
    // list but 0 in the strangers list. The SetTicksPerFrame calls below count on this order.
    m_friendsList = new CIconListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
    m_friendsList->m_images.AddImage("menu/friend/notice.tca");
    m_friendsList->m_images.AddImage("menu/friend/messagecome.tca");
    m_strangersList = new CIconListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
    m_strangersList->m_images.AddImage("menu/friend/messagecome.tca");
    // The message-come animation advances every fourth draw, the notice one every draw.
    SetTicksPerFrame(m_friendsList->m_images, 1, 4);
    SetTicksPerFrame(m_strangersList->m_images, 0, 4);
    m_blacklistList = new CListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
    for (CListBox* list : {static_cast<CListBox*>(m_friendsList), static_cast<CListBox*>(m_strangersList), m_blacklistList})
        makeList(list);
    // The selection bar of the icon lists starts right of the icon column.
    for (CIconListBox* list : {m_friendsList, m_strangersList}) {
        // The widest image sets the indent: icons 16 and 20 wide give 20. With no image loaded it
        // stays 0 and the bar covers the whole row.
        int indent = 0;
        for (int i = 0; i < list->m_images.m_count; ++i)
            if (const CImageListEntry* e = list->m_images.m_items[i])
                if (e->m_animation) indent = std::max(indent, int(e->m_animation->m_width));
        list->SetSelectionIndent(indent);
    }
    WFile::CloseDataFile("menu/friend.dat");
    WFile::OpenDataFile("menu/share.dat");
    m_friendsBar = new CScrollBar(this, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_blacklistBar = new CScrollBar(this, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_strangersBar = new CScrollBar(this, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_friendsBar->SetChangeCallback(FriendsBarMoved, 0);
    m_blacklistBar->SetChangeCallback(BlacklistBarMoved, 0);
    m_strangersBar->SetChangeCallback(StrangersBarMoved, 0);
    // Runs while menu/share.dat is still open, and before Reset puts the panel into its starting
    // state.
    MakeControls();
    WFile::CloseDataFile("menu/share.dat");
    Reset(0);
}

CFriendWnd::~CFriendWnd() {
    // The queued texts go first, then the controls.
    FreeEntries();
    delete m_friendsList;
    delete m_strangersList;
    delete m_blacklistList;
    delete m_friendsBar;
    delete m_blacklistBar;
    delete m_strangersBar;
    for (CImageButton*& b : m_buttons) {
        // The hover pointer is shared by the whole interface, so it must let go of a button before
        // that button is deleted.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    delete m_friendMenu;
    delete m_emptyAreaMenu;
    delete m_blacklistMenu;
    delete m_strangerMenu;
}

// Deletes the entries along with their queued texts, but leaves the list rows and the selected
// indexes alone; Reset clears those itself, so that no row stands without an entry.
void CFriendWnd::FreeEntries() {
    for (CFriendEntry* e : m_friends) delete e;
    for (CStrangerEntry* e : m_strangers) delete e;
    for (ContactRecord* e : m_blacklist) delete e;
    m_friends.clear();
    m_strangers.clear();
    m_blacklist.clear();
}

int CFriendWnd::Reset(int) {
    m_open = 0;
    m_page = kPageFriends;
    // The selections are indexes into the vectors emptied below, so they go back to -1, the value
    // for none.
    m_selectedFriend = m_selectedStranger = m_selectedBlacklisted = -1;
    m_pendingKind = kPendingNone;
    m_pendingId = -1;
    if (m_friendsList) m_friendsList->Clear();
    if (m_strangersList) m_strangersList->Clear();
    if (m_blacklistList) m_blacklistList->Clear();
    FreeEntries();
    for (CScrollBar* bar : {m_friendsBar, m_blacklistBar, m_strangersBar})
        if (bar) {
            bar->SetCount(0);
            bar->SetPosition(0);
        }
    return 1;
}

// ---- lookups ----

CFriendEntry* CFriendWnd::FriendAt(int index) const {
    // Returns null for -1 and for an index past the end, so callers can pass a selection or the
    // result of a Find call without checking it first.
    return index >= 0 && static_cast<size_t>(index) < m_friends.size() ? m_friends[static_cast<size_t>(index)] : nullptr;
}

CStrangerEntry* CFriendWnd::StrangerAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_strangers.size() ? m_strangers[static_cast<size_t>(index)]
                                                                         : nullptr;
}

int CFriendWnd::FindFriend(int32_t id) const { return IndexOf(m_friends, id); }
int CFriendWnd::FindStranger(int32_t id) const { return IndexOf(m_strangers, id); }

int CFriendWnd::FindBlacklisted(int32_t id) const {
    for (size_t i = 0; i < m_blacklist.size(); ++i)
        if (m_blacklist[i]->id == id) return static_cast<int>(i);
    return -1;
}

// Counts the possible first rows: 30 rows with 12 visible give 30 - 12 + 1 = 19, positions 0 to
// 18. One row fewer lowers the result by one, which is what ShrinkBar does after a removal.
void CFriendWnd::FitBar(CScrollBar* bar, const CListBox* list) {
    if (!bar || !list) return;
    bar->SetCount(list->GetRowCount() - list->GetVisibleRows() + 1);
    bar->SetPosition(list->GetSelected());
}

void CFriendWnd::ShrinkBar(CScrollBar* bar) {
    if (bar) bar->SetCount(bar->GetCount() - 1);
}

// Takes one entry out of its vector, list and bar together, so that rows and entries keep the same
// indexes. With row 5 selected, removing row 2 makes the selection 4. An index of -1 does nothing,
// so the result of a failed lookup can be passed in.
template <typename Entry>
void CFriendWnd::RemoveEntryAt(std::vector<Entry*>& entries, CListBox* list, CScrollBar* bar, int32_t& selected,
                               int index) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
    Entry* e = entries[static_cast<size_t>(index)];
    entries.erase(entries.begin() + index);
    list->RemoveRow(index);
    // The selection stays with its entry; the removed one leaves none.
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    ShrinkBar(bar);
    // The entry is freed last, after the row made from its name is gone.
    delete e;
}

// ---- private messages ----

void CFriendWnd::QueueMessage(int32_t id, const char* name, const char* text, bool shown) {
    // The array is zeroed and one byte longer than strncpy may fill, so the text always ends in a
    // zero; a null text is queued as an empty one.
    char cut[kMessageBytes + 1] = {};
    if (text) std::strncpy(cut, text, kMessageBytes);
    // A text already shown goes to the history; any other counts as unread and makes
    // FindPendingMessage report the contact until a chat takes it.
    auto push = [&](CMessageQueue* contact) {
        if (shown)
            contact->PushHistory(cut);
        else
            contact->PushUnread(cut);
    };
    // With a chat open for the sender, a listed contact's row needs no message icon, so the icon
    // is cleared instead of set.
    const bool chatOpen = FindOpenPrivateChat(id) != nullptr;
    int index = FindFriend(id);
    if (index >= 0) {
        push(m_friends[static_cast<size_t>(index)]);
        if (chatOpen)
            m_friendsList->ClearRowIcon(index);
        else
            m_friendsList->SetRowIcon(index, kFriendMessageIcon);
        return;
    }
    index = FindStranger(id);
    if (index >= 0) {
        push(m_strangers[static_cast<size_t>(index)]);
        if (chatOpen)
            m_strangersList->ClearRowIcon(index);
        else
            m_strangersList->SetRowIcon(index, kStrangerMessageIcon);
        return;
    }
    // A sender in neither list becomes a stranger, with this text as the first one queued.
    // AddStranger takes ownership and appends, so the new row is the last one.
    auto* stranger = new CStrangerEntry;
    stranger->m_contact.id = id;
    stranger->m_contact.SetName(name);
    push(stranger);
    AddStranger(stranger);
    m_strangersList->SetRowIcon(m_strangersList->GetRowCount() - 1, kStrangerMessageIcon);
}

void CFriendWnd::OpenContactChat(CMessageQueue* contact, CIconListBox* list, int row) {
    if (!contact || !g_winGame) return;
    // A chat that is already open is only shown again, and restored if it is not in its full form;
    // the queues are left as they are.
    if (CChatWnd* open = FindOpenPrivateChat(contact->m_contact.id)) {
        open->Show(true);
        if (!open->m_fullForm) open->Restore();
        return;
    }
    bool created = false;
    CChatWnd* chat = OpenPrivateChat(contact->m_contact.id, contact->m_contact.name, &created);
    if (!chat) return;
    const int32_t id = contact->m_contact.id;
    const char* name = contact->m_contact.name;
    // The unread texts are copied by index while their count stands still, and only then marked
    // read until the count is 0. Otherwise FindPendingMessage would report the contact again once
    // the chat is closed.
    for (int i = 0; i < contact->UnreadCount(); ++i) chat->AddToMessages(id, name, contact->UnreadAt(i));
    while (contact->UnreadCount() > 0) contact->MarkOneRead();
    for (int i = 0; i < contact->HistoryCount(); ++i) chat->AddToHistory(id, name, contact->HistoryAt(i));
    list->ClearRowIcon(row);
    chat->Show(true);
    // Comes last, when the unread count is already 0, so the indicator moves on to the next
    // waiting contact or goes out.
    RefreshMailIndicator();
}

void CFriendWnd::OpenFriendChat() {
    // With nothing selected, FriendAt returns null and OpenContactChat leaves at once.
    OpenContactChat(FriendAt(m_selectedFriend), m_friendsList, m_selectedFriend);
}

void CFriendWnd::OpenStrangerChat() {
    OpenContactChat(StrangerAt(m_selectedStranger), m_strangersList, m_selectedStranger);
}

bool CFriendWnd::FindPendingMessage() {
    // Forgets the earlier find first, so a search without a result leaves nothing for
    // OpenPendingChat to open.
    m_pendingKind = kPendingNone;
    m_pendingId = -1;
    // Friends come before strangers, each in list order. The id is stored, not the index, because
    // RebuildList or a removal can move an entry before OpenPendingChat runs.
    for (CFriendEntry* e : m_friends)
        if (e->UnreadCount() > 0 && !FindOpenPrivateChat(e->m_contact.id)) {
            m_pendingKind = kPendingFriend;
            m_pendingId = e->m_contact.id;
            return true;
        }
    for (CStrangerEntry* e : m_strangers)
        if (e->UnreadCount() > 0 && !FindOpenPrivateChat(e->m_contact.id)) {
            m_pendingKind = kPendingStranger;
            m_pendingId = e->m_contact.id;
            return true;
        }
    return false;
}

void CFriendWnd::OpenPendingChat() {
    if (m_pendingKind == kPendingFriend) {
        // The contact may have been removed since the search; then nothing opens.
        const int index = FindFriend(m_pendingId);
        if (index < 0) return;
        m_selectedFriend = index;
        OpenFriendChat();
    } else if (m_pendingKind == kPendingStranger) {
        const int index = FindStranger(m_pendingId);
        if (index < 0) return;
        m_selectedStranger = index;
        OpenStrangerChat();
    }
}

CChatWnd* CFriendWnd::OpenChatWithPlayer(int32_t id, const char* name) {
    // Checked before the lookups, so a chat with a blacklisted player is refused even when that
    // player is still listed as a friend or stranger.
    if (IsBlacklisted(id)) {
        Notice(LanguageLine(kLineBlacklistedPlayer));
        return nullptr;
    }
    if (const int index = FindFriend(id); index >= 0) {
        m_selectedFriend = index;
        OpenFriendChat();
        // OpenFriendChat returns nothing, so the chat is looked up by id; the result is null if it
        // could not be opened.
        return FindOpenPrivateChat(id);
    }
    if (const int index = FindStranger(id); index >= 0) {
        m_selectedStranger = index;
        OpenStrangerChat();
        return FindOpenPrivateChat(id);
    }
    // A player in neither list gets a chat directly, without becoming a stranger entry.
    return OpenPrivateChat(id, name);
}

CChatWnd* ChatWithListedPlayer(int32_t id, const char* name, bool checkSelf) {
    constexpr int kLineSelfChat = 423;
    // The hero is compared by real_id, the player number; before a hero exists the check is
    // skipped.
    if (checkSelf && g_heroCharacter && id == g_heroCharacter->real_id) {
        Notice(LanguageLine(kLineSelfChat));
        return nullptr;
    }
    CFriendWnd* panel = g_winGame ? g_winGame->m_friendWnd : nullptr;
    if (!panel) return nullptr;
    // A new chat is named with at most 12 bytes of the listed name, cut at a character.
    char cut[13] = {};
    if (name) CopyTextCut(cut, sizeof cut, name);
    return panel->OpenChatWithPlayer(id, cut);
}

// ---- friend records ----

void CFriendWnd::AddFriend(int32_t id, const CRecordReader& data) {
    // Serves new and known friends alike. It leaves m_online and m_mark alone, so a repeated
    // record does not change a friend's place in the list.
    auto fill = [&](CFriendEntry* e) {
        e->m_notice = data.U8(kNoticeAt);
        e->m_sex = data.U8(kSexAt);
        e->m_kept = data.U8(kKeptAt);
        e->m_level = data.I16(kLevelAt);
        ReadField(data, kFirstTextAt, kFirstTextBytes, e->m_firstText, sizeof e->m_firstText);
        ReadField(data, kSecondTextAt, kSecondTextBytes, e->m_secondText, sizeof e->m_secondText);
        char name[ContactRecord::kNameSize];
        ReadField(data, kNameAt, kNameBytes, name, sizeof name);
        e->m_contact.SetName(name);
        ConvertTextInPlace(e->m_contact.name);
    };
    const int index = FindFriend(id);
    // A known friend is updated in place and keeps its row, its queued texts and its selection;
    // only the row icon follows the notice flag.
    if (index >= 0) {
        CFriendEntry* e = m_friends[static_cast<size_t>(index)];
        fill(e);
        if (e->m_notice)
            m_friendsList->SetRowIcon(index, kFriendNoticeIcon);
        else
            m_friendsList->ClearRowIcon(index);
        return;
    }
    auto* e = new CFriendEntry;
    e->m_contact.id = id;
    fill(e);
    m_friends.push_back(e);
    const int row = m_friendsList->AddRow(e->m_contact.name);
    if (e->m_notice) m_friendsList->SetRowIcon(row, kFriendNoticeIcon);
    // A new friend is shown as offline until SetFriendOnline reports otherwise and rebuilds the
    // list.
    m_friendsList->SetRowColor(row, kColourOffline);
    // A stranger who becomes a friend brings every text kept for them.
    const int stranger = FindStranger(id);
    if (stranger >= 0) {
        // The texts have to move before RemoveStrangerAt, which deletes the stranger entry and
        // whatever is still queued in it.
        e->TakeAllFrom(*m_strangers[static_cast<size_t>(stranger)]);
        RemoveStrangerAt(stranger);
        // The pending contact may have been this stranger, so the search runs again and finds the
        // friend entry in its place.
        RefreshMailIndicator();
    }
    FitBar(m_friendsBar, m_friendsList);
}

// An unknown id gives index -1, which RemoveEntryAt ignores. The friend's queued texts are deleted
// with the entry.
void CFriendWnd::RemoveFriend(int32_t id) { RemoveEntryAt(m_friends, m_friendsList, m_friendsBar, m_selectedFriend, FindFriend(id)); }

void CFriendWnd::SetFriendOnline(int32_t id, int online) {
    if (CFriendEntry* e = FriendAt(FindFriend(id))) e->m_online = online ? 1 : 0;
    // The flag decides both the colour and the group of the row, so the whole list is built again.
    RebuildList();
}

void CFriendWnd::SetFriendMark(int32_t id, int on) {
    if (CFriendEntry* e = FriendAt(FindFriend(id))) e->m_mark = on ? 1 : 0;
    RebuildList();
}

void CFriendWnd::SetFriendInfo(int32_t id, const CRecordReader& data) {
    CFriendEntry* e = FriendAt(FindFriend(id));
    if (!e) return;
    e->m_infoA = data.I32(kInfoAAt);
    e->m_infoB = data.I32(kInfoBAt);
    std::memset(e->m_infoText, 0, sizeof e->m_infoText);
    // Copies up to 19 bytes and writes a zero at index 19, so m_infoText needs room for at least
    // 20.
    data.CopyBytes(kInfoTextAt, e->m_infoText, kInfoTextBytes);
    e->m_infoText[kInfoTextBytes] = 0;
}

void CFriendWnd::RebuildList() {
    const CFriendEntry* selected = FriendAt(m_selectedFriend);
    // The selection is remembered by id, since the rows are about to change places; -1 stands for
    // none.
    const int32_t selectedId = selected ? selected->m_contact.id : -1;
    const int barPosition = m_friendsBar ? m_friendsBar->GetPosition() : 0;
    // Copies the pointers only: the same entries go back into m_friends in a new order, and none
    // is created or deleted.
    const std::vector<CFriendEntry*> old = m_friends;
    // Clearing the list drops the row icons, so they are read beforehand, by old index.
    std::vector<int> icons(old.size());
    for (size_t i = 0; i < old.size(); ++i) icons[i] = m_friendsList->GetRowIcon(static_cast<int>(i));
    std::vector<bool> placed(old.size(), false);

    m_friends.clear();
    m_friendsList->Clear();
    // Adds one entry to vector and list and marks it as placed, so that the later passes skip it.
    // The online groups leave the colour of row 0 as AddRow set it; offline rows and the special
    // entry are coloured wherever they land.
    auto place = [&](size_t i, int colour, bool keepFirstRowColour) {
        placed[i] = true;
        m_friends.push_back(old[i]);
        const int row = m_friendsList->AddRow(old[i]->m_contact.name);
        if (icons[i] >= 0) m_friendsList->SetRowIcon(row, icons[i]);
        if (!(keepFirstRowColour && row == 0)) m_friendsList->SetRowColor(row, colour);
    };
    // The special entry: an online friend with id 0 that stood first.
    if (!old.empty() && old[0]->m_online && old[0]->m_contact.id == 0) place(0, kColourSpecial, false);
    // The passes run from marked online, through online and marked offline, to the rest, each
    // keeping the old order. With A offline, B online and C online and marked, the result is C, B,
    // A.
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->m_online && old[i]->m_mark) place(i, kColourMarkedOnline, true);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->m_online) place(i, kColourOnline, true);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->m_mark) place(i, kColourOffline, false);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i]) place(i, kColourOffline, false);

    m_selectedFriend = selectedId == -1 ? -1 : FindFriend(selectedId);
    // The list box has its own selected row, which must agree with m_selectedFriend after the
    // reordering.
    m_friendsList->m_selected = m_selectedFriend;
    // The number of rows is unchanged, so the bar returns to its old position and its count needs
    // no update.
    if (m_friendsBar) m_friendsBar->SetPosition(barPosition);
}

// ---- black list ----

void CFriendWnd::OnBlacklistMessage(const CRecordReader& payload) {
    // The record holds the action in byte 0, the id in bytes 1 to 4 and, for an addition, the name
    // from byte 5.
    const int32_t id = payload.I32(1);
    switch (payload.U8(0)) {
        case 0: RemoveBlacklisted(id); break;
        case 1: {
            // A player already listed brings a notice and no second entry, because
            // RemoveBlacklisted takes out only the first match.
            if (IsBlacklisted(id)) {
                Notice(LanguageLine(kLineListedAgain));
                return;
            }
            auto* entry = new ContactRecord;
            entry->id = id;
            char name[ContactRecord::kNameSize];
            ReadField(payload, 5, ContactRecord::kNameSize - 1, name, sizeof name);
            entry->SetName(name);
            AddBlacklisted(entry);
            break;
        }
        default: break;
    }
}

void CFriendWnd::AppendBlacklistEntry(ContactRecord* entry) {
    // Converted before AddRow, so the row is made from the converted name. The panel owns the
    // entry from here on.
    ConvertTextInPlace(entry->name);
    m_blacklist.push_back(entry);
    m_blacklistList->AddRow(entry->name);
    FitBar(m_blacklistBar, m_blacklistList);
}

void CFriendWnd::AddBlacklisted(ContactRecord* entry) {
    if (!entry) return;
    AppendBlacklistEntry(entry);
    // A blacklisted player leaves the friends list, and the texts queued there are deleted; if the
    // player was no friend, nothing happens.
    RemoveFriend(entry->id);
}

void CFriendWnd::RemoveBlacklisted(int32_t id) {
    const int index = FindBlacklisted(id);
    if (index < 0) return;
    ContactRecord* entry = m_blacklist[static_cast<size_t>(index)];
    m_blacklist.erase(m_blacklist.begin() + index);
    m_blacklistList->RemoveRow(index);
    ShrinkBar(m_blacklistBar);
    delete entry;
    // The selection is read back from the list box after RemoveRow instead of being worked out
    // here, as RemoveEntryAt does for the other two lists.
    m_selectedBlacklisted = m_blacklistList->GetSelected();
}

// Refuses the hero, a player already listed and a full list, in that order, and otherwise only
// sends the request. The black list itself changes when OnBlacklistMessage receives an addition. A
// real_id of 0 skips the test for the hero, so a friend with id 0 is not mistaken for the player.
void CFriendWnd::RequestBlacklist() {
    const CFriendEntry* e = FriendAt(m_selectedFriend);
    if (!e) return;
    const int32_t id = e->m_contact.id;
    // Friends are listed by player number: the hero's own is real_id (id is the scene number).
    if (g_heroCharacter && g_heroCharacter->real_id != 0 && id == g_heroCharacter->real_id)
        Notice(LanguageLine(kLineSelf));
    else if (IsBlacklisted(id))
        Notice(LanguageLine(kLineAlreadyListed));
    else if (m_blacklist.size() >= static_cast<size_t>(kBlacklistLimit))
        Notice(kBlacklistFull);
    else
        SendSocialLine("black + %d %s", id, e->m_contact.name);
}

void CFriendWnd::BlacklistSelectedStranger() {
    const CStrangerEntry* stranger = StrangerAt(m_selectedStranger);
    if (!stranger) return;
    // The contact is copied, because RemoveStrangerAt deletes the stranger entry it came from. The
    // move happens in the panel alone; no line is sent from here.
    auto* entry = new ContactRecord(stranger->m_contact);
    AppendBlacklistEntry(entry);
    RemoveStrangerAt(m_selectedStranger);
}

// ---- strangers ----

void CFriendWnd::AddStranger(CStrangerEntry* entry) {
    if (!entry) return;
    // Entry and row are both appended, which keeps their indexes equal and lets QueueMessage find
    // the new row at the end.
    m_strangers.push_back(entry);
    m_strangersList->AddRow(entry->m_contact.name);
    FitBar(m_strangersBar, m_strangersList);
}

void CFriendWnd::RemoveStrangerAt(int index) {
    RemoveEntryAt(m_strangers, m_strangersList, m_strangersBar, m_selectedStranger, index);
}

void CFriendWnd::SendTeamInvite(int32_t id) { SendSocialLine("team + %d", id); }

void CFriendWnd::SendFriendAdd(int32_t id) { SendSocialLine("friend + %d", id); }

// ---- the game screen's mail indicator ----

void RefreshMailIndicator() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // FindPendingMessage also stores which contact it found, so this call decides whose chat
    // OpenPendingChat will open.
    const bool pending = game->m_friendWnd && game->m_friendWnd->FindPendingMessage();
    game->m_unreadMail = pending ? 1 : 0;
    game->m_mailIconDirty = 1;
    if (pending) {
        // The mail button joins the lower bar only while a text waits: the slot is filled and the
        // count grows by one. Otherwise the slot is emptied, the count goes back and the icon is
        // unlit.
        game->m_lowerBar[CWinGame::kMailSlot] = game->m_mailButton;
        game->m_lowerBarCount = CWinGame::kLowerBarCount + 1;
    } else {
        game->m_lowerBar[CWinGame::kMailSlot] = nullptr;
        game->m_lowerBarCount = CWinGame::kLowerBarCount;
        game->m_mailIconLit = 0;
    }
}
