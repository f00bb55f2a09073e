/*
 * Keeps the quest log: two tabs, each with a list of quests and steps, and one text view for the
 * introduction of the selected entry. Names, introductions, expiry times and keys are parallel
 * arrays under one entry index; each tab owns a run of entries starting at FirstEntry, and list
 * rows are counted from there. OnQuestList applies incoming records to the arrays and lists.
 * Selecting a row calls RequestIntro, which shows a stored introduction or sends a command for it;
 * the answer comes back through OnQuestList, which then shows it. Draw also drives the refresh of
 * introductions that expire.
 */
#include "client/quest/quest_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/quest/help_wnd.h"
#include "client/shell/checked_format.h"
#include "client/shell/main_window.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/message_wnd.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

CQuestWnd* CQuestWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/quest.dat";
constexpr int kWhite = 0xFFFFFF, kLabelOn = 0xFFFF8E, kLabelOff = 0xFFB63C;
// Language lines: title, tab labels, help titles, give-up question, captions and tooltips.
constexpr int kLineTitle = 220, kLineTab1 = 707, kLineTab2 = 708, kLineHelp1 = 709, kLineHelp2 = 710;
constexpr int kLineGiveUpQuestion = 711, kLineHelpTip = 329, kLineClose = 19, kLineClose2 = 704, kLineGiveUp = 705;
constexpr int kListX = 16, kListY = 85, kListW = 107, kListH = 270;
constexpr int kListBarX = 126, kListBarY = 75, kListBarW = 10, kListBarH = 288;
constexpr int kIntroBarX = 361, kIntroBarY = 77, kIntroBarW = 11, kIntroBarH = 286;
constexpr int kIntroX = 149, kIntroY = 82, kIntroW = 206, kIntroH = 277;
constexpr int kIntroLines = 143, kIntroLineBytes = 270;

// The bar's callback is a plain function pointer that is not told the tab, so each tab gets its
// own instance of this template.
template <int Tab>
int ListBarMoved(void* window, int position, int) {
    auto* self = static_cast<CQuestWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_lists[Tab - 1]) self->m_lists[Tab - 1]->SetTopRow(position);
    return 0;
}

template <int Tab>
int IntroBarMoved(void* window, int position, int) {
    auto* self = static_cast<CQuestWnd*>(static_cast<CWidget*>(window));
    if (!self || self->m_selected < 0 || !self->m_introBox) return 0;
    CScrollBar* bar = self->m_introScrollBars[Tab - 1];
    const int count = bar->GetCount();
    if (count == 0) return 0;
    CTextBox* view = self->m_introBox;
    const int lines = view->GetLineCount() - view->GetVisibleLineCount() + 1;
    view->ScrollToTop();
    view->ScrollToLine(position * lines / count);
    return 0;
}

// A tab's bar count for `total` lines of which `visible` show: the positions the top can take.
int BarCount(int total, int visible) { return std::max(0, total - visible + 1); }

// The text of record 81 at `offset`, as a string.
std::string TextOf(const CRecordReader& payload, size_t offset) { return std::string(payload.Text(offset)); }

// The conversion writes into its argument, so it works on a zero-terminated copy. The result is
// read back up to the first zero, which lets it come out shorter than the input.
std::string Converted(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    ConvertTextInPlace(buffer.data());
    return std::string(buffer.data());
}

}  // namespace

