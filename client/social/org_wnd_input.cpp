// The organisation window's input: the mouse handlers, the buttons, the member, appoint,
// applicant and research menus (which items each own rank gets), the questions asked through
// the confirmation window, the member sorts and every command line the window sends.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <utility>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/net_client.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/find_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/org_wnd.h"
#include "client/social/send_line.h"
#include "client/social/word_filter.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/message_wnd.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"

namespace {

// Bars are offered mouse events in this order. A press goes to the first bar that takes it and
// stops there, while moves and releases go through the whole list.
constexpr int kScrollOrder[COrgWnd::kBarCount] = {COrgWnd::kMemberBar, COrgWnd::kApplicantBar, COrgWnd::kList1Bar,
                                                  COrgWnd::kWarBar,    COrgWnd::kRankingBar,   COrgWnd::kList2Bar,
                                                  COrgWnd::kNotesBar};
constexpr char kSensitiveWords[] = "Sensitive Words!";
constexpr int kNineBytes = 9;

// Button callbacks carry no window pointer, so they find the window through the global game
// object. The result is null while there is no game or no window, and callers must test it.
COrgWnd* Org() { return g_winGame ? g_winGame->m_orgWnd : nullptr; }

// The button's index is a template argument because the callback itself takes none. Each index
// therefore gets its own function, and all of them end in PressAction.
template <int ButtonIndex>
void OnButton() {
    if (COrgWnd* w = Org()) w->PressAction(ButtonIndex);
}

// The fold runs once for each index from 0 up to the count that WireButtons passes. Slots without
// a button are skipped, and both arms are cast to void so that the conditional has one type.
template <int... I>
void WireAll(CImageButton* const* buttons, std::integer_sequence<int, I...>) {
    ((buttons[I] ? (void)(buttons[I]->m_onClick = OnButton<I>) : (void)0), ...);
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

// The first-byte test keeps an empty language line from matching an empty title, which strncmp
// alone would report as equal. A line shorter than the byte count matches only a title identical
// to it, since the terminator is compared too.
bool Begins(const char* title, const char* line, size_t bytes) {
    return line[0] != 0 && std::strncmp(title, line, bytes) == 0;
}

// The nine bytes that end where the title ends, against line 71 over nine bytes; a title of
// fewer than nine bytes never matches.
bool EndsWithLine71(const char* title) {
    // A 12-byte title is compared from offset 3, so exactly its last nine bytes count. A line
    // shorter than nine bytes cannot match, because its terminator meets a real byte of the title.
    const size_t n = std::strlen(title);
    if (n < kNineBytes) return false;
    const char* line = Shown(71);
    return line[0] != 0 && std::strncmp(title + n - kNineBytes, line, kNineBytes) == 0;
}

// The class of a post title for the post sort; later tests win.
int PostClass(const char* title) {
    int c = 0;
    if (Begins(title, LanguageLine(851), 4)) c = 5;
    if (Begins(title, LanguageLine(852), 6)) c = 4;
    const size_t n = std::strlen(title);
    const char* line71 = LanguageLine(71);
    // Both length tests are needed: the first keeps the offset from going below the title's start,
    // the second makes sure that four real bytes of the line are compared. Only four bytes count
    // here, against nine in EndsWithLine71.
    if (n >= 4 && std::strlen(line71) >= 4 && std::strncmp(title + n - 4, line71, 4) == 0) c = 3;
    if (Begins(title, LanguageLine(854), 4)) c = 2;
    if (Begins(title, LanguageLine(853), 4)) c = 1;
    return c;
}

// All four edges belong to the rectangle, so a point at x equal to right is still inside.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// A menu item with its action; action 0 adds an item that does nothing.
void AddMenuItem(CPopupMenu* menu, const char* text, int action, bool arrow = false) {
    // A full menu drops further items silently, which also keeps the callback and argument writes
    // below within their arrays.
    if (menu->m_count >= CPopupMenu::kMaxItems) return;
    if (action) {
        // The callback and its argument go into the slot at the current count, so they must be
        // stored before AddItem appends the row they belong to.
        menu->m_callbacks[menu->m_count] = PopupMethod<COrgWnd, &COrgWnd::RunMenuAction>();
        menu->m_args[menu->m_count] = action;
    }
    menu->AddItem(text, arrow ? 1 : 0);
}

// A menu filled from its items' language lines and actions.
struct MenuLine {
    int line;
    int action;
    bool arrow = false;
};
void FillMenu(CPopupMenu* menu, std::initializer_list<MenuLine> items) {
    // The old items go first, so the same menu can be filled again at each opening.
    menu->Clear();
    for (const MenuLine& item : items) AddMenuItem(menu, LanguageLine(item.line), item.action, item.arrow);
}

// Without a hero this gives 0, which no selected member can equal, since SelectedMember treats id
// 0 as an empty slot.
int32_t HeroId() { return g_heroCharacter ? g_heroCharacter->id : 0; }

// Opens a menu at a point. The menu forgets the last point it was moved to, so that the next
// move tracks its submenu even when the mouse has not moved since the menu was last open.
void OpenMenu(CPopupMenu* menu, int x, int y) {
    menu->m_lastWindow = nullptr;
    master_sys::OpenMenuInGameArea(*menu, x, y);
}

// A date of a details box (UTC).
bool UtcDate(int32_t seconds, int* year, int* month, int* day) {
    const time_t t = time_t(seconds);
    std::tm parts{};
    // gmtime_r fills the local struct, with years counted from 1900 and months from 0, hence the
    // two corrections below. Zero seconds gives 1970, 1, 1. On failure the outputs are left
    // untouched and the callers leave the row out.
    if (!gmtime_r(&t, &parts)) return false;
    *year = parts.tm_year + 1900;
    *month = parts.tm_mon + 1;
    *day = parts.tm_mday;
    return true;
}

}  // namespace

// ---- buttons -------------------------------------------------------------------------------

void COrgWnd::WireButtons() { WireAll(m_buttonList, std::make_integer_sequence<int, kButtonCount>{}); }

// Numbers in these commands go out in hexadecimal where the format has %x followed by #. With NPC
// id 16 and a selected war of id 26, a war button sends "talk 10# war.1a#".
void COrgWnd::PressAction(int button) {
    switch (button) {
        case kClose: Show(false); break;
        case kExit: SendSocialLine("talk %x# exit", unsigned(m_npcId)); break;
        case kFindPlayer: ToggleFindWnd(-1, true); break;
        case kMembersButton:
            m_membersView = 1;
            // The flag marks data that still has to be asked for. It is cleared once the request
            // is sent, so coming back to the list does not ask again; the applicants button below
            // asks at every press.
            if (m_tabRequest[kMembersPage]) {
                SendSocialLine("talk %x# info", unsigned(m_npcId));
                m_tabRequest[kMembersPage] = 0;
            }
            m_dirty = 1;
            LayoutPage();
            break;
        case kApplicantsButton:
            m_membersView = 0;
            SendSocialLine("talk %x# apply", unsigned(m_npcId));
            m_dirty = 1;
            LayoutPage();
            break;
        case kDonate:
            // The amount has to be put into the line before ClearText empties the box.
            SendSocialLine("talk %x# savings.%s", unsigned(m_npcId), m_donationBox->m_text);
            m_donationBox->ClearText();
            ClearInputFocus();
            break;
        case kList1:
        case kList2:
            m_learnList = button == kList1 ? 0 : 1;
            LayoutPage();
            break;
        case kLearn: Learn(); break;
        case kNote1: SendSocialLine("talk %x# note.1", unsigned(m_npcId)); break;
        case kNote2: SendSocialLine("talk %x# note.2", unsigned(m_npcId)); break;
        case kEditNotes:
            // This tests the state that OnLButtonDown recorded just before the press, not the
            // present focus, so the button works as a toggle: notes that were being edited are
            // released, otherwise the edit control takes the keyboard.
            if (m_notesWereEditing) {
                ClearInputFocus();
                m_notesEdit->m_focused = 0;
            } else {
                ClearInputFocus();
                SetInputFocus(m_notesEdit, 1);
                m_notesEdit->m_focused = 1;
                m_notesEdit->m_redrawAll = 1;
            }
            m_dirty = 1;
            break;
        case kSubmitNotes: SubmitNotes(); break;
        case kWar0:
        case kWar1:
            if (m_selectedWar >= 0 && m_selectedWar < kWars)
                SendSocialLine("talk %x# war.%x#", unsigned(m_npcId), unsigned(m_wars[m_selectedWar].id));
            break;
        default: break;
    }
}

// Gives null when nothing is selected, the index is out of range or the slot is empty (id 0). List
// and selection are both picked by m_learnList and must stay paired.
const COrgWnd::ResearchItem* COrgWnd::SelectedResearch() const {
    const int selected = m_learnList == 0 ? m_selected1 : m_selected2;
    const ResearchItem* list = m_learnList == 0 ? m_list1 : m_list2;
    if (selected < 0 || selected >= kResearchSlots || list[selected].id == 0) return nullptr;
    return &list[selected];
}

void COrgWnd::Learn() {
    if (const ResearchItem* item = SelectedResearch()) {
        // In this mode the line names the list, counted from 1: item 5 of the second list with NPC
        // id 16 goes out as "learn3 2 10# 5". The other form has no list number and takes its id
        // from the first list.
        if (m_learnMode)
            SendSocialLine("learn3 %d %x# %d", m_learnList == 0 ? 1 : 2, unsigned(m_npcId), int(item->id));
        else if (m_selected1 >= 0 && m_selected1 < kResearchSlots && m_list1[m_selected1].id != 0)
            SendSocialLine("learn %x# ! %d", unsigned(m_npcId), int(m_list1[m_selected1].id));
    }
    ClearInputFocus();
}

// Builds the complete command in the caller's buffer and returns its length without the
// terminator. A result of 0 means that not even the prefix fitted, and the buffer then holds an
// empty string if it has any room. Text that is too long is cut, not refused.
size_t COrgWnd::BuildNotesLine(char* out, size_t size, int32_t npcId, int kind, const char* text) {
    if (!out || size == 0) return 0;
    out[0] = 0;
    // The whole line, CR LF included, stays within what the network client sends as one line.
    const size_t limit = size < CNetClient::kMaxSend + 1 ? size - 1 : CNetClient::kMaxSend;
    // The kind counts from 0 in the window but from 1 in the command, so kind 0 with NPC id 16
    // starts the line "talk 10# note.1.".
    int n = std::snprintf(out, size, "talk %x# note.%d.", unsigned(npcId), kind + 1);
    // snprintf returns the length it wanted to write, so this also catches a prefix cut short by a
    // small buffer. The 2 keeps room for CR LF.
    if (n < 0 || size_t(n) + 2 > limit) {
        out[0] = 0;
        return 0;
    }
    size_t length = size_t(n);
    for (const char* p = text ? text : ""; *p;) {
        const char* piece = p;
        size_t bytes = 1;
        // The command line itself ends in CR LF, so a line break within the text travels as the
        // two characters ^N: "a", newline, "b" becomes "a^Nb".
        if (*p == '\n') {
            piece = "^N";
            bytes = 2;
        } else if ((unsigned char)(*p) >= 0x80 && p[1] != 0) {
            // A high byte that is the last one of the text is copied alone, since taking two would
            // carry the pointer past the terminator.
            bytes = 2;  // a double-byte character stays whole
        }
        // The piece is dropped whole when it and the CR LF no longer fit, so the cut never leaves
        // half a ^N or half a double-byte pair.
        if (length + bytes + 2 > limit) break;
        std::memcpy(out + length, piece, bytes);
        length += bytes;
        // The source moves by what was read, not by what was written: a newline is one byte here
        // although it filled two in the line.
        p += *p == '\n' ? 1 : bytes;
    }
    // The tests above kept two bytes free under the limit, and the limit is at least one below the
    // buffer size, so the terminator fits as well.
    out[length++] = '\r';
    out[length++] = '\n';
    out[length] = 0;
    return length;
}

void COrgWnd::SubmitNotes() {
    const char* text = m_notesEdit->m_text;
    // A banned word stops the submission before anything is sent or changed, so the text and the
    // keyboard focus stay as they were and the player can correct it.
    if (g_winGame && g_winGame->ContainsBannedWord(text)) {
        if (g_dialogServices.showNotice) g_dialogServices.showNotice(kSensitiveWords);
        return;
    }
    // One byte more than the longest line, for the terminator; BuildNotesLine takes its limit from
    // this size.
    char line[CNetClient::kMaxSend + 1];
    const size_t length = BuildNotesLine(line, sizeof line, m_npcId, m_notesKind, text);
    // The line goes straight to SendCommand with its length because it already ends in CR LF. The
    // formats given to SendSocialLine in this file carry no line end.
    if (length > 0) SendCommand(line, int(length));
    ClearInputFocus();
    m_notesEdit->m_focused = 0;
    m_dirty = 1;
}

// ---- menus ---------------------------------------------------------------------------------

const COrgWnd::Member* COrgWnd::SelectedMember() const {
    // Callers get null for no selection, an index out of range or an empty slot, so a result that
    // is not null is a filled record.
    if (m_selectedMember < 0 || m_selectedMember >= kMembers || m_members[m_selectedMember].id == 0) return nullptr;
    return &m_members[m_selectedMember];
}

const COrgWnd::Applicant* COrgWnd::SelectedApplicant() const {
    if (m_selectedApplicant < 0 || m_selectedApplicant >= kApplicants || m_applicants[m_selectedApplicant].id == 0)
        return nullptr;
    return &m_applicants[m_selectedApplicant];
}

// The member menu for own rank 9. It stays empty without a selection or on the hero's own row, and
// BuildMemberMenus then reports that there is nothing to open.
void COrgWnd::BuildMemberMenu() {
    m_memberMenu->Clear();
    const Member* m = SelectedMember();
    if (!m || m->id == HeroId()) return;
    // The arrow item has no action of its own. It must stay the first item, because TrackSubmenu
    // opens the appoint menu for item 0.
    AddMenuItem(m_memberMenu, Shown(485), 0, true);
    AddMenuItem(m_memberMenu, Shown(486), kBanish);
    // Only the wording depends on m_demise. The action is the same, and RunMenuAction picks its
    // question by the same flag.
    AddMenuItem(m_memberMenu, Shown(m_demise ? 855 : 883), kDemise);
    AddMenuItem(m_memberMenu, Shown(18), 0);
}

void COrgWnd::BuildAppointMenu() {
    m_appointMenu->Clear();
    const Member* m = SelectedMember();
    if (!m) return;
    AddMenuItem(m_appointMenu, LanguageLine(852), kAppoint1);
    AddMenuItem(m_appointMenu, LanguageLine(71), kAppoint2);
    AddMenuItem(m_appointMenu, LanguageLine(854), kAppoint3);
    AddMenuItem(m_appointMenu, LanguageLine(853), kAppoint4);
    // Zero means that no dismissal line has been found. The tests run from the first match on, so
    // the menu gets at most one dismiss item, worded for the post the member holds.
    int dismiss = 0;
    if (Begins(m->title, LanguageLine(852), 6)) {
        dismiss = 856;
    } else {
        for (int i = 0; i < 5 && !dismiss; ++i)
            if (Begins(m->title, LanguageLine(858 + i), 8)) dismiss = 863 + i;
    }
    if (!dismiss && Begins(m->title, LanguageLine(854), 4)) dismiss = 868;
    if (!dismiss && Begins(m->title, LanguageLine(853), 4)) dismiss = 869;
    if (dismiss) AddMenuItem(m_appointMenu, LanguageLine(dismiss), kDismiss);
    AddMenuItem(m_appointMenu, LanguageLine(857), 0);
}

// Fills the member menu and its appoint submenu for the selected member according to the player's
// own rank, and tells whether there is a menu to open. Ranks other than 7, 8 and 9 get none.
bool COrgWnd::BuildMemberMenus() {
    // Both menus are emptied before any early return, so items built for another member cannot
    // linger.
    m_memberMenu->Clear();
    m_appointMenu->Clear();
    const Member* m = SelectedMember();
    if (!m) return false;
    const char* title = m->title;
    const bool captain = Begins(title, LanguageLine(854), 4);
    const bool elder = Begins(title, LanguageLine(853), 4);
    switch (m_ownRank) {
        case 9:
            BuildMemberMenu();
            BuildAppointMenu();
            break;
        case 8: {
            if (Begins(title, Shown(851), 4) || m->id == HeroId()) return false;
            const bool warden = EndsWithLine71(title);
            AddMenuItem(m_memberMenu, Shown(485), 0, true);
            AddMenuItem(m_memberMenu, Shown(486), kBanish);
            AddMenuItem(m_memberMenu, Shown(18), 0);
            // A post the member already holds is not offered again; its dismissal is offered
            // further down instead.
            if (!warden) AddMenuItem(m_appointMenu, LanguageLine(71), kAppoint2);
            if (!captain) AddMenuItem(m_appointMenu, LanguageLine(854), kAppoint3);
            if (!elder) AddMenuItem(m_appointMenu, LanguageLine(853), kAppoint4);
            if (warden) AddMenuItem(m_appointMenu, Shown(884), kDismiss);
            if (captain)
                AddMenuItem(m_appointMenu, LanguageLine(868), kDismiss);
            else if (elder)
                AddMenuItem(m_appointMenu, LanguageLine(869), kDismiss);
            AddMenuItem(m_appointMenu, LanguageLine(857), 0);
            break;
        }
        case 7:
            if (Begins(title, LanguageLine(851), 4) || Begins(title, LanguageLine(852), 6) || EndsWithLine71(title))
                return false;
            AddMenuItem(m_memberMenu, Shown(485), 0, true);
            AddMenuItem(m_memberMenu, Shown(18), 0);
            if (!captain) AddMenuItem(m_appointMenu, LanguageLine(854), kAppoint3);
            if (!elder) AddMenuItem(m_appointMenu, LanguageLine(853), kAppoint4);
            if (captain)
                AddMenuItem(m_appointMenu, LanguageLine(868), kDismiss);
            else if (elder)
                AddMenuItem(m_appointMenu, LanguageLine(869), kDismiss);
            AddMenuItem(m_appointMenu, LanguageLine(857), 0);
            break;
        default: return false;
    }
    // Rank 9 reaches this with an empty menu when the selected member is the hero, and the caller
    // must not open it then.
    return m_memberMenu->m_count > 0;
}

// Hands the command and its question to the game's shared confirmation window. Nothing is sent
// from here, so the command must be a finished line with its own CR LF.
void COrgWnd::Ask(const char* okLine, const char* question) {
    if (!g_winGame) return;
    // A reference to the game's pointer, so that a window created here on first use is kept for
    // later questions.
    CMessageWnd*& confirm = g_winGame->m_messageWnd;
    if (!confirm) confirm = new CMessageWnd(g_hInstance, 0, 0, 0, 0);
    confirm->Ask(okLine, question);
}

// Runs the action stored with a menu item. Appointing, dismissing, banishing, demise and
// abandoning go through Ask; accepting, refusing and choosing research are sent at once. The
// selection is looked up again here, so an action whose row has meanwhile become empty does
// nothing.
void COrgWnd::RunMenuAction(int action) {
    // A submenu's item closes the menu it hangs from as well.
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_researchMenu, m_researchSubmenu}) menu->m_open = 0;
    char line[160], question[CMessageWnd::kQuestionBytes + 1];
    const unsigned npc = unsigned(m_npcId);
    switch (action) {
        case kAppoint1:
        case kAppoint2:
        case kAppoint3:
        case kAppoint4:
        case kDismiss:
        case kBanish:
        case kDemise: {
            const Member* m = SelectedMember();
            if (!m) return;
            char name[sizeof m->name];
            std::memcpy(name, m->name, sizeof name);
            // This relies on the order of the action constants: the four appoint actions are
            // consecutive, and the other three of this group come after them.
            if (action <= kAppoint4) {
                const int post = action - kAppoint1 + 1;
                std::snprintf(line, sizeof line, "org appoint %d.%d\r\n", int(m->id), post);
                FormatLanguageLine(question, sizeof question, 870 + post, nullptr, name);
            } else if (action == kDismiss) {
                // Dismissal uses the NPC form of the command, with the fixed number 5 after the
                // member's id.
                std::snprintf(line, sizeof line, "talk %x# appoint.%d.5\r\n", npc, int(m->id));
                FormatLanguageLine(question, sizeof question, 876, nullptr, name, m->title);
            } else if (action == kBanish) {
                std::snprintf(line, sizeof line, "talk %x# banish.%d\r\n", npc, int(m->id));
                FormatLanguageLine(question, sizeof question, 901, nullptr, name);
            } else {
                std::snprintf(line, sizeof line, "talk %x# demise.%d\r\n", npc, int(m->id));
                if (m_demise == 0)
                    FormatLanguageLine(question, sizeof question, 875, nullptr, name);
                else
                    FormatLanguageLine(question, sizeof question, 870, nullptr);
            }
            Ask(line, question);
            break;
        }
        case kAccept:
        case kRefuse:
            if (const Applicant* a = SelectedApplicant())
                SendSocialLine(action == kAccept ? "talk %x# accept.%d" : "talk %x# refuse.%d", npc, int(a->id));
            break;
        case kResearch0:
        case kResearch1:
        case kResearch2:
        case kResearch3:
            // The last number is the distance from kResearch0, so the four constants must stay
            // consecutive and send 0 to 3. The id comes from the first list, the only one with a
            // research menu.
            if (m_selected1 >= 0 && m_selected1 < kResearchSlots && m_list1[m_selected1].id != 0)
                SendSocialLine("talk %x# research.%d.%d", npc, int(m_list1[m_selected1].id), action - kResearch0);
            break;
        case kAbandon:
            // Giving up research is confirmed first, so the line is kept for Ask and carries its
            // own CR LF.
            if (m_selected1 >= 0 && m_selected1 < kResearchSlots && m_list1[m_selected1].id != 0) {
                const ResearchItem& item = m_list1[m_selected1];
                std::snprintf(line, sizeof line, "talk %x# abandon.%d\r\n", npc, int(item.id));
                FormatLanguageLine(question, sizeof question, 484, nullptr, item.name);
                Ask(line, question);
            }
            break;
        default: break;
    }
}

