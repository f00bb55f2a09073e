// The person window's organisation page: the header of the player's organisation, its member
// list (sorted by rank as members arrive, sortable by post, class and level, with the officers'
// right-click menus), the join requests and the organisation's note. Record 149 fills it
// through the organisation window.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/character/person_wnd.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/shell/language_text.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/org_wnd.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/message_wnd.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/packed_list.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGrey = 0xA0A0A0;
constexpr int kLight = 0xFFFF8E;
constexpr int kBlue = 0x0000FF;
constexpr int kTabOther = 0xFFB63C;
// Drawing and hit tests both use these window-relative values, so they must change together.
// Visible row n starts at 330 + 18n, and a click at y 370 gives (370 - 330) / 18 = 2, the third
// visible row.
constexpr int kRowsTop = 330, kRowHeight = 18;
constexpr int kTabLines[3] = {602, 603, 604};
constexpr int kTabTextX[3] = {38, 89, 161};
// Both edges belong to the tab. The one-pixel gaps at x 95 and 161 belong to none, so a click
// there changes no tab.
constexpr int kTabLeft[3] = {30, 96, 162}, kTabRight[3] = {94, 160, 226};
// Indexed by sub-page: 0 members, 1 join requests, 2 note. The other tab tables and the tests of
// m_orgSubPage rely on the same order.
constexpr const char* kTabRequests[3] = {"org stutus\r\n", "org joinlist\r\n", "org note\r\n"};
// The post of a member shown as "none": two full-width dashes.
constexpr const char kNoPost[] = "\xA3\xAD\xA3\xAD";
// The protector's line stands apart from the run of the others, so the posts cannot be reached by
// counting up from one base line.
constexpr int kLeaderLine = 851, kDeputyLine = 852, kElderLine = 853, kCaptainLine = 854, kProtectorLine = 71;
constexpr int kFirstWardenLine = 858, kWardens = 5;

const char* Line(int n) { return LanguageLine(n); }
// A language line or a fixed text in its display form (a copy: the text itself stays).
const char* Shown(const char* text) { return DisplayText(const_cast<char*>(text)); }
const char* ShownLine(int n) { return Shown(Line(n)); }

// Null while there is no game window. The handlers that find their window through this function
// must test the result.
CPersonWnd* Window() { return g_winGame ? g_winGame->m_personWnd : nullptr; }

// A command longer than 255 bytes would be cut and lose its closing line break. The callers here
// pass a single number each, which stays far below that.
void Send(const char* format, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

void DrawOrgText(int x, int y, const char* text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

// The post tests compare a few leading bytes of a post with a language line, or its last bytes.
// Both stop at the end of either text: a short post or line is never read past its end, and
// the end of a post shorter than the line is never looked for before its start. An empty
// (unloaded) line names no post.
bool BeginsWith(const char* post, int line, size_t bytes) {
    const char* l = Line(line);
    // strncmp also compares the terminator, so a line shorter than `bytes` must equal the whole
    // post, while a longer one has to match only in its first `bytes` bytes.
    return l[0] != 0 && std::strncmp(post, l, bytes) == 0;
}
bool EndsWith(const char* post, int line, size_t bytes = 64) {
    const char* l = Line(line);
    // The line is capped at `bytes`, and the post's tail of that same length is compared with it.
    // A 10-byte post and a 6-byte line compare from offset 4 of the post.
    const size_t n = strnlen(l, bytes), length = std::strlen(post);
    return n > 0 && length >= n && std::memcmp(post + length - n, l, n) == 0;
}
bool IsWarden(const char* post) {
    for (int k = 0; k < kWardens; ++k)
        if (BeginsWith(post, kFirstWardenLine + k, 8)) return true;
    return false;
}

// The keys of the sorts by post and by class: higher first.
int PostSortKey(const char* post) {
    // This key differs from PostRank: it has a step for the protector and none for the wardens. A
    // post that matches no test gets 0 and sorts to the end.
    if (BeginsWith(post, kLeaderLine, 4)) return 5;
    if (BeginsWith(post, kDeputyLine, 6)) return 4;
    // A protector's post ends with the protector's title (the left and right protectors).
    if (EndsWith(post, kProtectorLine)) return 3;
    if (BeginsWith(post, kCaptainLine, 4)) return 2;
    if (BeginsWith(post, kElderLine, 4)) return 1;
    return 0;
}
int ClassSortKey(const char* classText) {
    for (int k = 0; k < 5; ++k)
        if (BeginsWith(classText, 166 + k, 4)) return 5 - k;
    return 0;
}

// A received text field: at most `count` bytes, trailing blanks cut, in display form.
template <size_t N>
void TakeText(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N], bool trim = true) {
    char field[64] = {};
    // One byte more than `count` is asked for, to leave room for the terminator. The local buffer
    // limits any field to 63 bytes.
    data.CopyText(offset, field, count + 1 < sizeof field ? count + 1 : sizeof field);
    if (trim)
        for (size_t n = std::strlen(field); n > 0 && field[n - 1] == ' ';) field[--n] = 0;
    // The text is cut to the destination first, because the conversion then works in place on that
    // buffer. Trimming has to come earlier still, while the blanks are in their received form.
    CopyTextCut(dst, N, field);
    ConvertTextInPlace(dst);
}

// Whether member `a` is listed before `b` when it arrives: higher rank, then online, then the
// lower order value; an arriving member goes before an equal one.
bool ArrivesBefore(const COrgMember& a, const COrgMember& b) {
    // Rank outweighs everything else: an offline member of rank 90 comes before an online one of
    // rank 80.
    if (a.rank != b.rank) return a.rank > b.rank;
    // Online is compared as yes or no, so two different non-zero values count as the same state
    // and the order value decides.
    if ((a.online != 0) != (b.online != 0)) return a.online != 0;
    return a.orderValue <= b.orderValue;
}

template <void (CPersonWnd::*Fn)(int)>
void AddAction(CPopupMenu* menu, const char* text, int arg) {
    // The callback and its argument must be stored before AddItem, while m_count is still the
    // index of the item about to be added.
    menu->m_callbacks[menu->m_count] = PopupMethod<CPersonWnd, Fn>();
    menu->m_args[menu->m_count] = arg;
    menu->AddItem(text, 0);
}
// An item that only closes the menu, or opens the submenu beside it (with its arrow).
void AddPlain(CPopupMenu* menu, const char* text, bool arrow = false) {
    // The empty callback is written explicitly, so that an action stored in this slot for an
    // earlier menu cannot stay behind a plain item.
    menu->m_callbacks[menu->m_count] = PopupItemCallback{};
    menu->AddItem(text, arrow ? 1 : 0);
}

// Opens a menu at a point; it forgets the last point it was moved to, so that the next move
// tracks its submenu even when the mouse has not moved since the menu was last open.
void OpenMenu(CPopupMenu* menu, LPARAM lParam) {
    menu->m_lastWindow = nullptr;
    menu->OpenAt(CWidget::MouseX(lParam), CWidget::MouseY(lParam));
}

// The packed point is passed on as the lParam of an ordinary mouse move. This brings control back
// into OrgMouseMove while the menu's own move is still running, which is why m_inMenuMove exists.
void MenuMouseMove(void* object, void*, int point) { static_cast<CPersonWnd*>(object)->OnMouseMove(0, point); }

// False as long as there is no hero, so every member then counts as someone else.
bool HeroIs(int32_t id) { return g_heroCharacter && g_heroCharacter->real_id == id; }

}  // namespace

