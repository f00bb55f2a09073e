/*
 * Runs the narrow button column beside the chat lists and keeps each list in step with its own
 * scroll bar. Clicks reach the panel through callbacks built per table row, and the scrolling ones
 * act on the list and bar of the tab selected on the game screen. A list is either on its live
 * page, following new lines, or being browsed; new lines arriving for a browsed list set a flag
 * that makes the bottom button blink. Bar movements change a list only during a drag that began in
 * OnLButtonDown, so positions set by the code do not feed back. The constructor makes the bars and
 * track, but the buttons exist only after CreateButtons, and the drawing and mouse code skips
 * empty slots until then.
 */
#include "client/social/others_wnd.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "client/game/win_game.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/social/chat_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/ui/button.h"
#include "client/ui/chat_list.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/picture.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {

constexpr int kClickSound = 2024;
constexpr int kAddFriendMode = 55;
// The scroll strip's track: pieces stacked down the panel, right of the button column.
constexpr int kTrackPieces = 24;
constexpr int kTrackX = 24;
// With 24 pieces 6 pixels apart, the last one starts 138 pixels below the panel's top.
constexpr int kTrackStep = 6;
constexpr size_t kEmoteFileLimit = 64 * 1024;

// The buttons by image name: their y in the panel, tooltip (a language line, 0 none, -1 the
// emote text) and operation. The last one is "show", which shares slot 10 with "hide".
struct ButtonRow {
    const char* image;
    int y;
    int tooltip;
    // Null where no panel method is called: emote2 does nothing on a click, while hide and show
    // are picked out by index in ButtonClick.
    void (COthersWnd::*click)();
};

// The position in this table is also the button's index in m_buttons and, up to "hide", its slot
// in m_buttonList, so the rows must keep the order of the slot constants.
const ButtonRow kButtonRows[COthersWnd::kButtons] = {
    {"up", 0, 842, &COthersWnd::ScrollUpOne},
    {"down", 16, 843, &COthersWnd::ScrollDownOne},
    {"bottom", 32, 844, &COthersWnd::ScrollToBottom},
    {"add", 64, 162, &COthersWnd::StartAddFriend},
    {"emote", 80, -1, &COthersWnd::ToggleEmotePicker},
    {"emote2", 96, 526, nullptr},
    {"blacklist", 48, 524, &COthersWnd::ToggleChatLists},
    {"pageup", 112, 0, &COthersWnd::GrowChatArea},
    {"pagedown", 128, 0, &COthersWnd::ShrinkChatArea},
    {"end", 142, 527, &COthersWnd::ToggleSystemMessages},
    {"hide", 158, 528, nullptr},
    {"show", 158, 529, nullptr},
};
constexpr int kShowButton = COthersWnd::kButtons - 1;

COthersWnd* Panel() { return g_winGame ? g_winGame->m_othersWnd : nullptr; }

// A button's click: the operation of its entry on the game screen's panel.
template <int I>
void ButtonClick() {
    // The callback has no parameters, so the index is built into the function and the panel is
    // looked up at the moment of the click. If the game screen is gone, the click does nothing.
    COthersWnd* panel = Panel();
    if (!panel) return;
    // Hiding and showing go to the game screen rather than to the panel, because the layout
    // concerns more than this column. The choice is made at compile time, one function per button.
    if constexpr (I == COthersWnd::kHideShow) {
        CWinGame::OnChatPanelLayoutOn();
    } else if constexpr (I == kShowButton) {
        CWinGame::OnChatPanelLayoutOff();
    } else if (kButtonRows[I].click) {
        (panel->*kButtonRows[I].click)();
    }
}
template <int... I>
constexpr std::array<ButtonCallback, sizeof...(I)> ButtonClicks(std::integer_sequence<int, I...>) {
    // Builds one function per index, so element i always belongs to table row i.
    return {&ButtonClick<I>...};
}