// ---- sorting -------------------------------------------------------------------------------

void COrgWnd::SwapMembers(int a, int b) {
    // An index outside the array leaves the list unchanged.
    if (a < 0 || b < 0 || a >= kMembers || b >= kMembers) return;
    const Member held = m_members[a];
    m_members[a] = m_members[b];
    m_members[b] = held;
}

// A bubble sort over the first MemberCount() records. Kind 1 sorts by post, kind 2 by
// contribution, and other values change nothing. Equal neighbours are not swapped, so members of
// one post class keep their order from an earlier sort by contribution.
void COrgWnd::SortMembers(int kind) {
    const int n = MemberCount();
    auto outOfOrder = [&](const Member& first, const Member& second) {
        // True asks for a swap. A member of class 1 standing before one of class 4 is out of
        // order, so the higher class moves up.
        if (kind == 1) return PostClass(first.title) < PostClass(second.title);
        // Direction 1 puts the largest contribution first, any other value the smallest.
        return m_sortDirection == 1 ? first.contribution < second.contribution : first.contribution > second.contribution;
    };
    if (kind != 1 && kind != 2) return;
    // The selection stays with the member chosen, wherever the sort puts him.
    const Member* chosen = SelectedMember();
    // The id is kept, not the pointer: swapping copies whole records between slots, so the pointer
    // would end up at whoever now stands in that slot.
    const int32_t chosenId = chosen ? chosen->id : 0;
    // Each pass carries the record that belongs last to the end of the range, so the next pass can
    // be one shorter. A pass without a swap means that the list is in order. With 0 or 1 members
    // the loop does not run.
    for (int end = n; end > 1; --end) {
        bool swapped = false;
        for (int i = 0; i + 1 < end; ++i)
            if (outOfOrder(m_members[i], m_members[i + 1])) {
                SwapMembers(i, i + 1);
                swapped = true;
            }
        if (!swapped) break;
    }
    // Turned after the sort, so the next click on the contribution head gives the opposite order.
    // Sorting by post leaves the direction alone.
    if (kind == 2) m_sortDirection = m_sortDirection == 1 ? 0 : 1;
    if (chosenId != 0)
        for (int i = 0; i < n; ++i)
            if (m_members[i].id == chosenId) m_selectedMember = i;
    m_dirty = 1;
}