// ---- construction and data ------------------------------------------------------------------

void CPersonWnd::MakeOrgPage() {
    m_noteView = new CMultiLineEdit(this, 20, 312, 256, 127);
    m_noteView->m_readOnly = 1;
    // The three scroll bars lie on the same spot. The sub-page decides which one is drawn and
    // receives the mouse, so each handler must pick the bar by m_orgSubPage.
    m_memberScroll = new CScrollBar(this, 284, 308, 10, 136, "menu/share/scroll.tca", 2, nullptr);
    m_memberScroll->SetChangeCallback(HostMethod<CPersonWnd, &CPersonWnd::OnMemberScroll>, 0);
    m_joinScroll = new CScrollBar(this, 284, 308, 10, 136, "menu/share/scroll.tca", 2, nullptr);
    m_joinScroll->SetChangeCallback(HostMethod<CPersonWnd, &CPersonWnd::OnJoinScroll>, 0);
    m_noteScroll = new CScrollBar(this, 284, 308, 10, 136, "menu/share/scroll.tca", 2, nullptr);
    m_noteScroll->SetChangeCallback(HostMethod<CPersonWnd, &CPersonWnd::OnScroll>, 0);
    m_memberMenu = new CPopupMenu(this, 1);
    m_appointMenu = new CPopupMenu(this, 1);
    m_joinMenu = new CPopupMenu(this, 1);
    m_memberMenu->m_itemHeight = 20;
    m_appointMenu->m_itemHeight = m_joinMenu->m_itemHeight = 17;
    // All three menus report hovering through the same function, with this window as the object it
    // casts back to.
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_joinMenu}) menu->m_hoverCallback = {MenuMouseMove, 0};
    m_selectionBar.Create(253, 16);
    m_selectionBar.Clear(60488);
}

// With joinsToo false the join requests stay listed, but their scroll offset and selection are
// reset all the same. The null tests on the controls let this run before MakeOrgPage has created
// them.
void CPersonWnd::ClearOrgData(bool joinsToo) {
    if (m_noteView) m_noteView->Clear();
    if (m_noteScroll) {
        m_noteScroll->SetCount(0);
        m_noteScroll->SetPosition(0);
    }
    for (COrgMember& m : m_members) m = COrgMember{};
    if (joinsToo)
        for (COrgJoinRequest& r : m_joinRequests) r = COrgJoinRequest{};
    m_orgName[0] = 0;
    m_orgPostText[0] = 0;
    m_orgPost = 0;
    for (int32_t& v : m_orgValues) v = 0;
    m_orgSubPage = 0;
    m_memberTop = m_joinTop = 0;
    // Row 0 is chosen by default and the picked flags are off, so SetOrgMembers leaves the choice
    // on the first row while members arrive above it.
    m_selectedMember = m_selectedJoin = 0;
    m_memberPicked = m_joinPicked = 0;
    // No record has been opened by right click yet. With -1 here, the next right click on a member
    // asks the server for its details again.
    m_infoMemberId = m_infoJoinId = -1;
    // The ranges are counted from the records, so this has to come after the records are cleared.
    if (m_memberScroll) UpdateOrgScrollRange(1);
    if (m_joinScroll) UpdateOrgScrollRange(2);
    if (m_page == 2) RefreshPage(2);
}

// The result orders the member list in ArrivesBefore; only the relation between the numbers
// matters there. A post that matches no test gets 0 and is listed below the plain members at 50.
int CPersonWnd::PostRank(const char* post) {
    if (BeginsWith(post, kLeaderLine, 4)) return 99;
    if (BeginsWith(post, kDeputyLine, 6)) return 90;
    if (IsWarden(post)) return 80;
    if (BeginsWith(post, kCaptainLine, 4)) return 70;
    if (BeginsWith(post, kElderLine, 4)) return 60;
    const char* member = Shown("Members");
    // Without the test for an empty text, a missing translation would compare equal to an empty
    // post and give it the rank of a member.
    if (member[0] && std::strncmp(post, member, 4) == 0) return 50;
    return 0;
}

int CPersonWnd::CountMembers() const { return CountListed(m_members); }

// Requests are packed from row 0, so the count is also the index of the first free row.
// OnJoinRequest appends there.
int CPersonWnd::CountJoinRequests() const { return CountListed(m_joinRequests); }