CQuestWnd::CQuestWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/quest/genback.tcb");
    m_back2.LoadTcb("menu/quest/gutback.tcb");
    using Moved = int (*)(void*, int, int);
    const Moved listMoved[2] = {&ListBarMoved<1>, &ListBarMoved<2>};
    const Moved introMoved[2] = {&IntroBarMoved<1>, &IntroBarMoved<2>};
    for (int t = 0; t < 2; ++t) {
        m_listScrollBars[t] = new CScrollBar(this, kListBarX, kListBarY, kListBarW, kListBarH, "menu/share/scroll.tca",
                                             kScrollVertical, nullptr);
        m_listScrollBars[t]->SetChangeCallback(listMoved[t], 0);
        m_introScrollBars[t] = new CScrollBar(this, kIntroBarX, kIntroBarY, kIntroBarW, kIntroBarH,
                                              "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_introScrollBars[t]->SetChangeCallback(introMoved[t], 0);
        m_lists[t] = new CListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
        m_lists[t]->m_textColour = kWhite;
    }
    m_helpButton = AddButton(18, 8, "menu/quest/help.tca", nullptr, &OnHelpClick, DialogLanguageLine(kLineHelpTip));
    m_closeButton = AddButton(331, 19, "menu/share/close.tca", nullptr, &OnCloseClick, DialogLanguageLine(kLineClose));
    m_closeButton2 = AddButton(313, 374, "menu/share/newbutton.tca", DialogLanguageLine(kLineClose2), &OnCloseClick);
    m_giveUpButton = AddButton(27, 374, "menu/share/new_button.tca", DialogLanguageLine(kLineGiveUp), &OnGiveUpClick,
                               DialogLanguageLine(kLineGiveUp));
    // The slots are not filled without gaps: 3 to 5 are not set here, so the loops over this list
    // test for null. Help has to stay in slot 0, because Draw starts at slot 1 to leave it out.
    m_imageButtonList[0] = m_helpButton;
    m_imageButtonList[1] = m_closeButton;
    m_imageButtonList[2] = m_closeButton2;
    m_imageButtonList[6] = m_giveUpButton;
    m_introBox = new CTextBox(static_cast<CWidget*>(this), kIntroX, kIntroY, kIntroW, kIntroH, g_emoteIcons, nullptr);
    m_introBox->SetCapacity(kIntroLines, kIntroLineBytes);
    m_introBox->m_colour = kWhite;
    s_window = this;
    // Comes last because Reset centres by the background's width and height and clears the lists,
    // bars and view, which must all exist by then.
    Reset(0);
}

CQuestWnd::~CQuestWnd() {
    if (s_window == this) s_window = nullptr;
    for (int t = 0; t < 2; ++t) {
        delete m_listScrollBars[t];
        delete m_introScrollBars[t];
        delete m_lists[t];
    }
    delete m_introBox;
}

int CQuestWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((450 - m_height) / 2);
    m_tab = 2;
    m_selected = -1;
    ClearAll();
    // With no tab chosen the log falls back to the second tab's list, whatever m_tab says, until
    // SelectTab sets this again.
    m_tabChosen = 0;
    return 1;
}

void CQuestWnd::ClearAll() {
    m_selected = -1;
    m_introBox->Clear();
    for (int t = 0; t < 2; ++t) {
        m_lists[t]->Clear();
        m_listScrollBars[t]->SetCount(0);
        m_introScrollBars[t]->SetCount(0);
    }
    for (int e = 0; e < kEntries; ++e) FreeEntry(e);
}

// Gives null for a tab other than 1 or 2, so callers that take a tab from outside can test the
// result before they index the bars.
CListBox* CQuestWnd::ListOf(int tab) const { return tab == 1 || tab == 2 ? m_lists[tab - 1] : nullptr; }

void CQuestWnd::SelectRow(int tab, int row) {
    if (CListBox* list = ListOf(tab)) list->m_selected = row;
}

void CQuestWnd::UpdateListBar(int tab) {
    CListBox* list = ListOf(tab);
    if (list) m_listScrollBars[tab - 1]->SetCount(BarCount(list->GetRowCount(), list->GetVisibleRows()));
}

// Resets the key to quest 0 step 0, the mark MakeEntry looks for when it needs a free place. The
// list row is not touched: whoever frees a named entry removes its row first.
void CQuestWnd::FreeEntry(int entry) {
    m_names[entry].clear();
    m_intros[entry].clear();
    m_introExpiry[entry] = 0;
    m_keys[entry] = Key{};
}