// ---- details box ---------------------------------------------------------------------------

void COrgWnd::ShowMemberDetails(int x, int y) {
    const MemberDetails& d = m_memberDetails;
    char item[CPopupMenu::kTextSize];
    m_detailsBox->Clear();
    FormatLanguageLine(item, sizeof item, 502, "ID:%d", int(d.id));
    m_detailsBox->AddItem(item, 0);
    m_detailsBox->AddItem(LanguageLine(d.flag == 1 ? 503 : 504), 0);
    FormatLanguageLine(item, sizeof item, 174, nullptr, int(d.level));
    m_detailsBox->AddItem(item, 0);
    // The stored details are const here, so OutgoingText gets a local copy and whatever it does to
    // its argument stays out of them.
    char text[sizeof d.text];
    std::memcpy(text, d.text, sizeof text);
    FormatLanguageLine(item, sizeof item, 208, nullptr, OutgoingText(text));
    m_detailsBox->AddItem(item, 0);
    int year = 0, month = 0, day = 0;
    if (UtcDate(d.joinTime, &year, &month, &day)) {
        FormatLanguageLine(item, sizeof item, 505, "%04d-%d-%d", year, month, day);
        m_detailsBox->AddItem(item, 0);
    }
    // Zero means that there is no second date. Without the test the box would show a date in 1970.
    if (d.secondDate != 0 && UtcDate(d.secondDate, &year, &month, &day)) {
        FormatLanguageLine(item, sizeof item, 506, "%04d-%d-%d", year, month, day);
        m_detailsBox->AddItem(item, 0);
    }
    // The point is the mouse position that OnHover received, not one relative to this window.
    m_detailsBox->OpenAt(x + 50, y - 20);
    // Remembers whose details are on show, so that OnHover does not build the same box again while
    // the mouse rests.
    m_shownDetailsId = d.id;
}