// List 1 is the members; any other value means the join requests. Call it after each change in the
// number of records.
void CPersonWnd::UpdateOrgScrollRange(int list) {
    const int count = list == 1 ? CountMembers() : CountJoinRequests();
    CScrollBar* bar = list == 1 ? m_memberScroll : m_joinScroll;
    // The bar counts possible first rows, not records. With six rows shown, 10 records can start
    // at rows 0 to 4, which makes 10 - 5 = 5 positions; a list that fits gets 0.
    if (bar) bar->SetCount(count > kOrgRows ? count - 5 : 0);
}

int CPersonWnd::OnMemberScroll(int position, int) {
    // The offset is used as an array index when drawing and when turning a click into a row, so a
    // negative position becomes 0.
    m_memberTop = position < 0 ? 0 : position;
    return 1;
}

int CPersonWnd::OnJoinScroll(int position, int) {
    m_joinTop = position < 0 ? 0 : position;
    return 1;
}

void CPersonWnd::FollowOrgSelection(int32_t memberId, int32_t joinId) {
    // The chosen member and join request stay chosen where their rows went; one that left is
    // chosen no more. Without a choice (a free row) nothing changes.
    if (memberId != 0) {
        // The row is set to -1 before the search, so a member no longer listed leaves no choice.
        // SelectedMember then returns null and the menu actions do nothing.
        m_selectedMember = -1;
        for (int i = 0; i < kMaxMembers; ++i)
            if (m_members[i].id == memberId) m_selectedMember = i;
    }
    if (joinId != 0) {
        // AnswerJoin refuses -1 in the same way, so an answer cannot go to the request that moved
        // into the vacated row.
        m_selectedJoin = -1;
        for (int i = 0; i < kMaxJoinRequests; ++i)
            if (m_joinRequests[i].id == joinId) m_selectedJoin = i;
    }
}

void CPersonWnd::SetOrgMembers(const CRecordReader& data) {
    // Only a row the player picked is followed: the first row, chosen before any click, stays
    // the first row.
    const COrgMember* member = m_memberPicked ? SelectedMember() : nullptr;
    // The id is copied before the record is applied. The pointer names a row, and after an
    // insertion or a removal that row may hold another member.
    const int32_t memberId = member ? member->id : 0;
    const int32_t joinId =
        m_joinPicked && m_selectedJoin >= 0 && m_selectedJoin < kMaxJoinRequests ? m_joinRequests[m_selectedJoin].id : 0;
    SetOrgRecord(data);
    // Rows arrive in their order, leave and move up: the choice goes with its row (a clear of
    // the page starts afresh).
    if (data.U8(0) != 255) FollowOrgSelection(memberId, joinId);
}

void CPersonWnd::SetOrgRecord(const CRecordReader& data) {
    // The first byte selects the kind of record; the fields of each kind start at offset 1.
    switch (data.U8(0)) {
        case 80: OnOrgNote(data); break;
        case 81: OnOrgHeader(data); break;
        case 91: OnOrgMember(data); break;
        case 93: OnJoinRequest(data); break;
        case 94: OnJoinRequestDetails(data); break;
        case 95:
            // Free records carry id 0, so a removal with id 0 is ignored. The scroll range is
            // recounted only when a row really went.
            if (data.I32(1) != 0 && RemoveListed(m_members, data.I32(1))) UpdateOrgScrollRange(1);
            break;
        case 96:
            if (data.I32(1) != 0 && RemoveListed(m_joinRequests, data.I32(1))) UpdateOrgScrollRange(2);
            break;
        // Join requests survive this clear, since only the member data, the header and the note
        // are emptied.
        case 255: ClearOrgData(false); break;
        default: break;
    }
    m_dirty = 1;
}

void CPersonWnd::OnOrgNote(const CRecordReader& data) {
    char text[2048] = {};
    data.CopyText(1, text);
    ConvertTextInPlace(text);
    m_noteView->Clear();
    m_noteView->SetText(text);
    // Caret, current line and first visible line go back to the start, so a new note is shown from
    // its top even if the previous one was scrolled down.
    m_noteView->m_caret = 0;
    m_noteView->m_currentLine = 0;
    m_noteView->m_firstVisible = 0;
    // LastLine is an index, hence the + 1. An empty text counts as 0 lines and not as one blank
    // line.
    const int lines = m_noteView->m_text[0] ? m_noteView->LastLine() + 1 : 0;
    m_noteScroll->SetPosition(0);
    m_noteScroll->SetCount(lines - m_noteView->m_visibleLines + 1);
}

void CPersonWnd::OnOrgHeader(const CRecordReader& data) {
    m_orgValues[0] = data.U8(1);
    m_orgValues[1] = data.U8(2);
    m_orgValues[2] = data.U8(3);
    // Seven 32-bit values fill offsets 4 to 31: k = 3 reads at 4 and k = 9 at 28. The name follows
    // directly at 32.
    for (int k = 3; k < 10; ++k) m_orgValues[k] = data.I32(size_t(4 + 4 * (k - 3)));
    TakeText(data, 32, 12, m_orgName);
    m_orgPost = data.U8(44);
    const int line = m_orgPost == 5   ? kElderLine
                     : m_orgPost == 6 ? kCaptainLine
                     : m_orgPost == 7 ? kProtectorLine
                     : m_orgPost == 8 ? kDeputyLine
                     : m_orgPost == 9 ? kLeaderLine
                                      : 22;
    // The line is copied first because the conversion changes its buffer, and the language table
    // must keep its own text.
    CopyTextCut(m_orgPostText, sizeof m_orgPostText, Line(line));
    ConvertTextInPlace(m_orgPostText);
    // A header starts the lists afresh. Members and requests follow in records of their own, so
    // those that belong on the page must arrive after it.
    for (COrgMember& m : m_members) m = COrgMember{};
    for (COrgJoinRequest& r : m_joinRequests) r = COrgJoinRequest{};
    m_memberTop = m_joinTop = 0;
    UpdateOrgScrollRange(1);
    UpdateOrgScrollRange(2);
}

