/*
 * Cuts the server's page text into a list of pages per tab and shows one page at a time in a
 * scrolling text box. OnMessage fills m_pages; ShowPage and SelectTab pick a page and hand it to
 * ShowText, which refills the text box and sets the scroll bar to match. The current tab is m_tab,
 * and m_pageIndex remembers a reading place for each tab. A typed level reaches m_level through
 * TakeLevel, and the level button sends m_level, not the raw field text. The button callbacks take
 * no window argument and find the window through s_window.
 */
#include "client/quest/book_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/quest/ernie_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

// Set at the end of the constructor and cleared by the destructor; the static callbacks test it
// for null before using it.
CBookWnd* CBookWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/book.dat";
constexpr int kWhite = 0xFFFFFF, kLabelOn = 0xFFFF8E, kLabelOff = 0xFFB63C;
// Language lines: the next, previous and level captions, the level label, the four tab
// captions, the title, the bonus caption.
constexpr int kLineNext = 38, kLinePrev = 39, kLineLevel = 40, kLineLevelLabel = 42, kLineFirstTab = 44;
constexpr int kLineTitle = 48, kLineBonus = 922, kLineClose = 19;
constexpr int kTabLeft = 86, kTabWidth = 68, kTabTop = 103, kTabBottom = 131;
// The captions are not evenly spaced (the gaps are 66, 72 and 62), so their positions are listed,
// while the click areas are a regular 68 pixels wide.
constexpr int kTabCaptionX[CBookWnd::kTabs] = {94, 160, 232, 294};
constexpr int kBoxX = 219, kBoxY = 310, kBoxW = 62, kBoxH = 12;
constexpr int kTextX = 24, kTextY = 157, kTextW = 371, kTextH = 90;
// The page parser steps over this mark by a fixed two bytes, so a mark of another length needs
// that step changed as well.
constexpr const char* kPageMark = "&&";

int PageBarMoved(void* window, int position, int) {
    // A pointer that has passed through void* must come back as the type it went in as, so it
    // becomes a CWidget* first and is cast down from there.
    auto* self = static_cast<CBookWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_textBox) self->m_textBox->ScrollToLine(position);
    return 0;
}

// The level typed into a field, "%d" style: leading blanks and a sign, then digits. A field
// without digits gives no level.
bool ReadLevel(const char* text, int* level) {
    char* end = nullptr;
    // strtol stops at the first character that is no digit: "12x" gives 12, while "abc" leaves end
    // at the start and the caller's level untouched.
    const long value = std::strtol(text, &end, 10);
    if (end == text) return false;
    *level = int(value);
    return true;
}

}  // namespace