// Uses the same box as the member details but remembers the shown id separately, so the two lists
// do not disturb each other's state.
void COrgWnd::ShowApplicantDetails(int x, int y) {
    const ApplicantDetails& d = m_applicantDetails;
    char item[CPopupMenu::kTextSize];
    m_detailsBox->Clear();
    std::snprintf(item, sizeof item, "ID:%d", int(d.id));
    m_detailsBox->AddItem(item, 0);
    m_detailsBox->AddItem(LanguageLine(d.flag == 1 ? 503 : 504), 0);
    // The level is taken from the applicant list by id. If the applicant is no longer listed, the
    // box goes without that row.
    for (const Applicant& a : m_applicants)
        if (a.id != 0 && a.id == d.id) {
            FormatLanguageLine(item, sizeof item, 174, nullptr, int(a.level));
            m_detailsBox->AddItem(item, 0);
            break;
        }
    char text[sizeof d.text];
    std::memcpy(text, d.text, sizeof text);
    FormatLanguageLine(item, sizeof item, 208, nullptr, OutgoingText(text));
    m_detailsBox->AddItem(item, 0);
    int year = 0, month = 0, day = 0;
    if (UtcDate(d.applyTime, &year, &month, &day)) {
        std::snprintf(item, sizeof item, "%04d-%02d-%02d", year, month, day);
        m_detailsBox->AddItem(item, 0);
    }
    m_detailsBox->OpenAt(x + 50, y - 20);
    m_shownApplicantId = d.id;
}