// Returns an index into the shared arrays, not a list row; subtract FirstEntry(tab) for the row.
// Step 0 finds the quest's header. A key of 0/0 would match a free entry, so callers must rule it
// out.
int CQuestWnd::FindEntry(int tab, Key key) const {
    const int first = FirstEntry(tab);
    for (int e = first; e < first + kTabEntries; ++e)
        if (m_keys[e].quest == key.quest && m_keys[e].step == key.step) return e;
    return -1;
}

// Moves the entries after `entry` up one place, stopping at the end of its tab so that the other
// tab is untouched. The strings are swapped, not copied, so the removed entry's text travels to
// the last place, where FreeEntry clears it. A, B, C with A removed becomes B, C, free.
void CQuestWnd::CloseGap(int entry) {
    const int last = FirstEntry(TabOfEntry(entry)) + kTabEntries - 1;
    for (int e = entry; e < last; ++e) {
        m_names[e].swap(m_names[e + 1]);
        m_intros[e].swap(m_intros[e + 1]);
        m_introExpiry[e] = m_introExpiry[e + 1];
        m_keys[e] = m_keys[e + 1];
    }
    FreeEntry(last);
}

void CQuestWnd::RemoveEntry(int entry) {
    const int tab = TabOfEntry(entry);
    // The row goes before the entry is freed, because a non-empty name is what tells that there is
    // a row. An entry made by an introduction record alone has a key but no name and no row.
    if (!m_names[entry].empty()) m_lists[tab - 1]->RemoveRow(entry - FirstEntry(tab));
    UpdateListBar(tab);
    m_introBox->Clear();
    FreeEntry(entry);
    CloseGap(entry);
}

void CQuestWnd::RemoveQuest(int quest) {
    // Free entries carry quest 0 step 0 as well. Without this return, a free last entry of a tab
    // would match again after each removal and the loop would not end.
    if (quest == 0) return;
    for (int e = 0; e < kEntries; ++e) {
        if (m_keys[e].quest != quest || m_keys[e].step != 0) continue;
        // A header stays while a step of its quest follows it in its tab.
        const int last = FirstEntry(TabOfEntry(e)) + kTabEntries - 1;
        // Looking at the next entry is enough, because MakeEntry puts a step directly below its
        // header.
        if (e < last && m_keys[e + 1].quest == quest) continue;
        RemoveEntry(e);
        --e;   // the entry that moved up into its place is looked at next
    }
}

// Reserves a place for a key and returns its index, or -1 when no place is free. A step whose
// header is known goes right below it, so the newest step stands first: header 5/0 followed by 5/1
// becomes 5/0, 5/2, 5/1 when 5/2 arrives. A header, or a step without one, takes the first free
// place. The caller fills in the name and the row.
int CQuestWnd::MakeEntry(int tab, Key key) {
    const int first = FirstEntry(tab), last = first + kTabEntries - 1;
    const int header = key.step != 0 ? FindEntry(tab, Key{key.quest, 0}) : -1;
    int entry = -1;
    if (header >= 0 && header + 1 <= last) {
        // Below the header, before the older steps: the tab's last entry is dropped (with its
        // row when it had one) and the entries from there move down one place.
        entry = header + 1;
        if (!m_names[last].empty()) m_lists[tab - 1]->RemoveRow(last - first);
        // Runs from the bottom up so that each entry is moved before its place is overwritten.
        for (int e = last; e > entry; --e) {
            m_names[e].swap(m_names[e - 1]);
            m_intros[e].swap(m_intros[e - 1]);
            m_introExpiry[e] = m_introExpiry[e - 1];
            m_keys[e] = m_keys[e - 1];
        }
        // After the swaps this place holds the strings of the dropped last entry, and its old key
        // and expiry; they are cleared before the new key goes in.
        FreeEntry(entry);
    } else {
        for (int e = first; e <= last && entry < 0; ++e)
            if (m_keys[e].quest == 0 && m_keys[e].step == 0) entry = e;
        if (entry < 0) return -1;
    }
    m_keys[entry] = key;
    return entry;
}