// The focused input is the input box of an open private chat window.
bool PrivateChatHasFocus() {
    CWinGame* game = g_winGame;
    if (!game || !g_focusedInput) return false;
    // Only addresses are compared, so nothing is read through the focus pointer. A closed chat
    // window does not count even if its input is still the focused one.
    for (CChatWnd* chat : game->m_privateChats)
        if (chat && chat->IsOpen() && static_cast<void*>(chat->m_input) == g_focusedInput) return true;
    return false;
}

// Scroll bar I's change operation.
template <int I>
int BarMoved(void* window, int position, int) {
    // The callback is not told which bar moved, so the number comes from the template argument.
    // The pointer goes through CWidget first for the same reason as in any cast back from void* to
    // a derived class: the base may sit at an offset.
    static_cast<COthersWnd*>(static_cast<CWidget*>(window))->OnScrollBarMoved(I, position);
    return 0;
}
template <int... I>
constexpr std::array<UiAction, sizeof...(I)> BarCallbacks(std::integer_sequence<int, I...>) {
    return {&BarMoved<I>...};
}

// A list shows its live page, which follows every new line.
bool AtEnd(const CChatList* list) { return !list->m_browsing; }
// The two flags are opposites and are written here together, so that a list never browses and
// follows at once.
void SetAtEnd(CChatList* list, bool atEnd) {
    list->m_browsing = atEnd ? 0 : 1;
    list->m_follow = atEnd ? 1 : 0;
}
void MarkChanged(CChatList* list) {
    list->m_redrawAll = 1;
    list->m_changed = 1;
}

// Copies an emote field of at most kEmoteSize - 1 bytes; a double-byte character that would be
// cut in half is left out.
void CopyField(char* out, const uint8_t* from, size_t length) {
    size_t n = std::min(length, size_t(COthersWnd::kEmoteSize - 1));
    size_t i = 0;
    while (i < n) {
        // A byte of 0x80 or higher starts a character of two bytes. If room for 2 bytes is left
        // and the text is one ASCII letter followed by such a pair, i stops at 1 and only the
        // letter is copied. The caller's buffer must hold kEmoteSize bytes.
        const size_t step = from[i] >= 0x80 ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    std::memcpy(out, from, i);
    out[i] = 0;
}

}  // namespace

COthersWnd::COthersWnd(void*, int, int, int, int) : CWidget(0, 414, 39, 174) {
    WFile::OpenDataFile("menu/others.dat");
    m_homeX = 0;
    m_homeY = 414;
    // The emote table from the game folder; without the file it stays empty.
    if (FILE* f = std::fopen("emote.txt", "rb")) {
        // 200 lines of two short fields: anything past the first 64 KiB is never read.
        std::vector<uint8_t> bytes(kEmoteFileLimit);
        // Shrinks the buffer to the bytes really read, so ReadEmotes does not parse the zeros
        // behind a shorter file.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        ReadEmotes(bytes.data(), bytes.size());
    }
    static constexpr auto kBars = BarCallbacks(std::make_integer_sequence<int, kChatLists>());
    for (int i = 0; i < kChatLists; ++i) {
        // All tabs' bars share one place; only the selected tab's bar is drawn and gets the mouse.
        // Each keeps its own position across a change of tab.
        m_scrollBars[i] = new CScrollBar(this, 28, 6, 10, 142, "menu/others/scroll.tca", kScrollVertical, nullptr);
        m_scrollBars[i]->SetCount(1);
        m_scrollBars[i]->SetPosition(0);
        // Attached after the starting count and position, so setting those cannot call back into a
        // panel still under construction.
        m_scrollBars[i]->SetChangeCallback(kBars[size_t(i)], 0);
    }
    static const char* const kTrack[3] = {"menu/others/up.tcb", "menu/others/mid.tcb", "menu/others/down.tcb"};
    for (int i = 0; i < 3; ++i) {
        m_track[i] = new CPicture;
        m_track[i]->LoadTcb(kTrack[i]);
    }
    WFile::CloseDataFile("menu/others.dat");
}