void CPersonWnd::OnOrgMember(const CRecordReader& data) {
    COrgMember m;
    m.id = data.I32(1);
    if (m.id == 0) return;   // id 0 marks a free record: such a member could never be listed
    m.orderValue = data.I32(5);
    m.online = data.U8(9);
    m.value1 = data.I32(10);
    m.value2 = data.I32(14);
    m.level = data.U8(18);
    TakeText(data, 19, 12, m.classText);
    TakeText(data, 35, 12, m.name);
    // The post comes with one leading blank.
    const size_t postAt = data.U8(47) == ' ' ? 48 : 47;
    // The field ends before offset 66 in both cases: 19 bytes from 47, or 18 from 48 when the
    // blank is skipped.
    TakeText(data, postAt, 19 - (postAt - 47), m.postText, false);
    // The rank is taken from the stored post, so this must follow the TakeText that fills it.
    m.rank = PostRank(m.postText);

    const int n = CountMembers();
    for (int i = 0; i < n; ++i)
        if (m_members[i].id == m.id) {
            // A known member is replaced where it stands, even if its rank or online state
            // changed. The number of rows stays the same, so the scroll range needs no update.
            m_members[i] = m;
            return;
        }
    int at = 0;
    while (at < kMaxMembers && m_members[at].id != 0 && !ArrivesBefore(m, m_members[at])) ++at;
    if (at == kMaxMembers) return;   // it ranks after all 200
    // Copying runs from the end so that no record is overwritten before it has moved. For at = 2,
    // row 3 goes to 4 before row 2 goes to 3. In a full list the last record drops out.
    for (int k = kMaxMembers - 1; k > at; --k) m_members[k] = m_members[k - 1];
    m_members[at] = m;
    UpdateOrgScrollRange(1);
}

void CPersonWnd::OnJoinRequest(const CRecordReader& data) {
    const int32_t id = data.I32(1);
    if (id == 0) return;
    const int n = CountJoinRequests();
    // A request already listed is left as it is, so a repeated record does not wipe the details
    // that OnJoinRequestDetails has filled in.
    for (int i = 0; i < n; ++i)
        if (m_joinRequests[i].id == id) return;
    // Requests are appended in order of arrival, and once the array is full further ones are
    // dropped.
    if (n == kMaxJoinRequests) return;
    COrgJoinRequest& r = m_joinRequests[n];
    // The row is reset first, because this record does not fill the detail fields and they would
    // otherwise keep the values of an earlier request.
    r = COrgJoinRequest{};
    r.id = id;
    r.value = data.I16(5);
    TakeText(data, 7, 16, r.name, false);
    r.extra16 = data.I16(23);
    r.extra8 = data.U8(25);
    UpdateOrgScrollRange(2);
}

void CPersonWnd::OnJoinRequestDetails(const CRecordReader& data) {
    const int32_t id = data.I32(1);
    const int n = CountJoinRequests();
    // Details are matched by id, so the request itself must have arrived before them. Details for
    // an unknown id or for id 0 are ignored.
    for (int i = 0; id != 0 && i < n; ++i) {
        COrgJoinRequest& r = m_joinRequests[i];
        if (r.id != id) continue;
        r.detailByte = data.U8(5);
        r.detailValues[0] = data.I32(6);
        r.detailValues[1] = data.I32(10);
        TakeText(data, 14, 8, r.text, false);
        return;
    }
}

// ---- sorting --------------------------------------------------------------------------------

void CPersonWnd::SwapMembers(int row) {
    // The row below takes part in the swap, so the last row of the array is refused as well.
    if (row < 0 || row + 1 >= kMaxMembers) return;
    const COrgMember keep = m_members[row];
    m_members[row] = m_members[row + 1];
    m_members[row + 1] = keep;
}

void CPersonWnd::SortMembers(int column) {
    // Column 1, the name, is passed in by the header click but has no sort, so it ends here with
    // the order unchanged.
    if (column < 2 || column > 4) return;
    const COrgMember* chosen = m_memberPicked ? SelectedMember() : nullptr;
    // The swaps move records between rows, so the chosen member is remembered by id and found
    // again after the sort.
    const int32_t chosenId = chosen ? chosen->id : 0;
    const bool descending = m_levelSortDescending != 0;
    // Whether the member at `a` belongs after the one at `b`.
    auto after = [&](const COrgMember& a, const COrgMember& b) {
        // Equal keys are never "after" each other. Members of the same post therefore keep their
        // order, and an earlier sort by class or level still shows within each post.
        if (column == 2) return PostSortKey(a.postText) < PostSortKey(b.postText);
        if (column == 3) return ClassSortKey(a.classText) < ClassSortKey(b.classText);
        const int la = static_cast<int8_t>(a.level), lb = static_cast<int8_t>(b.level);
        return descending ? la < lb : la > lb;
    };
    // Adjacent swaps over a shrinking range, until a pass swaps nothing.
    for (int end = CountMembers() - 1; end > 0; --end) {
        // Each pass carries the member that belongs last to `end`. Keys 1, 3, 2 become 3, 1, 2 and
        // then 3, 2, 1 in the first pass; the second swaps nothing and ends the loop.
        bool swapped = false;
        for (int i = 0; i < end; ++i)
            if (after(m_members[i], m_members[i + 1])) {
                SwapMembers(i);
                swapped = true;
            }
        if (!swapped) break;
    }
    // Flipped only after a sort by level, so clicking that heading again reverses the order while
    // the other columns have one direction.
    if (column == 4) m_levelSortDescending = !m_levelSortDescending;
    // Join requests are untouched by this sort, and the 0 tells FollowOrgSelection to leave their
    // selection alone.
    FollowOrgSelection(chosenId, 0);
    m_dirty = 1;
}