// Byte 0 is the tab, byte 1 the operation and bytes 2 to 3 the quest. Except in a header record,
// bytes 4 to 5 are the step. The text starts at 4 for a header, at 10 for a timed introduction,
// which has its seconds at 6, and at 6 otherwise. Tab 0 only turns the log to tab 1, and a tab
// other than 0 or 1 is filed under the second.
void CQuestWnd::OnQuestList(const CRecordReader& payload) {
    const int tab = payload.I8(0);
    const int operation = payload.U8(1);
    m_tab = tab;
    if (operation == kClear) {
        ClearAll();
        return;
    }
    if (tab == 0) {
        m_tab = 1;
        return;
    }
    if (operation < kSetHeader || operation > kSelect) return;
    const int range = tab == 1 ? 1 : 2;
    CListBox* list = m_lists[range - 1];
    const Key key{payload.U16(2), operation == kSetHeader ? uint16_t(0) : payload.U16(4)};
    // Quest 0 step 0 is the mark of a free entry: it names nothing.
    if (key.quest == 0 && key.step == 0) return;
    const std::string text = TextOf(payload, operation == kSetHeader ? 4 : operation == kSetTimedIntro ? 10 : 6);
    const bool setsLine = operation == kSetHeader || operation == kSetStep;

    int entry = FindEntry(range, key);
    if (entry >= 0 && setsLine && !text.empty()) {
        // The row is put in again below, with the new text.
        if (!m_names[entry].empty()) list->RemoveRow(entry - FirstEntry(range));
        UpdateListBar(range);
        m_introBox->Clear();
    }
    if (entry >= 0 && operation == kSelect) {
        const int row = entry - FirstEntry(range);
        list->m_selected = row;
        // Showing the window asks for the introduction (a second request before it would only
        // repeat the line).
        Show(true);
        return;
    }
    if (entry < 0) {
        // A record with no text for an unknown key has nothing to remove or show, so it must not
        // take up a place.
        if (text.empty()) return;
        entry = MakeEntry(range, key);
        if (entry < 0) return;   // the tab is full
    }

    switch (operation) {
    case kSetHeader:
    case kSetStep:
        // An empty text removes the line. The step goes first, so that RemoveQuest no longer finds
        // it below the header and can drop the header with the last step. An empty header record
        // leaves the header while steps remain.
        if (text.empty()) {
            if (key.step != 0) RemoveEntry(entry);
            RemoveQuest(key.quest);
            return;
        }
        // Two blanks indent a step under its quest's header in the list.
        m_names[entry] = Converted(key.step == 0 ? text : "  " + text);
        list->InsertRow(m_names[entry].c_str(), entry - FirstEntry(range));
        UpdateListBar(range);
        break;
    case kSetIntro:
        m_intros[entry] = Converted(text);
        m_introExpiry[entry] = 0;
        break;
    case kSetTimedIntro: {
        m_intros[entry] = Converted(text);
        // Far-off or past expiries are kept within the clock's reach.
        const int64_t ms = std::clamp<int64_t>(int64_t(payload.I32(6)) * 1000, -0x7FFFFFFF, 0x7FFFFFFF);
        // The expiry is a time on the 32-bit millisecond clock, which wraps. Later code takes the
        // difference as a signed number, which is right only within 0x7FFFFFFF ms, about 24.8
        // days: 3600 seconds are stored as 3,600,000 ms ahead, while 3,000,000 seconds are cut to
        // that limit.
        m_introExpiry[entry] = uint32_t(int64_t(timeGetTime()) + ms);
        // Zero stands for an introduction that does not expire, so a sum that lands on it is moved
        // by one millisecond.
        if (m_introExpiry[entry] == 0) m_introExpiry[entry] = 1;
        break;
    }
    default: break;
    }

    // Draws the selected introduction again after a record, which is how the answer to a request
    // reaches the view. It runs even if the record was for another entry, and puts the text back
    // to its top.
    if (m_selected >= 0 && m_selected < kEntries && !m_intros[m_selected].empty()) {
        int minutes = 0;
        if (m_introExpiry[m_selected] != 0)
            minutes = std::max(0, int32_t(m_introExpiry[m_selected] - timeGetTime()) / int32_t(kRefreshMs));
        ShowIntro(m_selected, minutes);
    }
}