COthersWnd::~COthersWnd() {
    for (CImageButton*& b : m_buttons) {
        // The global hover pointer must let go of a button before it is deleted, or the next use
        // would read freed memory.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    for (CScrollBar*& bar : m_scrollBars) {
        delete bar;
        bar = nullptr;
    }
    for (CPicture*& p : m_track) {
        delete p;
        p = nullptr;
    }
}

void COthersWnd::ReadEmotes(const uint8_t* bytes, size_t size) {
    // The table is cleared first, so entries from an earlier read do not remain behind a shorter
    // list.
    std::memset(m_emotes, 0, sizeof m_emotes);
    m_emoteCount = 0;
    size_t at = 0;
    while (m_emoteCount < kEmotes && at < size) {
        const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(bytes + at, '\n', size - at));
        if (!lf) break;   // a last line without a line feed is not read
        size_t end = size_t(lf - bytes);
        const size_t next = end + 1;
        // Accepts lines ending in CR LF as well as LF. The start of the next line was taken before
        // this cut, so the CR does not shift it.
        if (end > at && bytes[end - 1] == '\r') --end;
        const uint8_t* blank = static_cast<const uint8_t*>(std::memchr(bytes + at, ' ', end - at));
        // Reading stops, rather than skips, at the first line without a blank, with nothing before
        // the blank or nothing after it. An empty line therefore ends the table too.
        if (!blank || blank == bytes + at || size_t(blank - bytes) + 1 >= end) break;
        // The fields are stored in reverse: the first goes to row 1, the second to row 0. In "ab
        // cde" the blank is at 2 and the end at 6, giving lengths 2 and 3. Further blanks stay in
        // the second field.
        CopyField(m_emotes[1][m_emoteCount], bytes + at, size_t(blank - (bytes + at)));
        CopyField(m_emotes[0][m_emoteCount], blank + 1, end - size_t(blank + 1 - bytes));
        ++m_emoteCount;
        at = next;
    }
}

void COthersWnd::CreateButtons(int theme) {
    static constexpr auto kClicks = ButtonClicks(std::make_integer_sequence<int, kButtons>());
    static const char* const kThemes[] = {"blue"};
    // An unknown theme number falls back to the first folder, so the path is always built from an
    // existing name.
    const char* folder = theme >= 0 && theme < int(std::size(kThemes)) ? kThemes[theme] : kThemes[0];
    WFile::OpenDataFile("menu/others.dat");
    for (int i = 0; i < kButtons; ++i) {
        const ButtonRow& row = kButtonRows[i];
        // A second call reuses the buttons and only loads the new theme's images, so pointers held
        // elsewhere, such as the hovered button, stay valid.
        if (!m_buttons[i]) {
            m_buttons[i] = new CImageButton(this, 0, row.y, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
            m_buttons[i]->m_onClick = kClicks[size_t(i)];
            if (row.tooltip != 0) {
                char text[128];
                // The text is copied because DisplayText is given a writable buffer; anything
                // beyond 127 bytes is cut off.
                std::snprintf(text, sizeof text, "%s", row.tooltip < 0 ? "Smiley Icons (alt+~)" : LanguageLine(row.tooltip));
                m_buttons[i]->SetTooltip(DisplayText(text));
            }
        }
        char path[64];
        std::snprintf(path, sizeof path, "menu/others/%s/%s.tca", folder, row.image);
        m_buttons[i]->SetImage(path);
    }
    WFile::CloseDataFile("menu/others.dat");
    for (int i = 0; i < kButtonSlots; ++i) m_buttonList[i] = m_buttons[i];
    // Has to follow the loop above, which puts "hide" in the shared slot; this call swaps in
    // "show" when the panel is collapsed.
    SelectLayout(g_chatPanelLayout != 0);
}

void COthersWnd::SelectLayout(bool collapsed) {
    // Only the button in the slot is drawn and hit, so of the two at the same place exactly one
    // responds.
    m_buttonList[kHideShow] = m_buttons[collapsed ? kShowButton : kHideShow];
    m_redraw = 1;
}

void COthersWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    UpdateWindowStack(this);
    ToggleChatLists();
    m_redraw = 1;
    m_dirty = 1;
}