// ---- actions --------------------------------------------------------------------------------

const COrgMember* CPersonWnd::SelectedMember() const {
    // The id test matters even for a valid row: row 0 is chosen by default, also when the list is
    // empty.
    if (m_selectedMember < 0 || m_selectedMember >= kMaxMembers || m_members[m_selectedMember].id == 0) return nullptr;
    return &m_members[m_selectedMember];
}

// The command is handed over together with the question instead of being sent here. Without a game
// window nothing is asked.
void CPersonWnd::Ask(const char* okLine, const char* question) {
    if (!g_winGame) return;
    // Being a reference, it stores a newly created window in the game window, and later questions
    // reuse it.
    CMessageWnd*& confirm = g_winGame->m_messageWnd;
    if (!confirm) confirm = new CMessageWnd(g_hInstance, 0, 0, 0, 0);
    confirm->Ask(okLine, question);
}

// Both the join menu and the accept and refuse buttons end here: 1 accepts, 2 refuses, and any
// other value does nothing. The row stays listed until a record 96 removes it.
void CPersonWnd::AnswerJoin(int answer) {
    if (m_selectedJoin < 0 || m_selectedJoin >= kMaxJoinRequests) return;
    const int32_t id = m_joinRequests[m_selectedJoin].id;
    if (id == 0) return;
    if (answer == 1) Send("org accept %d\r\n", int(id));
    if (answer == 2) Send("org refuse %d\r\n", int(id));
}

void CPersonWnd::OnJoinMenuItem(int item) { AnswerJoin(item); }

void CPersonWnd::OnAppointItem(int item) {
    // Both menus close before the checks, so they disappear even when no member is chosen any
    // more.
    m_memberMenu->m_open = m_appointMenu->m_open = 0;
    const COrgMember* m = SelectedMember();
    if (!m || item < 1 || item > 8) return;
    char line[64], question[CMessageWnd::kQuestionBytes + 1];
    if (item <= 4) {
        std::snprintf(line, sizeof line, "org appoint %d.%d\r\n", int(m->id), item);
        FormatLanguageLine(question, sizeof question, 870 + item, "%s", m->name);
    } else {
        // Items 5 to 8 all send code 5. They differ only in the menu text, so the question adds
        // the member's present post.
        std::snprintf(line, sizeof line, "org appoint %d.5\r\n", int(m->id));
        FormatLanguageLine(question, sizeof question, 876, "%s %s", m->name, m->postText);
    }
    Ask(line, question);
}

void CPersonWnd::OnMemberMenuItem(int item) {
    m_memberMenu->m_open = m_appointMenu->m_open = 0;
    const COrgMember* m = SelectedMember();
    if (!m) return;
    char line[64], question[CMessageWnd::kQuestionBytes + 1];
    if (item == 1) {
        std::snprintf(line, sizeof line, "org banish %d\r\n", int(m->id));
        FormatLanguageLine(question, sizeof question, 901, "%s", m->name);
        Ask(line, question);
    } else if (item == 2) {
        std::snprintf(line, sizeof line, "org demise %d\r\n", int(m->id));
        // The command is the same in both cases; only the question depends on whether a demise is
        // already pending in the organisation window.
        const bool cancelling = g_winGame && g_winGame->m_orgWnd && g_winGame->m_orgWnd->m_demise != 0;
        FormatLanguageLine(question, sizeof question, cancelling ? 870 : 875, "%s", m->name);
        Ask(line, question);
    } else if (item == 3) {
        // The name is cut to 12 bytes plus the terminator before it is passed to either chat
        // function.
        char name[13];
        CopyTextCut(name, sizeof name, m->name);
        if (CFriendWnd* friends = g_winGame ? g_winGame->m_friendWnd : nullptr)
            friends->OpenChatWithPlayer(m->id, name);
        else
            OpenPrivateChat(m->id, name);
    }
}

// The chosen member is reached through Window(), so a missing window, or no valid choice, sends
// nothing.
void CPersonWnd::OnAddMemberFriend() {
    CPersonWnd* w = Window();
    const COrgMember* m = w ? w->SelectedMember() : nullptr;
    if (m) Send("friend + %d\r\n", int(m->id));
}

// Sent at once, without the confirming question that the banish and demise entries ask.
void CPersonWnd::OnLeaveTribe() { DialogSendCommand("leave_tribe\r\n"); }

void CPersonWnd::OnAcceptJoin() {
    if (CPersonWnd* w = Window()) w->AnswerJoin(1);
}

void CPersonWnd::OnRefuseJoin() {
    if (CPersonWnd* w = Window()) w->AnswerJoin(2);
}

// ---- menus ----------------------------------------------------------------------------------

void CPersonWnd::BuildMemberMenu(int32_t memberId) {
    CPopupMenu* menu = m_memberMenu;
    menu->Clear();
    // For the player's own row the menu stays empty, and OrgRButtonDown does not open it.
    if (HeroIs(memberId)) return;
    // The appointment entry has to be the first item, because OrgMouseMove opens the submenu when
    // item 0 is hovered.
    AddPlain(menu, Line(485), true);
    AddAction<&CPersonWnd::OnMemberMenuItem>(menu, Line(486), 1);
    const bool demise = g_winGame && g_winGame->m_orgWnd && g_winGame->m_orgWnd->m_demise != 0;
    AddAction<&CPersonWnd::OnMemberMenuItem>(menu, demise ? Line(855) : ShownLine(883), 2);
    AddAction<&CPersonWnd::OnMemberMenuItem>(menu, ShownLine(181), 3);
    AddPlain(menu, ShownLine(18));
}