// The arguments are ignored: CentreInGameArea places the window. The child controls must exist
// before the closing Reset, which clears the text box.
CBookWnd::CBookWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/book/back1.tcb");
    for (int t = 0; t < kTabs; ++t) {
        char path[40];
        // Tab 0 uses back1.tcb and tab 3 back4.tcb.
        std::snprintf(path, sizeof path, "menu/book/back%d.tcb", t + 1);
        m_backs[t].LoadTcb(path);
    }
    CentreInGameArea();
    m_closeButton = AddButton(385, 16, "menu/share/close.tca", nullptr, &OnCloseClick, DialogLanguageLine(kLineClose));
    m_levelButton = AddButton(353, 306, "menu/share/newbutton.tca", DialogLanguageLine(kLineLevel), &OnLevelClick);
    m_bonusButton = AddButton(294, 306, "menu/share/new_button.tca", DialogLanguageLine(kLineBonus), &OnBonusClick);
    m_nextButton = AddButton(353, 271, "menu/share/newbutton.tca", DialogLanguageLine(kLineNext), &OnNextClick);
    m_prevButton = AddButton(353, 249, "menu/share/newbutton.tca", DialogLanguageLine(kLinePrev), &OnPrevClick);
    m_levelBox = new CEditBox(this, kBoxX, kBoxY, kBoxW, kBoxH, 0);
    m_levelBox->SetNumeric(1);
    m_levelBox->SetNumericMax(kLevelMax);
    m_levelBox->m_textColour = kWhite;
    m_levelBox->m_onEnter = &OnLevelEnter;
    m_textBox = new CTextBox(static_cast<CWidget*>(this), kTextX, kTextY, kTextW, kTextH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(300, 300);
    m_textBox->m_colour = kWhite;
    m_scrollBar = new CScrollBar(this, 408, 123, 12, 172, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_scrollBar->SetChangeCallback(PageBarMoved, 0);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    s_window = this;
    Reset(0);
}

// The focus is given up before the level field is deleted, or g_focusedInput would keep pointing
// at freed memory. s_window is cleared only if it still names this window, so a newer one stays
// reachable.
CBookWnd::~CBookWnd() {
    if (s_window == this) s_window = nullptr;
    if (LevelBoxFocused()) ClearInputFocus();
    delete m_levelBox;
    delete m_scrollBar;
    delete m_textBox;
}

// The stored pages and the current tab survive: after a reset, SelectTab can still show a tab's
// pages, starting from its first.
int CBookWnd::Reset(int) {
    m_open = 0;
    m_dirty = 0;
    m_textBox->Clear();
    m_noticeValues[0] = m_noticeValues[1] = 0;
    m_level = m_mode = 0;
    for (int32_t& index : m_pageIndex) index = 0;
    return 1;
}

// The global focus pointer decides whether a level is being typed; the field's own m_focused flag
// is not consulted.
bool CBookWnd::LevelBoxFocused() const { return g_focusedInput == m_levelBox; }

// Closing during an edit drops the focus without taking the typed text, so m_level keeps its
// earlier value.
void CBookWnd::OnShow(bool open) {
    m_mode = 0;
    if (g_winGame) g_winGame->m_openBookShown = 0;
    if (!open && LevelBoxFocused()) ClearInputFocus();
}

// The view and the bar both go back to the top together, so a new page never opens at the scroll
// position of the last one.
void CBookWnd::ShowText(const char* text) {
    m_textBox->Clear();
    if (text) m_textBox->AddText(text);
    m_textBox->ScrollToTop();
    m_scrollBar->SetCount(m_textBox->GetLineCount() + 1);
    m_scrollBar->SetPosition(0);
    m_dirty = 1;
}

// Offsets count from the sub-type byte at 0. Sub-types not listed here are ignored.
void CBookWnd::OnMessage(const CRecordReader& payload) {
    switch (payload.U8(0)) {
    case kClose: Show(false); break;
    case kOpen:
        m_level = payload.U8(3);
        Show(true);
        // Stored after Show, because OnShow sets m_mode to 0 and would wipe a mode stored earlier.
        m_mode = payload.U8(2);
        break;
    case kNotice:
        m_noticeValues[0] = payload.I32(1);
        m_noticeValues[1] = payload.I32(5);
        // The flag stays up until the book is next shown or hidden, when OnShow lowers it.
        if (g_winGame) g_winGame->m_openBookShown = 1;
        break;
    case kPages: {
        const int tab = payload.U8(1);
        // U8 cannot be negative, so the upper bound alone keeps the index inside m_pages.
        if (tab >= kTabs) return;
        std::string_view text = payload.Text(2);
        // The cut may fall inside a page. That page then has no closing mark and is dropped like
        // other trailing text.
        if (text.size() > kTextMax) text = text.substr(0, kTextMax);
        m_pages[tab].clear();
        // For "ab&&cd&&ef", at goes 0, 4, 8: the pages are "ab" and "cd", and "ef" is left out
        // because no mark follows it.
        for (size_t at = 0;;) {
            const size_t mark = text.find(kPageMark, at);
            if (mark == std::string_view::npos) break;   // text after the last mark is not a page
            // A piece too long for a page ends the record: the pages before it stay, the view
            // keeps what it showed.
            if (mark - at >= size_t(kPageSize)) return;
            m_pages[tab].emplace_back(text.substr(at, mark - at));
            at = mark + 2;
        }
        // New pages are read from their first; the view shows the current tab's first page, and
        // next and previous step from it.
        m_pageIndex[tab] = 0;
        m_pageIndex[m_tab] = 0;
        m_textBox->Clear();
        if (!m_pages[m_tab].empty()) {
            // Stored pages are at most 299 bytes, since longer pieces were refused above, so a
            // page and its terminator always fit here.
            char page[kPageSize];
            std::snprintf(page, sizeof page, "%s", m_pages[m_tab][0].c_str());
            m_textBox->AddText(DisplayText(page));
        }
        m_textBox->ScrollToTop();
        m_scrollBar->SetCount(m_textBox->GetLineCount() + 1);
        m_scrollBar->SetPosition(0);
        m_dirty = 1;
        break;
    }
    default: break;
    }
}

// Next and previous rely on this check instead of testing for the ends themselves: on the last of
// three pages next asks for page 3, on the first previous asks for -1, and both leave the view
// alone. The size is cast to int so that the comparison stays signed.
void CBookWnd::ShowPage(int n) {
    if (n < 0 || n >= int(m_pages[m_tab].size())) return;
    m_pageIndex[m_tab] = n;
    ShowText(m_pages[m_tab][size_t(n)].c_str());
}

void CBookWnd::SelectTab(int tab) {
    if (tab < 0 || tab >= kTabs) return;
    m_tab = tab;
    const int index = m_pageIndex[tab];
    // The index is checked against the list because a record that ends early on an over-long piece
    // replaces the pages without resetting the index.
    ShowText(index >= 0 && index < int(m_pages[tab].size()) ? m_pages[tab][size_t(index)].c_str() : nullptr);
}

// Ends an edit from Enter, a button press or a press on the bare window. The redraw then shows
// m_level in place of the field.
void CBookWnd::TakeLevel() {
    int typed = 0;
    if (ReadLevel(m_levelBox->m_text, &typed)) m_level = typed;
    if (LevelBoxFocused()) ClearInputFocus();
    m_levelBox->m_focused = 0;
    m_dirty = 1;
}

void CBookWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CBookWnd::OnNextClick() {
    if (s_window) s_window->ShowPage(s_window->m_pageIndex[s_window->m_tab] + 1);
}

void CBookWnd::OnPrevClick() {
    if (s_window) s_window->ShowPage(s_window->m_pageIndex[s_window->m_tab] - 1);
}

void CBookWnd::OnLevelClick() {
    // The level the field shows: a level being typed was taken when the press left the field.
    if (!s_window) return;
    char line[32];
    // 13 and 10 are the carriage return and line feed that end the command. The longest number, 11
    // characters with its sign, makes a 23-byte line, which fits.
    std::snprintf(line, sizeof line, "zgdict lv %d%c%c", s_window->m_level, 13, 10);
    DialogSendCommand(line);
}

void CBookWnd::OnBonusClick() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // The wheel window is made on first use and kept in the game object, so HasLanded below has a
    // window to ask.
    if (!game->m_ernieWnd) game->m_ernieWnd = new CErnieWnd(g_hInstance, 0, 0, 0, 0);
    DialogSendCommand("zgdict xxy_bonus\r\n");
    if (game->m_ernieWnd->HasLanded()) game->m_ernieWnd->Show(false);
}