void CQuestWnd::ShowIntroText(const char* text) {
    m_introBox->Clear();
    m_introBox->AddText(text);
    m_introBox->ScrollToTop();
    {
        CScrollBar* bar = m_introScrollBars[ShownTab() - 1];
        // The count depends on the line breaks the view has just made, so it is taken only after
        // the text is in.
        bar->SetCount(BarCount(m_introBox->GetLineCount(), m_introBox->GetVisibleLineCount()));
        bar->SetPosition(0);
    }
    m_dirty = 1;
}

void CQuestWnd::ShowIntro(int entry, int minutes) {
    if (m_introExpiry[entry] == 0) {
        ShowIntroText(m_intros[entry].c_str());
        return;
    }
    // An expiring introduction is a format with one number, the minutes left; one whose
    // conversions do not fit that is shown as written.
    char text[kIntroSize];
    FormatChecked(text, sizeof text, m_intros[entry].c_str(), nullptr, minutes);
    ShowIntroText(text);
}

// Sends, for tab 1, quest 12, step 3, the line "quest intro 1 12 3" ended by carriage return and
// line feed (13, 10).
void CQuestWnd::SendIntroRequest(int entry) {
    char line[64];
    std::snprintf(line, sizeof line, "quest intro %d %d %d%c%c", TabOfEntry(entry), m_keys[entry].quest, m_keys[entry].step,
                  13, 10);
    DialogSendCommand(line);
}

// Empties the view, then makes the list's selected row the current entry. A stored introduction
// that has not expired is shown at once. One that is missing or expired is asked for, and the view
// stays empty until the record arrives. With no valid row the current entry is left as it was.
void CQuestWnd::RequestIntro() {
    const int tab = ShownTab();
    CListBox* list = ListOf(tab);
    if (!list) return;
    m_introBox->Clear();
    const int row = list->GetSelected();
    if (row < 0 || row >= list->GetRowCount() || row >= kTabEntries) return;
    m_selected = row + FirstEntry(tab);
    if (m_intros[m_selected].empty()) {
        SendIntroRequest(m_selected);
        return;
    }
    int minutes = 0;
    if (m_introExpiry[m_selected] != 0) {
        // The unsigned difference read as signed stays right when the clock wraps, and comes out
        // negative once the expiry has passed.
        const int32_t remaining = int32_t(m_introExpiry[m_selected] - timeGetTime());
        if (remaining <= 0) {
            SendIntroRequest(m_selected);
            return;
        }
        minutes = remaining / int32_t(kRefreshMs);
    }
    ShowIntro(m_selected, minutes);
}

// Runs on each Draw but acts only when the selected entry has a text with an expiry and kRefreshMs
// has gone by since the last refresh. It then writes the text again with the new number of
// minutes.
void CQuestWnd::MinuteRefresh() {
    const uint32_t now = timeGetTime();
    if (!m_refreshStarted) {
        m_refreshStarted = 1;
        m_refreshStamp = now;
    }
    if (m_selected < 0 || m_selected >= kEntries || m_introExpiry[m_selected] == 0 || m_intros[m_selected].empty())
        return;
    if (now - m_refreshStamp < kRefreshMs) return;
    const int32_t remaining = int32_t(m_introExpiry[m_selected] - now);
    int minutes = remaining / int32_t(kRefreshMs);
    // An expired text stays up with 0 minutes while a new one is asked for. Because the stamp is
    // renewed below, the request is repeated at most once per kRefreshMs and not on each frame.
    if (remaining < 0) {
        SendIntroRequest(m_selected);
        minutes = 0;
    }
    ShowIntro(m_selected, minutes);
    m_refreshStamp = now;
}