// ---- mouse ---------------------------------------------------------------------------------

int COrgWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Open menus come first because they lie over the rest of the window; after them come the
    // scroll bars, the buttons, the column heads, the tabs and last the page. The first part to
    // take the click ends the search. Menus and bars get the untouched lParam, the later tests use
    // window coordinates.
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_applicantMenu, m_researchMenu, m_researchSubmenu})
        if (menu->Click(this, int(lParam)) > 0) return 1;
    for (int bar : kScrollOrder)
        if (m_bars[bar]->OnLButtonDown(wParam, lParam)) return 1;
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            // Must be recorded before PressButton, since the edit-notes action reads it to decide
            // between starting and ending the edit.
            m_notesWereEditing = m_notesEdit->m_focused;
            PressButton(m_activeButtons[i], wParam, lParam);
            return 1;
        }
    // The member list's column heads sort it where they stand, as their tooltip says: on the
    // member list only, so that a click on the first row of another page's list reaches that row.
    if (m_page == kMembersPage && m_membersView && Inside(x, y, 121, 96, 219, 109)) {
        // From x 121 to 169 the click sorts by post, from 170 to 219 by contribution. OnMouseMove
        // uses the same rectangle and split for its tooltip, so they must change together.
        SortMembers(x < 170 ? 1 : 2);
        return 1;
    }
    if (y >= 47 && y <= 63) return ClickTabs(x);
    return ClickPage(wParam, lParam, x, y);
}