// The line passed in is not used; TakeLevel reads the field's own text.
void CBookWnd::OnLevelEnter(const char*) {
    if (s_window) s_window->TakeLevel();
}

void CBookWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    // The field is drawn only while it has the focus. Otherwise m_level is printed in the same
    // place, so the number seen is the one the level button sends.
    if (LevelBoxFocused()) {
        m_levelBox->DrawAt(canvas, m_x, m_y, 0);
    } else if (text) {
        char level[16];
        std::snprintf(level, sizeof level, "%d", m_level);
        text->DrawPlainText(m_x + kBoxX, m_y + kBoxY, level, kWhite);
    }
    if (text) {
        for (int t = 0; t < kTabs; ++t)
            text->DrawTextWrapped(m_x + kTabCaptionX[t], m_y + 105, DialogLanguageLine(kLineFirstTab + t),
                                  t == m_tab ? kLabelOn : kLabelOff, 0, false, false, false, nullptr);
        char title[50];
        std::snprintf(title, sizeof title, "%s", DialogLanguageLine(kLineTitle));
        // Centres the title in a 300-pixel span starting at 70, counting 7 pixels per byte: a
        // 10-byte title starts at 70 + (300 - 70) / 2 = 185.
        text->DrawPlainText(m_x + 70 + (300 - 7 * int(std::strlen(title))) / 2, m_y + 18, title, kWhite);
        char label[50];
        std::snprintf(label, sizeof label, "%s", DialogLanguageLine(kLineLevelLabel));
        text->DrawPlainText(m_x + 41, m_y + 305, label, kWhite);
    }
    DrawButtons(canvas);
    m_scrollBar->Render(canvas);
    m_textBox->DrawAt(&canvas, m_x, m_y);
    // m_tab is a public field, so a value out of range falls back to the first picture instead of
    // indexing past m_backs.
    DrawBackground(canvas, m_backs[m_tab >= 0 && m_tab < kTabs ? m_tab : 0]);
    m_dirty = 0;
}