CChatList* COthersWnd::SelectedList() const {
    CWinGame* game = g_winGame;
    // Null without a game screen or with a tab number out of range. A valid tab may also hold no
    // list, so callers test the result in either case.
    if (!game || game->m_chatTab < 0 || game->m_chatTab >= kChatLists) return nullptr;
    return game->m_chatLists[game->m_chatTab];
}

CScrollBar* COthersWnd::SelectedBar() const {
    CWinGame* game = g_winGame;
    if (!game || game->m_chatTab < 0 || game->m_chatTab >= kChatLists) return nullptr;
    return m_scrollBars[game->m_chatTab];
}

void COthersWnd::ToggleChatLists() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Flips the state on each call, and Show calls it as well. On the way to shown all lists go to
    // their newest lines and their bars are recounted, since OnChatLineAdded does not update them
    // while the panel is hidden.
    game->m_chatPanelShown = game->m_chatPanelShown ? 0 : 1;
    m_newLinesBelow = 0;
    if (!game->m_chatPanelShown) return;
    for (int i = 0; i < kChatLists; ++i) {
        CChatList* list = game->m_chatLists[i];
        if (!list) continue;
        SetAtEnd(list, true);
        list->ScrollToEnd();
        MarkChanged(list);
        const int last = list->GetHiddenLineCount() + 1;
        m_scrollBars[i]->SetCount(last);
        m_scrollBars[i]->SetPosition(last);
    }
}

void COthersWnd::ScrollUpOne() {
    CChatList* list = SelectedList();
    CScrollBar* bar = SelectedBar();
    // A list that is not null implies a game screen, so g_winGame can be used here after the first
    // test.
    if (!list || !bar || !g_winGame->m_chatPanelShown) return;
    // When there is nothing further up, the bar and the flags stay as they are; otherwise the list
    // leaves its live page, and new lines no longer pull it down.
    if (!list->BrowseUp()) return;
    bar->SetPosition(bar->SyncPosition() - 1);
    MarkChanged(list);
    SetAtEnd(list, false);
}

void COthersWnd::ScrollDownOne() {
    CChatList* list = SelectedList();
    CScrollBar* bar = SelectedBar();
    if (!list || !bar || !g_winGame->m_chatPanelShown) return;
    if (!list->BrowseDown()) return;
    // Read before the bar is moved, because the next step decides from the old position whether
    // the end has been reached.
    const int p = bar->SyncPosition();
    // Down at the newest lines the list shows its live page, whatever the bar says.
    SetAtEnd(list, !list->m_browsing || p >= bar->GetCount() - 1);
    bar->SetPosition(p + 2);
    MarkChanged(list);
}

void COthersWnd::ScrollToBottom() {
    CChatList* list = SelectedList();
    CScrollBar* bar = SelectedBar();
    if (!list || !bar || !g_winGame->m_chatPanelShown) return;
    // The player is about to see the newest lines, so the bottom button stops blinking.
    m_newLinesBelow = 0;
    bar->SetPosition(list->GetHiddenLineCount() + 2);
    list->ScrollToEnd();
    SetAtEnd(list, true);
    MarkChanged(list);
}

void COthersWnd::OnChatLineAdded(int i) {
    CWinGame* game = g_winGame;
    if (!game || i < 0 || i >= kChatLists || !game->m_chatLists[i]) return;
    if (!game->m_chatPanelShown) {
        // With the panel hidden there is nothing to blink for, and ToggleChatLists brings lists
        // and bars up to date when it is shown again.
        m_newLinesBelow = 0;
        return;
    }
    CChatList* list = game->m_chatLists[i];
    CScrollBar* bar = m_scrollBars[i];
    // The bar has one position more than there are hidden lines: 7 hidden lines give a count of 8,
    // and the last position, 7, is the live page.
    bar->SetCount(list->GetHiddenLineCount() + 1);
    if (AtEnd(list)) {
        bar->SetPosition(bar->GetCount() - 1);
        list->ScrollToEnd();
    } else {
        // A list being browsed stays where it is. The flag is one for all tabs, so a line added to
        // a browsed list behind another tab also starts the blinking.
        m_newLinesBelow = 1;
    }
}