void CQuestWnd::OnShow(bool) { RequestIntro(); }

// The tab and the mark that the player chose it are set before RequestIntro, which reads the shown
// tab to find its list.
void CQuestWnd::SelectTab(int tab) {
    m_dirty = 1;
    m_tab = tab;
    m_tabChosen = 1;
    CListBox* list = ListOf(tab);
    if (list && list->GetRowCount() > 0) list->m_selected = 1;
    RequestIntro();
}

void CQuestWnd::OpenHelp() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_helpWnd) game->m_helpWnd = new CHelpWnd(g_hInstance, 0, 0, 0, 0);
    // The page of the tab the log draws, whichever tab the last record named.
    if (ShownTab() == 1)
        game->m_helpWnd->ShowTopic("help\\0023.dat", DialogLanguageLine(kLineHelp1));
    else
        game->m_helpWnd->ShowTopic("help\\0024.dat", DialogLanguageLine(kLineHelp2));
    game->m_helpWnd->Show(true);
}

// Sends nothing itself: the finished command line is handed to the message window together with
// the question.
void CQuestWnd::AskGiveUp() {
    CWinGame* game = g_winGame;
    // Only a quest of the tab on show: the row lit there is the one the player gives up.
    if (!game || m_selected < 0 || m_selected >= kEntries || TabOfEntry(m_selected) != ShownTab()) return;
    if (!game->m_messageWnd) game->m_messageWnd = new CMessageWnd(g_hInstance, 0, 0, 0, 0);
    CMessageWnd* confirm = game->m_messageWnd;
    char line[64];
    std::snprintf(line, sizeof line, "quest giveup %d %d %d%c%c", TabOfEntry(m_selected), m_keys[m_selected].quest,
                  m_keys[m_selected].step, 13, 10);
    confirm->Ask(line, DialogLanguageLine(kLineGiveUpQuestion));
}

// Button callbacks take no arguments, so these three reach the log through s_window and do nothing
// once it is gone.
void CQuestWnd::OnHelpClick() {
    if (s_window) s_window->OpenHelp();
}

void CQuestWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CQuestWnd::OnGiveUpClick() {
    if (s_window) s_window->AskGiveUp();
}

void CQuestWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        const char* title = DialogLanguageLine(kLineTitle);
        // Centres the title in 247 pixels at 7 pixels a byte: 10 bytes leave 177, so the text
        // starts 88 pixels in, at m_x + 159.
        text->DrawPlainText(m_x + 71 + (247 - 7 * int(std::strlen(title))) / 2, m_y + 18, title, kWhite);
    }
    // OnQuestList stores the record's tab as it came, so any other value is brought back to 1
    // here.
    if (m_tab != 1 && m_tab != 2) m_tab = 1;
    // Until the player picks a tab, the second tab's list is the one shown.
    const int shown = ShownTab();
    if (text) {
        text->DrawPlainText(m_x + 38, m_y + 53, DialogLanguageLine(kLineTab1), shown == 1 ? kLabelOn : kLabelOff);
        text->DrawPlainText(m_x + 84, m_y + 53, DialogLanguageLine(kLineTab2), shown == 2 ? kLabelOn : kLabelOff);
    }
    m_lists[shown - 1]->Render(canvas);
    m_listScrollBars[shown - 1]->Render(canvas);
    m_introScrollBars[shown - 1]->Render(canvas);
    // Goes before the view is drawn, so that a new number of minutes shows in the same frame.
    MinuteRefresh();
    m_introBox->DrawAt(&canvas, m_x, m_y);
    // The help button is hit-tested but not drawn: the back shows its place.
    for (int i = 1; i < m_imageButtonCount; ++i)
        if (CImageButton* b = m_imageButtonList[i]) b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    DrawBackground(canvas, shown == 1 ? m_background : m_back2);
    canvas.SetPos(m_x + 11, m_y + 57).SetOvlRect(364, 252);
}