// The first area that claims the press wins: scroll bar, tabs, buttons, map links, level field,
// then dragging. Of these, only a button and the bare window take a level being typed.
int CBookWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    if (x >= kTabLeft && x < kTabLeft + kTabs * kTabWidth && y >= kTabTop && y < kTabBottom) {
        // The strip runs from 86 to 357. A press at x = 230 gives (230 - 86) / 68 = 2, the third
        // tab; the bounds above keep the result within 0 to 3.
        SelectTab((x - kTabLeft) / kTabWidth);
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        // A level being typed is taken before the press drops the field's focus; otherwise the
        // field keeps showing the level it had, and that is the level the button asks for.
        if (LevelBoxFocused()) TakeLevel();
        PressButton(b, wParam, lParam);
        return 1;
    }
    int map = 0, mapX = 0, mapY = 0;
    if (x >= kTextX && x <= kTextX + kTextW && y >= kTextY && y <= kTextY + kTextH &&
        m_textBox->GetKind3LinkAt(x, y, &map, &mapX, &mapY)) {
        WalkToMapPosition(map, mapX, mapY);
        return 1;
    }
    if (x > kBoxX && x < kBoxX + kBoxW && y > kBoxY && y < kBoxY + kBoxH) {
        // The level stays in the field to be edited: emptied, the field would show nothing
        // while the level button still asks for the level it had.
        ClearInputFocus();
        SetInputFocus(m_levelBox, 0);
        m_levelBox->m_focused = 1;
        // The field gets window-relative coordinates packed like a mouse message, x in the low
        // half and y in the high half. The bounds above make both small and positive, so the
        // halves cannot overlap.
        m_levelBox->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
        m_dirty = 1;
        return 1;
    }
    if (LevelBoxFocused()) TakeLevel();
    BeginDrag();
    return 0;
}

int CBookWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // The bar is told of the release wherever the pointer is, so a drag of its thumb can end over
    // a button or outside the bar.
    m_scrollBar->OnLButtonUp(wParam, lParam);
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    return 1;
}

int CBookWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_scrollBar->OnMouseMove(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Same area as in OnLButtonDown, so the link cursor appears just where a press would walk. The
    // null outputs ask only whether a link is there.
    if (x >= kTextX && x <= kTextX + kTextW && y >= kTextY && y <= kTextY + kTextH &&
        m_textBox->GetKind3LinkAt(x, y, nullptr, nullptr, nullptr)) {
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
        return 1;
    }
    CancelCursorModeUnlessKept();
    if (CImageButton* b = ButtonAt(x, y)) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

// A right press on a button is swallowed; elsewhere it closes the book.
int CBookWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    m_dirty = 0;
    return 1;
}

int CBookWnd::OnKeyDown(int, LPARAM) {
    // The main window hands the keys to the focused level field itself; passing them on here
    // as well would act on every key twice.
    return 1;
}