void COthersWnd::OnScrollBarMoved(int i, int position) {
    CWinGame* game = g_winGame;
    // Bars also change when the other methods set their position. Without the drag test such a
    // change could switch a following list to browsing.
    if (!m_scrollDrag || !game || !game->m_chatPanelShown || i < 0 || i >= kChatLists || !game->m_chatLists[i]) return;
    CChatList* list = game->m_chatLists[i];
    SetAtEnd(list, false);
    // The bar counts the held lines from the oldest: its position is that many lines on.
    list->m_scrolledBack = 1;
    // The position is held between 0 and the number of hidden lines before stepping: with 7
    // hidden, a position of 12 becomes 7. Even a drag to the very bottom leaves the list browsing;
    // ScrollToBottom makes it follow again.
    list->m_browseView = list->Step(list->m_first, std::clamp(position, 0, list->GetHiddenLineCount()));
    MarkChanged(list);
    m_redraw = 1;
}

void COthersWnd::SetChatArea(int lines) {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Looks up the step whose line count matches. The search ends at index 3, so a count that
    // matches none of the first three takes the fourth top.
    int step = 0;
    while (step < 3 && kChatAreaLines[step] != lines) ++step;
    for (CChatList* list : game->m_chatLists) {
        if (!list) continue;
        list->m_y = kChatAreaTops[step];
        MarkChanged(list);
        list->SetVisibleLines(lines);
    }
    game->m_chatVisibleLines = lines;
    if (game->m_chatLists[0]) game->m_chatHomeY[1] = game->m_chatLists[0]->m_y;
    // Comes last, when the lists' tops, the line count and the home position already hold the new
    // values that the game screen will use.
    game->Show(true);
}

void COthersWnd::GrowChatArea() {
    CWinGame* game = g_winGame;
    if (!game) return;
    for (int i = 0; i < 3; ++i)
        if (game->m_chatVisibleLines == kChatAreaLines[i]) {
            // The return after this call is essential: m_chatVisibleLines now equals the next
            // entry, so the loop would match again and grow the area to its largest size in one
            // click. The largest size itself has no match and stays.
            SetChatArea(kChatAreaLines[i + 1]);
            return;
        }
}

void COthersWnd::ShrinkChatArea() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Starts at 1 because the smallest size has nothing below it. A line count that is not in the
    // table changes nothing.
    for (int i = 1; i < 4; ++i)
        if (game->m_chatVisibleLines == kChatAreaLines[i]) {
            SetChatArea(kChatAreaLines[i - 1]);
            return;
        }
}

void COthersWnd::ToggleSystemMessages() { ToggleSysMsnWnd(); }

void COthersWnd::StartAddFriend() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kAddFriendMode, "friend +");
}

void COthersWnd::ToggleEmotePicker() {
    // Any state other than the icon picker opens it, so a different open picker is replaced and
    // not just closed.
    m_pickerState = m_pickerState == kIconPicker ? kPickerClosed : kIconPicker;
    m_redraw = 1;
}

CImageButton* COthersWnd::ButtonAt(int x, int y) const {
    for (CImageButton* b : m_buttonList)
        if (b && b->Contains(x - m_x, y - m_y)) return b;
    return nullptr;
}

int COthersWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // A drag of the selected tab's bar.
    if (!m_scrollDrag) {
        // Set before the bar sees the press, because a press that moves the bar at once must pass
        // the drag test in OnScrollBarMoved. It is taken back if the bar did not want the press.
        m_scrollDrag = 1;
        if (CScrollBar* bar = SelectedBar(); bar && bar->OnLButtonDown(wParam, lParam)) return 1;
        m_scrollDrag = 0;
    }
    CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam));
    if (!b) return 0;
    PlaySoundEffect(kClickSound);
    // The emote button serves a private chat's input without taking its focus.
    if (b == m_buttonList[kEmote] && PrivateChatHasFocus()) {
        ToggleEmotePicker();
        return 1;
    }
    // Comes after the emote exception above, so all other buttons take the keyboard away from an
    // input before their press is handled.
    ClearInputFocus();
    b->OnPress(wParam, lParam);
    return 1;
}

int COthersWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // The bar gets the release while the drag flag is still set, so a last change of position
    // still counts. The flag is then cleared on both paths, even when the release happens outside
    // the bar.
    if (CScrollBar* bar = SelectedBar(); bar && bar->OnLButtonUp(wParam, lParam)) {
        m_scrollDrag = 0;
        return 1;
    }
    m_scrollDrag = 0;
    if (CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int COthersWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CWinGame* game = g_winGame;
    const int x = MouseX(lParam), y = MouseY(lParam);
    // Moving onto the panel ends a cursor mode unless it is one of the sticky ones.
    if (game && game->m_cursor && HitTest(x, y) && !CMouseCursor::IsStickyMode(game->m_cursor->m_mode))
        game->m_cursor->CancelMode();
    if (game && game->m_chatPanelShown)
        if (CScrollBar* bar = SelectedBar(); bar && bar->OnMouseMove(wParam, lParam)) return 1;
    CImageButton* b = ButtonAt(x, y);
    if (!b) return 0;
    b->OnMouseOver(wParam, lParam);
    g_hoveredImageButton = b;
    if (b->m_tooltip[0]) {
        // The tooltip goes 22 pixels below the button, centred on it: for a button at y 16 and 16
        // high on a panel at 414, that is 468.
        const int below = b->m_y + b->m_height + m_y + 22;
        ShowHoverText(b->m_tooltip, below, below, m_x + b->m_x + b->m_width / 2);
        // Follows ShowHoverText, because the areas to keep free are handed to the box that call
        // has just filled.
        KeepTooltipClear(*b);
    }
    return 1;
}

void COthersWnd::KeepTooltipClear(const CImageButton& own) const {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    if (!box) return;
    auto rect = [](const CButtonBase& c, int x, int y, bool asOwn, CHoverBox& to) {
        if (c.m_width <= 0 || c.m_height <= 0) return;
        // Right and bottom are the last pixels inside, hence the -1: a width of 16 at left 0 ends
        // at 15. A control without size is skipped, as it would give a reversed rectangle.
        const int left = x + c.m_x, top = y + c.m_y, right = left + c.m_width - 1, bottom = top + c.m_height - 1;
        if (asOwn) to.SetAvoid(left, top, right, bottom);
        else to.AddNeighbour(left, top, right, bottom);
    };
    // Its own button always; where the picture has room, the column's other buttons and the chat
    // bar's controls beside the column's foot (the private target's box and its "ID", the
    // channel button, the chat tabs), so that the box covers none of them.
    rect(own, m_x, m_y, true, *box);
    for (const CImageButton* b : m_buttonList)
        if (b && b != &own) rect(*b, m_x, m_y, false, *box);
    if (g_winGame->m_privateTargetEdit) {
        const CEditBox& e = *g_winGame->m_privateTargetEdit;
        box->AddNeighbour(e.m_x, e.m_y, e.m_x + e.m_width - 1, e.m_y + e.m_height - 1);
    }
    // Walks the lower bar from the channel button to the last chat tab, so the button numbers
    // between the two must stay consecutive and belong to the controls meant here.
    for (int i = CWinGame::kChannelButton; i < CWinGame::kChatTabButton0 + kChatLists; ++i)
        if (const CImageButton* b = g_winGame->m_lowerBarButtons[i]) rect(*b, g_winGame->m_x, g_winGame->m_y, false, *box);
    // The chat list's scroll strip beside the column, while it is drawn: its track and the
    // selected list's bar on it.
    if (ScrollStripShown()) {
        // Starts as an empty rectangle, with right and bottom one less than left and top. If no
        // track piece has loaded and there is no bar, it stays empty and the final test leaves it
        // out.
        int left = m_x + kTrackX, top = m_y, right = left - 1, bottom = top - 1;
        for (int i = 0; i < kTrackPieces; ++i)
            if (const CPicture* piece = TrackPiece(i)) {
                right = std::max(right, left + piece->m_sprite.GetW() - 1);
                bottom = std::max(bottom, top + kTrackStep * i + piece->m_sprite.GetH() - 1);
            }
        if (CScrollBar* bar = SelectedBar()) {
            const int x = bar->GetScreenX(), y = bar->GetScreenY();
            // Widens the track's rectangle to take in the bar, so the box gets one area instead of
            // two.
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + bar->m_rect.m_width - 1);
            bottom = std::max(bottom, y + bar->m_rect.m_height - 1);
        }
        if (right >= left && bottom >= top) box->AddNeighbour(left, top, right, bottom);
    }
}