int COrgWnd::ClickTabs(int x) {
    if (m_tabsEnabled == 0) return 0;
    // The words follow the page indexes. The null entry is a page that no tab leads to, and the
    // test below keeps it from being formatted.
    static constexpr const char* kRequests[kPages] = {"info", "savings", nullptr, "note", "war"};
    // Stays -1 at x 157, between two tabs: the page is kept and nothing is requested, though the
    // sound and the new layout still follow. From 110 to 156 the function has already returned.
    int page = -1;
    if (x <= 65)
        page = kMembersPage;
    else if (x <= 109)
        page = kSavingsPage;
    else if (x <= 156)
        return 0;
    else if (x >= 158 && x <= 201)
        page = kNotesPage;
    else if (x >= 202)
        page = kWarPage;
    if (page >= 0) {
        m_page = page;
        if (page == kNotesPage) m_notesEdit->Home();
        // A page's data is requested once, on the first visit while its flag is set. The savings
        // tab with NPC id 16 sends "talk 10# savings".
        if (kRequests[page] && m_tabRequest[page]) {
            SendSocialLine("talk %x# %s", unsigned(m_npcId), kRequests[page]);
            m_tabRequest[page] = 0;
        }
    }
    m_dirty = 1;
    DialogPlaySound(kWindowButtonSound);
    LayoutPage();
    return 0;
}

// A click on the page's entry control gives it the keyboard.
bool COrgWnd::ClickEntry(WPARAM wParam, int x, int y) {
    CEditBox* box = m_activeEntryCount > 0 ? m_activeEntry : nullptr;
    // The box's edges do not count as inside. A miss returns before the focus is touched, so the
    // caller can go on testing the rest of the page.
    if (!box || !(x > box->m_x && x < box->m_x + box->m_width && y > box->m_y && y < box->m_y + box->m_height))
        return false;
    ClearInputFocus();
    SetInputFocus(box, 0);
    // The box works in window coordinates, so the local point is packed again in the usual way, x
    // in the low 16 bits and y above them.
    box->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
    m_dirty = 1;
    return true;
}