// The first part that takes the press ends the search: the shown tab's bars, a map link in the
// introduction, the tab labels, the buttons, then the list. A press that nothing takes starts a
// drag and returns 0, where the others return 1.
int CQuestWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int tab = ShownTab();
    CListBox* list = ListOf(tab);
    if (m_listScrollBars[tab - 1]->OnLButtonDown(wParam, lParam)) return 1;
    if (m_introScrollBars[tab - 1]->OnLButtonDown(wParam, lParam)) return 1;
    int map = 0, mapX = 0, mapY = 0;
    if (x >= kIntroX && x <= kIntroX + kIntroW && y >= kIntroY && y <= kIntroY + kIntroH &&
        m_introBox->GetKind3LinkAt(x, y, &map, &mapX, &mapY)) {
        WalkToMapPosition(map, mapX, mapY);
        return 1;
    }
    // The labels are drawn text, not buttons, so their areas are given here in window coordinates
    // around the places where Draw writes them, (38, 53) and (84, 53). Move both together.
    if (y >= 49 && y <= 63) {
        if (x >= 30 && x <= 70) {
            SelectTab(1);
            return 1;
        }
        if (x >= 76 && x <= 116) {
            SelectTab(2);
            return 1;
        }
    }
    for (int i = 0; i < m_imageButtonCount; ++i)
        if (CImageButton* b = m_imageButtonList[i]; b && b->Contains(x, y)) {
            PressButton(b, wParam, lParam);
            return 1;
        }
    // A click asks for the introduction only if it leaves a row selected; otherwise the press goes
    // on to start a drag.
    if (list && list->ClickRow(wParam, lParam) && list->GetSelected() >= 0) {
        RequestIntro();
        return 1;
    }
    BeginDrag();
    return 0;
}

int CQuestWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int tab = ShownTab();
    if (m_listScrollBars[tab - 1]->OnLButtonUp(wParam, lParam)) return 1;
    if (m_introScrollBars[tab - 1]->OnLButtonUp(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (int i = 0; i < m_imageButtonCount; ++i)
        if (CImageButton* b = m_imageButtonList[i]; b && b->Contains(x, y)) {
            b->OnRelease(wParam, lParam);
            return 1;
        }
    return 0;
}

int CQuestWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int tab = ShownTab();
    if (ListOf(tab)->HoverRow(wParam, lParam)) return 1;
    if (m_listScrollBars[tab - 1]->OnMouseMove(wParam, lParam)) return 1;
    if (m_introScrollBars[tab - 1]->OnMouseMove(wParam, lParam)) return 1;
    for (int i = 0; i < m_imageButtonCount; ++i)
        if (CImageButton* b = m_imageButtonList[i]; b && b->Contains(x, y)) {
            HoverButton(b, m_x, m_y, wParam, lParam);
            return 1;
        }
    // Only the hit matters here, so no map position is asked for; the press handler reads it when
    // the link is clicked.
    if (m_introBox->GetKind3LinkAt(x, y, nullptr, nullptr, nullptr)) {
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
        return 1;
    }
    CancelCursorModeUnlessKept();
    return 0;
}

int CQuestWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // A right click on a button is swallowed; anywhere else on the window it closes the log.
    for (int i = 0; i < m_imageButtonCount; ++i)
        if (CImageButton* b = m_imageButtonList[i]; b && b->Contains(x, y)) return 1;
    Show(false);
    return 0;
}