void CPersonWnd::BuildAppointMenu(const char* post) {
    CPopupMenu* menu = m_appointMenu;
    menu->Clear();
    constexpr auto kAppoint = &CPersonWnd::OnAppointItem;
    // The numbers 1 to 4 are the post codes OnAppointItem sends, so reordering the entries must
    // not renumber them.
    AddAction<kAppoint>(menu, Line(kDeputyLine), 1);
    AddAction<kAppoint>(menu, Line(kProtectorLine), 2);
    AddAction<kAppoint>(menu, Line(kCaptainLine), 3);
    AddAction<kAppoint>(menu, Line(kElderLine), 4);
    // At most one removal entry is added. The tests run from deputy through the wardens to captain
    // and elder, and the first match wins.
    if (BeginsWith(post, kDeputyLine, 6)) {
        AddAction<kAppoint>(menu, Line(856), 5);
    } else {
        bool warden = false;
        for (int k = 0; k < kWardens && !warden; ++k)
            if (BeginsWith(post, kFirstWardenLine + k, 8)) {
                AddAction<kAppoint>(menu, Line(863 + k), 6);
                warden = true;
            }
        if (!warden && BeginsWith(post, kCaptainLine, 4)) AddAction<kAppoint>(menu, Line(868), 7);
        else if (!warden && BeginsWith(post, kElderLine, 4)) AddAction<kAppoint>(menu, Line(869), 8);
    }
    AddPlain(menu, Line(857));
}

// ---- drawing --------------------------------------------------------------------------------

void CPersonWnd::DrawOrgHeader() {
    auto draw = [&](int x, int y, const char* text) { DrawOrgText(m_x + x, m_y + y, text, kWhite); };
    auto value = [&](int x, int y, int32_t v) {
        // Sixteen bytes are enough for any 32-bit value, whose longest form is "-2147483648" with
        // 11 characters.
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(v));
        draw(x, y, text);
    };
    draw(15, 70, ShownLine(605));
    draw(20, 95, ShownLine(511));
    draw(82, 95, m_orgName);
    draw(20, 114, ShownLine(512));
    draw(82, 114, m_orgPostText);
    draw(20, 133, ShownLine(513));
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", int(m_orgValues[8]), int(m_orgValues[9]));
    draw(82, 133, text);
    draw(20, 152, ShownLine(609));
    value(82, 152, m_orgValue609);
    draw(15, 177, ShownLine(610));
    // Labels with their header values: D, E, B, G on the left; A, F, C, H on the right.
    struct Row {
        int line, x, y, valueX, value;
    };
    const Row rows[8] = {{611, 20, 203, 85, 3}, {612, 20, 222, 85, 4}, {613, 20, 241, 85, 1}, {614, 20, 260, 85, 6},
                         {615, 160, 203, 224, 0}, {616, 160, 222, 224, 5}, {617, 160, 241, 224, 2}, {618, 160, 260, 224, 7}};
    for (const Row& r : rows) {
        draw(r.x, r.y, ShownLine(r.line));
        value(r.valueX, r.y, m_orgValues[r.value]);
    }
}

void CPersonWnd::DrawOrgLists(WCanvas& canvas) {
    char text[32];
    // Rows are placed relative to the first one shown: with top 4, row 6 is drawn at 330 + 18 * 2
    // = 366.
    auto rowY = [](int row, int top) { return kRowsTop + kRowHeight * (row - top); };
    if (m_orgSubPage == 0) {
        m_memberScroll->Render(canvas);
        DrawOrgText(m_x + 35, m_y + 312, ShownLine(619), kWhite);
        DrawOrgText(m_x + 110, m_y + 312, ShownLine(620), kWhite);
        DrawOrgText(m_x + 170, m_y + 312, ShownLine(208), kWhite);
        DrawOrgText(m_x + 238, m_y + 312, ShownLine(174), kWhite);
        for (int row = m_memberTop; row >= 0 && row < m_memberTop + kOrgRows && row < kMaxMembers; ++row) {
            const COrgMember& m = m_members[row];
            // The first free record ends the list, so drawing may stop here.
            if (m.id == 0) break;
            const int y = m_y + rowY(row, m_memberTop);
            const bool selected = row == m_selectedMember;
            // The selection changes the colour but keeps the online state visible: light against
            // blue when chosen, white against grey otherwise.
            const int colour = selected ? (m.online ? kLight : kBlue) : (m.online ? kWhite : kGrey);
            DrawOrgText(m_x + 22, y, m.name, colour);
            if (std::strncmp(m.postText, kNoPost, 4) == 0)
                DrawOrgText(m_x + 133 - int(std::strlen(ShownLine(507))) * 7 / 2, y, ShownLine(507), colour);
            else
                DrawOrgText(m_x + 133 - int(std::strlen(m.postText)) * 7 / 2, y, m.postText, colour);
            DrawOrgText(m_x + 180, y, m.classText, colour);
            std::snprintf(text, sizeof text, "%d", int(m.level));
            DrawOrgText(m_x + 242, y, text, colour);
            if (selected) canvas.SetPos(m_x + 20, y - 2).Draw(m_selectionBar, kDrawOpaque);
        }
    } else if (m_orgSubPage == 1) {
        m_joinScroll->Render(canvas);
        DrawOrgText(m_x + 35, m_y + 312, ShownLine(424), kWhite);
        DrawOrgText(m_x + 120, m_y + 312, ShownLine(208), kWhite);
        DrawOrgText(m_x + 190, m_y + 312, ShownLine(174), kWhite);
        for (int row = m_joinTop; row >= 0 && row < m_joinTop + kOrgRows && row < kMaxJoinRequests; ++row) {
            const COrgJoinRequest& r = m_joinRequests[row];
            if (r.id == 0) break;
            const int y = m_y + rowY(row, m_joinTop);
            const bool selected = row == m_selectedJoin;
            const int colour = selected ? kBlue : kWhite;
            DrawOrgText(m_x + 22, y, r.name, colour);
            DrawOrgText(m_x + 120, y, r.text, colour);
            std::snprintf(text, sizeof text, "%d", int(r.value));
            DrawOrgText(m_x + 180, y, text, colour);
            if (selected) canvas.SetPos(m_x + 20, y - 2).Draw(m_selectionBar, kDrawOpaque);
        }
    } else {
        m_noteScroll->Render(canvas);
        if (m_noteView->m_text[0]) m_noteView->DrawAt(canvas, m_x, m_y);
    }
}