// Handles a click that no menu, bar, button or tab took. Each page turns the point into a row,
// counted from the first one scrolled into view, and selects it if it is filled; a click on an
// empty row keeps the old selection.
int COrgWnd::ClickPage(WPARAM wParam, LPARAM, int x, int y) {
    switch (m_page) {
        case kMembersPage:
            if (m_membersView && Inside(x, y, 20, 95, 194, 289)) {
                // The column heads take up the first row height, hence the -1. With the list
                // scrolled to the top, a click right below y 95 gives row -1 and is ignored, and
                // one row height further down gives row 0.
                const int row = m_memberTop + (y - 95) / kRowHeight - 1;
                if (row >= 0 && row < kMembers && m_members[row].id > 0) m_selectedMember = row;
                m_dirty = 1;
                return 1;
            }
            if (!m_membersView && Inside(x, y, 23, 73, 194, 289)) {
                const int row = m_applicantTop + (y - 95) / kRowHeight;
                if (row >= 0 && row < kApplicants && m_applicants[row].id > 0) m_selectedApplicant = row;
                m_dirty = 1;
                return 1;
            }
            break;
        case kSavingsPage:
            // Set before the box can take the click, so the limit follows the money the hero has
            // now. It is 1 without a hero or without money.
            m_donationBox->SetNumericMax(g_hero && g_hero->m_money != 0 ? int(g_hero->m_money) : 1);
            if (ClickEntry(wParam, x, y)) return 1;
            break;
        case kResearchPage:
            if (ClickEntry(wParam, x, y)) return 1;
            if (Inside(x, y, 28, 99, 196, 172)) {
                ResearchItem* list = ShownList();
                // A reference, so that the choice is written to the selection belonging to the
                // list on show.
                int& selected = m_learnList == 0 ? m_selected1 : m_selected2;
                const int row = (m_learnList == 0 ? m_top1 : m_top2) + (y - 99) / kRowHeight;
                if (row >= 0 && row < kResearchSlots && list[row].id > 0) selected = row;
                if (m_learnList == 0) UpdateLearnButton();
                // The selected item's description is asked for until it arrives.
                if (selected >= 0 && selected < kResearchSlots && list[selected].id > 0) {
                    char command[48];
                    std::snprintf(command, sizeof command, "desc skl %d\r\n", int(list[selected].id));
                    RequestDescription(list[selected].desc, sizeof list[selected].desc, command);
                }
                m_dirty = 1;
                return 0;
            }
            break;
        case kNotesPage: {
            CMultiLineEdit* edit = m_notesEdit;
            if (x > edit->m_x && x < edit->m_x + edit->m_width && y > edit->m_y && y < edit->m_y + edit->m_height) {
                ClearInputFocus();
                SetInputFocus(edit, 1);
                edit->m_focused = 1;
                edit->OnLButtonDown(x, y);
            } else if (edit->m_focused) {
                // The focus is given up only if the notes still hold it; another control that has
                // taken it since keeps it.
                if (g_focusedInput == edit) ClearInputFocus();
                edit->m_focused = 0;
            }
            m_dirty = 1;
            break;
        }
        case kWarPage:
            if (ClickEntry(wParam, x, y)) return 1;
            if (Inside(x, y, 17, 68, 195, 289)) {
                const int row = m_warTop + (y - 104) / kRowHeight;
                // The war buttons send the id of the row chosen here.
                if (row >= 0 && row < kWars && m_wars[row].id > 0) m_selectedWar = row;
                m_dirty = 1;
                return 0;
            }
            break;
        default: break;
    }
    // Clicks left over within the page's content area are swallowed; anywhere else they start
    // dragging the window. The right edge depends on the page: on page 0 a leftover click at x
    // 100, y 300 is swallowed, while one at x 200 starts a drag.
    static constexpr int kRight[kPages] = {178, 178, 222, 326, 224};
    if (x >= 30 && y >= 90 && y <= 373 && m_page >= 0 && m_page < kPages && x <= kRight[m_page]) return 1;
    BeginDrag();
    return 0;
}

int COrgWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    int handled = 0;
    // The release goes to every bar even after one has handled it, so each bar gets the chance to
    // end a drag of its own.
    for (int bar : kScrollOrder) handled |= m_bars[bar]->OnLButtonUp(wParam, lParam) ? 1 : 0;
    if (handled) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            m_activeButtons[i]->OnRelease(wParam, lParam);
            return 1;
        }
    return 0;
}

// While the first item of a menu is hovered its submenu opens beside it; another item closes it.
void COrgWnd::TrackSubmenu(CPopupMenu* menu, CPopupMenu* submenu) {
    // A negative hovered index changes nothing, so the submenu stays open while the mouse is on no
    // item of its parent menu.
    if (!menu->IsOpen() || !menu->m_hot) return;
    if (menu->m_hovered == 0) {
        // An empty submenu is not opened. This is the case when BuildMemberMenus has put no items
        // into the appoint menu.
        if (!submenu->IsOpen() && submenu->m_count > 0)
            submenu->OpenAt(menu->m_x + menu->m_width, menu->m_y + menu->ItemHeight() * menu->m_hovered);
    } else if (menu->m_hovered > 0) {
        submenu->m_open = 0;
    }
}

int COrgWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    // The menus call back here when the hovered point changes; that call only tracks submenus.
    if (!m_inMenuMove) {
        m_inMenuMove = 1;
        for (CPopupMenu* menu : {m_memberMenu, m_applicantMenu, m_researchMenu}) menu->OnMouseMove(this, int(lParam));
        m_inMenuMove = 0;
    }
    TrackSubmenu(m_memberMenu, m_appointMenu);
    TrackSubmenu(m_researchMenu, m_researchSubmenu);
    // While one of these menus is open, the bars, tooltips and buttons beneath it do not react to
    // the mouse.
    if (m_memberMenu->IsOpen() || m_applicantMenu->IsOpen() || m_researchMenu->IsOpen()) return 1;

    int onBar = 0;
    for (int bar : kScrollOrder) onBar |= m_bars[bar]->OnMouseMove(wParam, lParam) ? 1 : 0;
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The details box closes as soon as the mouse leaves the strip at the left of the members
    // page, where the names are hovered.
    if (!(m_page == kMembersPage && Inside(x, y, 18, 69, 80, 290))) m_detailsBox->m_open = 0;
    if (onBar) return 1;
    if (m_page == kMembersPage && m_membersView && Inside(x, y, 121, 96, 219, 109)) {
        if (g_dialogServices.showTooltip) {
            const int below = MouseY(lParam) + 15;
            g_dialogServices.showTooltip(x < 170 ? "Sort by post" : "Sort by contribution", below, below, MouseX(lParam) - 50);
        }
        return 1;
    }
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            HoverButton(m_activeButtons[i], m_x, m_y, wParam, lParam);
            return 1;
        }
    return 0;
}