bool COthersWnd::ScrollStripShown() const {
    const CWinGame* game = g_winGame;
    // Draw and KeepTooltipClear both ask this, so the tooltip avoids the strip exactly when it is
    // drawn.
    return !g_chatPanelLayout && game && game->m_chatLists[0] && game->m_chatPanelShown;
}

CPicture* COthersWnd::TrackPiece(int i) const {
    // The first piece uses the top picture, the last the bottom one, and all 22 between repeat the
    // middle one. A picture without data gives null, and callers leave that place empty.
    CPicture* piece = m_track[i == 0 ? 0 : i == kTrackPieces - 1 ? 2 : 1];
    return piece && piece->m_data ? piece : nullptr;
}

void COthersWnd::Draw(WCanvas& canvas) {
    CWinGame* game = g_winGame;
    ++m_blinkCount;
    const bool listsShown = game && game->m_chatPanelShown;
    for (int slot = 0; slot < kButtonSlots; ++slot) {
        CImageButton* b = m_buttonList[slot];
        if (!b) continue;
        const bool blinking = (slot == kEnd && game && game->m_noticeFlag) || (slot == kBottom && m_newLinesBelow);
        if (blinking) {
            // One frame of the strip per ten draws.
            const int frames = std::max(1, int(b->m_strip.m_frameCount));
            // The state is changed only for this draw and then restored, so the blinking does not
            // disturb what the mouse has set.
            const int saved = b->m_state;
            // Moves on one state every ten draws. With 4 frames the draws 10 to 19 give 2, draws
            // 30 to 39 give (3 + 1) % 4 = 0. The minimum of one frame above prevents a division by
            // zero.
            b->m_state = ((m_blinkCount / 10) % frames + 1) % 4;
            b->m_redrawAll = 1;
            b->Draw(canvas, m_x, m_y, 255);
            b->m_state = saved;
            continue;
        }
        if (slot == kBlacklist && listsShown) {
            const int saved = b->m_state;
            // While the chat lists are shown, their toggle button is drawn pressed, whatever the
            // mouse does.
            b->m_state = kButtonPressed;
            b->Draw(canvas, m_x, m_y, 140);
            b->m_state = saved;
            continue;
        }
        b->Draw(canvas, m_x, m_y, 140);
    }
    if (ScrollStripShown()) {
        // The bar is drawn before the track because drawing goes front to back; the other order
        // would put the track over it.
        if (CScrollBar* bar = SelectedBar()) bar->Draw(canvas, 0, 255);
        for (int i = 0; i < kTrackPieces; ++i) {
            CPicture* piece = TrackPiece(i);
            if (!piece) continue;
            piece->m_sprite.SetUserData(255);
            canvas.SetPos(m_x + kTrackX, m_y + kTrackStep * i).Draw(piece->m_sprite, kDrawOpaque);
        }
    }
    m_redraw = 0;
    m_dirty = 0;
}