void CPersonWnd::DrawOrgPage(WCanvas& canvas) {
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_joinMenu}) {
        // The hover area is given in screen position and set again on each draw, so that it
        // follows the window when it is moved.
        menu->SetHoverArea(m_x, m_y, m_width, m_height);
        menu->Draw(canvas);
    }
    for (int tab = 0; tab < 3; ++tab)
        DrawOrgText(m_x + kTabTextX[tab], m_y + 292, ShownLine(kTabLines[tab]), tab == m_orgSubPage ? kLight : kTabOther);
    DrawOrgHeader();
    DrawOrgLists(canvas);
    for (int i = 0; i < m_activeButtonCount; ++i) m_activeButtons[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
}

// ---- input ----------------------------------------------------------------------------------

int CPersonWnd::OrgLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y) {
    if (y > 291 && y < 308)
        for (int tab = 0; tab < 3; ++tab)
            if (x >= kTabLeft[tab] && x <= kTabRight[tab]) {
                // Data is requested only on a change of tab. Clicking the open tab refreshes the
                // page without asking the server again.
                if (tab != m_orgSubPage) DialogSendCommand(kTabRequests[tab]);
                m_orgSubPage = tab;
                RefreshPage(2);
                m_dirty = 1;
                return 1;
            }
    // Only the rows shown take a click: a member or request below them is not the player's choice.
    const bool inRows = x > 22 && x < 277 && y > 329 && y < 440 && (y - kRowsTop) / kRowHeight < kOrgRows;
    if (m_orgSubPage == 0) {
        RefreshPage(2);
        // The menus get the click before the bar and the rows, because an open menu can lie over
        // them and a click on it must not also choose the member underneath.
        if (m_memberMenu->Click(this, int(lParam)) > 0 || m_appointMenu->Click(this, int(lParam)) > 0) return 1;
        if (m_memberScroll->OnLButtonDown(wParam, lParam)) return 1;
        if (inRows) {
            // The scroll offset turns the visible row into a list row: y 370 with m_memberTop 3
            // gives 2 + 3 = 5.
            const int row = (y - kRowsTop) / kRowHeight + m_memberTop;
            if (row >= 0 && row < kMaxMembers && m_members[row].id != 0) {
                m_selectedMember = row;
                m_memberPicked = 1;
            }
            // A click on an empty row is taken too, but leaves the choice as it was.
            return 1;
        }
        if (x > 30 && x < 255 && y > 310 && y < 330) {
            // The columns end at x 114, 169 and 239. The name column gives 1, which SortMembers
            // ignores.
            SortMembers(x <= 114 ? 1 : x <= 169 ? 2 : x <= 239 ? 3 : 4);
            return 1;
        }
    } else if (m_orgSubPage == 1) {
        RefreshPage(2);
        if (m_joinMenu->Click(this, int(lParam)) > 0) return 1;
        if (m_joinScroll->OnLButtonDown(wParam, lParam)) return 1;
        // Only the rows take the click: the accept and refuse buttons below them stay usable.
        if (inRows) {
            const int row = (y - kRowsTop) / kRowHeight + m_joinTop;
            if (row >= 0 && row < kMaxJoinRequests && m_joinRequests[row].id != 0) {
                m_selectedJoin = row;
                m_joinPicked = 1;
            }
            return 1;
        }
    } else {
        if (m_noteScroll->OnLButtonDown(wParam, lParam)) return 1;
        RefreshPage(2);
    }
    // The value -1 tells the caller that this page did not use the click.
    return -1;
}

int CPersonWnd::OrgButtonUp(WPARAM wParam, LPARAM lParam) {
    CScrollBar* bar = m_orgSubPage == 0 ? m_memberScroll : m_orgSubPage == 1 ? m_joinScroll : m_noteScroll;
    return bar->OnLButtonUp(wParam, lParam);
}

int CPersonWnd::OrgMouseMove(WPARAM wParam, LPARAM lParam, int x, int y) {
    if (m_orgSubPage == 0) {
        // The scroll bar comes first, so a move it takes never reaches the menus or the hints.
        if (m_memberScroll->OnMouseMove(wParam, lParam)) return 1;
        // The menus call back here when the hovered point changes; that call only tracks the
        // submenu.
        if (!m_inMenuMove) {
            // Without this flag the menu's hover callback would re-enter here and call the menu's
            // OnMouseMove again from within itself.
            m_inMenuMove = 1;
            m_memberMenu->OnMouseMove(this, int(lParam));
            m_inMenuMove = 0;
        }
        if (m_memberMenu->IsOpen() && m_memberMenu->m_hot) {
            // Hovering the first item opens the submenu beside it; another item closes it.
            if (m_memberMenu->m_hovered == 0) {
                // The submenu opens at the right edge of the member menu. An open one is not
                // opened again on each move, and an empty one is not shown.
                if (!m_appointMenu->IsOpen() && m_appointMenu->m_count > 0)
                    m_appointMenu->OpenAt(m_memberMenu->m_x + m_memberMenu->m_width, m_memberMenu->m_y);
            } else if (m_memberMenu->m_hovered > 0) {
                m_appointMenu->m_open = 0;
            }
        }
        // While the menu is open it takes the move, so no sorting hint appears for a heading
        // behind it.
        if (m_memberMenu->IsOpen()) return 1;
        if (x > 110 && x < 255 && y > 310 && y < 330) {
            if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr) {
                box->SetAnchor(MouseY(lParam) + 15, MouseY(lParam) + 15, MouseX(lParam) - 50, 1);
                // The limits 170 and 240 match the column ends used by the header click. The name
                // column has no hint because it does not sort.
                const char* hint = x < 170 ? "Sort by post" : x < 240 ? "Sort by Class" : "Sort by Level";
                CopyTextCut(box->m_text, sizeof box->m_text, Shown(hint));
            }
            return 1;
        }
    } else if (m_orgSubPage == 1) {
        if (m_joinScroll->OnMouseMove(wParam, lParam)) return 1;
        if (!m_inMenuMove) {
            m_inMenuMove = 1;
            m_joinMenu->OnMouseMove(this, int(lParam));
            m_inMenuMove = 0;
        }
    } else {
        if (m_noteScroll->OnMouseMove(wParam, lParam)) return 1;
    }
    return -1;
}