// A right click on a filled row selects it and, if the rank allows, opens its menu. On a button it
// does nothing, and outside the areas handled here it closes the window.
int COrgWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int mx = MouseX(lParam), my = MouseY(lParam);
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) return 1;
    if (m_page == kMembersPage && m_membersView && Inside(x, y, 20, 95, 194, 289)) {
        const int row = m_memberTop + (y - 95) / kRowHeight - 1;
        if (row < 0 || row >= kMembers || m_members[row].id == 0) return 1;
        // The menu is for the member under the mouse, even when a rest there already asked for
        // his details.
        m_selectedMember = row;
        // OnHover shares this id. If resting on the row has already asked for this member, the
        // right click does not ask a second time.
        if (m_members[row].id != m_memberRequestId) {
            SendSocialLine("talk %x# info.%d", unsigned(m_npcId), int(m_members[row].id));
            m_memberRequestId = m_members[row].id;
        }
        // The menus are built from the selection, so it has to be set before this call.
        if (BuildMemberMenus()) OpenMenu(m_memberMenu, mx, my);
        m_dirty = 1;
        return 1;
    }
    if (m_page == kMembersPage && !m_membersView && Inside(x, y, 20, 71, 194, 289)) {
        const int row = m_applicantTop + (y - 95) / kRowHeight;
        if (row < 0 || row >= kApplicants || m_applicants[row].id == 0) return 1;
        m_selectedApplicant = row;
        if (m_applicants[row].id != m_applicantRequestId) {
            SendSocialLine("talk %x# apply.%d", unsigned(m_npcId), int(m_applicants[row].id));
            m_applicantRequestId = m_applicants[row].id;
        }
        // Below rank 5 the row is still selected and its details requested, but no menu opens.
        if (m_ownRank >= 5) {
            FillMenu(m_applicantMenu, {{475, kAccept}, {476, kRefuse}, {19, 0}});
            OpenMenu(m_applicantMenu, mx, my);
        }
        m_dirty = 1;
        return 1;
    }
    if (m_page == kResearchPage && Inside(x, y, 18, 95, 196, 172)) {
        // The second list has no research menu; the click is left alone and does not reach the
        // closing of the window below.
        if (m_learnList == 1) return 0;
        const int row = m_top1 + (y - 95) / kRowHeight;
        if (row < 0 || row >= kResearchSlots || m_list1[row].id <= 0) return 0;
        m_selected1 = row;
        if (m_ownRank >= 8) {
            FillMenu(m_researchMenu, {{477, 0, true}, {478, kAbandon}, {19, 0}});
            // The submenu is filled together with its parent, ready for TrackSubmenu to open it
            // from the first item. Its actions run 1, 2, 3 and then 0, and that number goes into
            // the research command.
            FillMenu(m_researchSubmenu,
                     {{479, kResearch1}, {480, kResearch2}, {481, kResearch3}, {482, kResearch0}, {19, 0}});
            OpenMenu(m_researchMenu, mx, my);
        }
        m_dirty = 1;
        return 1;
    }
    Show(false);
    return 0;
}

// Shows details in two steps. Resting on member 57 first sends "info.57" and notes the id; once
// the stored details carry an id that is not yet on show, a later call opens the box. Applicants
// work the same way with their own pair of ids.
int COrgWnd::OnHover(int mouseX, int mouseY) {
    const int x = mouseX - m_x, y = mouseY - m_y;
    switch (m_page) {
        case kResearchPage:
            // On the research page the answer is 1 only over the first list and only while a
            // filled item is selected there.
            if (m_learnList != 0 || !Inside(x, y, 18, 69, 193, 170)) return 0;
            return m_selected1 >= 0 && m_selected1 < kResearchSlots && m_list1[m_selected1].id != 0 ? 1 : 0;
        case kMembersPage: break;
        default: return 1;
    }
    if (m_memberMenu->IsOpen() || m_applicantMenu->IsOpen()) {
        m_detailsBox->m_open = 0;
        return 1;
    }
    if (m_membersView && Inside(x, y, 19, 96, 73, 289)) {
        const int row = m_memberTop + (y - 95) / kRowHeight - 1;
        // Details that have arrived but are not yet shown come before any new request, so a call
        // either opens the box or asks, not both.
        if (m_memberDetails.id > 0 && m_memberDetails.id != m_shownDetailsId) {
            ShowMemberDetails(mouseX, mouseY);
        } else if (row >= 0 && row < kMembers && m_members[row].id > 0 && m_members[row].id != m_memberRequestId) {
            SendSocialLine("talk %x# info.%d", unsigned(m_npcId), int(m_members[row].id));
            m_memberRequestId = m_members[row].id;
        }
    } else if (!m_membersView && Inside(x, y, 20, 95, 194, 289)) {
        const int row = m_applicantTop + (y - 95) / kRowHeight;
        if (m_applicantDetails.id > 0 && m_applicantDetails.id != m_shownApplicantId) {
            ShowApplicantDetails(mouseX, mouseY);
        } else if (row >= 0 && row < kApplicants && m_applicants[row].id > 0 &&
                   m_applicants[row].id != m_applicantRequestId) {
            SendSocialLine("talk %x# apply.%d", unsigned(m_npcId), int(m_applicants[row].id));
            m_applicantRequestId = m_applicants[row].id;
        }
    }
    return 1;
}