int CPersonWnd::OrgRButtonDown(LPARAM lParam, int x, int y) {
    if (m_orgSubPage == 0) {
        // The menu is for a member the player sees: the six rows shown, not the one below them.
        if (!(x > 19 && x < 224 && y > 329 && y < 456) || (y - kRowsTop) / kRowHeight >= kOrgRows) return -1;
        const int row = (y - kRowsTop) / kRowHeight + m_memberTop;
        if (row < 0 || row >= kMaxMembers || m_members[row].id == 0) return -1;
        const COrgMember& m = m_members[row];
        if (m.id != m_infoMemberId) {
            m_selectedMember = row;
            m_memberPicked = 1;
            Send("org info %d\r\n", int(m.id));
            m_infoMemberId = m.id;
        }
        const char* post = m.postText;
        const bool hero = HeroIs(m.id);
        constexpr auto kItem = &CPersonWnd::OnMemberMenuItem;
        constexpr auto kAppoint = &CPersonWnd::OnAppointItem;
        // The reduced menus of a deputy (8) and a protector (7): the removal entries they may use.
        auto addRemovals = [&]() {
            // The numbers 5 and 6 stand for other entries than in BuildAppointMenu, but
            // OnAppointItem treats 5 to 8 alike, so both menus send the same removal.
            if (BeginsWith(post, kCaptainLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(868), 5);
            else if (BeginsWith(post, kElderLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(869), 6);
            AddPlain(m_appointMenu, Line(857));
        };
        if (m_orgPost == 9) {
            // The submenu depends on the member's present post, so both menus are rebuilt on each
            // right click.
            BuildMemberMenu(m.id);
            BuildAppointMenu(post);
            if (!hero) OpenMenu(m_memberMenu, lParam);
        } else if (m_orgPost == 8 && !BeginsWith(post, kLeaderLine, 4) && !hero) {
            // A deputy gets the banish entry but no demise, and cannot open the menu on the leader
            // or on himself.
            m_memberMenu->Clear();
            AddPlain(m_memberMenu, Line(485), true);
            AddAction<kItem>(m_memberMenu, Line(486), 1);
            AddAction<kItem>(m_memberMenu, ShownLine(181), 3);
            AddPlain(m_memberMenu, ShownLine(18));
            m_appointMenu->Clear();
            // Only posts the member does not hold already are offered. The deputy's own post is
            // missing from the list, since only the leader's menu can give it.
            if (!EndsWith(post, kProtectorLine, 9)) AddAction<kAppoint>(m_appointMenu, Line(kProtectorLine), 2);
            if (!BeginsWith(post, kCaptainLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(kCaptainLine), 3);
            if (!BeginsWith(post, kElderLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(kElderLine), 4);
            if (EndsWith(post, kProtectorLine)) AddAction<kAppoint>(m_appointMenu, ShownLine(884), 6);
            addRemovals();
            OpenMenu(m_memberMenu, lParam);
        } else if (m_orgPost == 7 && !BeginsWith(post, kLeaderLine, 4) && !BeginsWith(post, kDeputyLine, 6) &&
                   !EndsWith(post, kProtectorLine) && !hero) {
            // A protector may neither banish nor appoint another protector. The menu opens only
            // for members below that post and offers captain and elder.
            m_memberMenu->Clear();
            AddPlain(m_memberMenu, Line(485), true);
            AddAction<kItem>(m_memberMenu, ShownLine(181), 3);
            AddPlain(m_memberMenu, ShownLine(18));
            m_appointMenu->Clear();
            if (!BeginsWith(post, kCaptainLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(kCaptainLine), 3);
            if (!BeginsWith(post, kElderLine, 4)) AddAction<kAppoint>(m_appointMenu, Line(kElderLine), 4);
            addRemovals();
            OpenMenu(m_memberMenu, lParam);
        }
        // The click counts as used even when the player's post allows no menu, since the member
        // was still chosen or asked about.
        return 1;
    }
    if (m_orgSubPage == 1) {
        if (!(x > 22 && x < 224 && y > 329 && y < 456) || (y - kRowsTop) / kRowHeight >= kOrgRows) return -1;
        const int row = (y - kRowsTop) / kRowHeight + m_joinTop;
        if (row < 0 || row >= kMaxJoinRequests || m_joinRequests[row].id == 0) return -1;
        if (m_joinRequests[row].id != m_infoJoinId) {
            m_selectedJoin = row;
            m_joinPicked = 1;
            m_infoJoinId = m_joinRequests[row].id;
        }
        // Posts from elder (5) upwards may answer requests. Others can choose the row but get no
        // menu.
        if (m_orgPost >= 5) {
            m_joinMenu->Clear();
            // The arguments 1 and 2 are the answers AnswerJoin expects, accept and refuse.
            AddAction<&CPersonWnd::OnJoinMenuItem>(m_joinMenu, Line(475), 1);
            AddAction<&CPersonWnd::OnJoinMenuItem>(m_joinMenu, Line(476), 2);
            AddPlain(m_joinMenu, Line(19));
            OpenMenu(m_joinMenu, lParam);
        }
        return 1;
    }
    return -1;
}
